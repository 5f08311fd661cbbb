// What the settings keys that hold names, titles and lists refuse, over every key declared: each
// write of such a key, through the plain settings file or the protected one, refuses a control
// character and the separator of its list, in the words of the table rule, and stores nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/core/ini_keys.h"
#include "common/core/setting_texts.h"
#include "common/core/text_items.h"
#include "printing/printing.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

bool declares(const std::vector<common::SettingTextRule>& rules, const std::string& file, const std::string& section,
              const std::string& key) {
    return std::any_of(rules.begin(), rules.end(), [&](const common::SettingTextRule& r) {
        return r.file == file && r.section == section && r.key == key;
    });
}

std::string labelOf(const common::SettingTextRule& rule, size_t item) {
    return item < rule.itemLabels.size() ? rule.itemLabels[item] : rule.text.field;
}

TEST(DeclaredSettingTexts, EveryKeyRefusesControlsAndItsSeparatorOnEveryWrite) {
    const auto rules = common::declaredSettingTexts();
    // The keys the settings windows save names, titles and lists into.
    EXPECT_TRUE(declares(rules, "dycc.ini", printing::ShopHeaderSection::kSection, "用户名"));
    EXPECT_TRUE(declares(rules, "dycc.ini", printing::ReceiptSection::kSection, "标题"));
    EXPECT_TRUE(declares(rules, "dycc.ini", printing::DiscountSection::kSection, "名称"));
    EXPECT_TRUE(declares(rules, "", "", "标题二项"));

    testsupport::TempDir dir;
    int n = 0;
    for (const common::SettingTextRule& rule : rules) {
        const std::string what = rule.file + " [" + rule.section + "] " + rule.key;
        const std::string folder = dir.file(std::to_string(++n));
        fs::create_directories(folder + "/protected");
        const std::string fileName = rule.file.empty() ? "dycc.ini" : rule.file;
        const std::string path = folder + "/" + fileName, protectedPath = folder + "/protected/" + fileName;
        const std::string section = rule.section.empty() ? "任一报表" : rule.section;
        // A tab in the first item and, for a list of several labels, in the last labelled one.
        std::vector<size_t> places = {0};
        if (rule.itemLabels.size() > 1) places.push_back(rule.itemLabels.size() - 1);
        for (size_t at : places) {
            std::vector<std::string> items(std::max<size_t>(at + 1, 1), "甲");
            items[at] = "示例\t商店";
            const std::string value = rule.itemSeparator.empty() ? items[0] : common::joinItems(items, rule.itemSeparator);
            const std::string refusal = "填写有误：" + labelOf(rule, at) + "不能含制表符";
            EXPECT_FALSE(rt::IniFile::write(path, section, rule.key, value)) << what;
            EXPECT_EQ(rt::IniFile::lastRefusal(), refusal) << what;
            EXPECT_FALSE(common::writeIniKey(protectedPath, "", section, rule.key, value)) << what;
            EXPECT_EQ(common::settingItemsRefusal(path, section, rule.key, items), refusal) << what;
            items[at] = "示例\n商店";
            EXPECT_EQ(common::settingItemsRefusal(path, section, rule.key, items),
                      "填写有误：" + labelOf(rule, at) + "不能含换行")
                << what;
            if (!rule.itemSeparator.empty()) {
                // The separator inside an item is told before the items are joined.
                items[at] = "示例" + rule.itemSeparator + "商店";
                EXPECT_EQ(common::settingItemsRefusal(path, section, rule.key, items),
                          "填写有误：" + labelOf(rule, at) + "不能含“" + rule.itemSeparator + "”")
                    << what;
            }
        }
        EXPECT_FALSE(fs::exists(path)) << what << ": a refused write made the file";
        EXPECT_EQ(common::readIniKey(protectedPath, "", section, rule.key, "<none>"), "<none>") << what;
        EXPECT_TRUE(rt::IniFile::write(path, section, rule.key, "示例商店")) << what;
        EXPECT_EQ(rt::IniFile::lastRefusal(), "") << what;
    }
}

// A list key written item by item refuses an item holding its separator, which would come back
// as two items, and writes nothing.
TEST(DeclaredSettingTexts, ListKeysRefuseTheirSeparatorBeforeJoining) {
    testsupport::TempDir dir;
    const printing::PrintSettingsFile file = printing::PrintSettingsFile::inFolder(dir.str());
    const printing::ListKey names = file.discounts().names();
    EXPECT_FALSE(names.setItems({"九折", "买&送"}));
    printing::SettingsWrite w;
    w.set(file.receipt().footer1(), "欢迎").setItems(names, {"九折", "买&送"});
    EXPECT_FALSE(w.commit());
    EXPECT_EQ(w.refusal(), "填写有误：名称不能含“&”");
    EXPECT_FALSE(fs::exists(file.path()));
    EXPECT_TRUE(names.setItems({"九折", "八折"}));
    EXPECT_EQ(names.items(), (std::vector<std::string>{"九折", "八折"}));
}

}  // namespace
