/*
 * Checks the print settings kept in dycc.ini through the typed keys that a PrintSettingsFile hands
 * out section by section. The tests read keys while no file exists to pin the defaults, then write
 * values and read them back as text, number, flag, font, paper code or list. A single key writes
 * at once, while a SettingsWrite gathers several keys and stores them on commit. Each fixture test
 * has its own temporary folder, so a default seen in one can't come from a write in another. The
 * last test needs no file and checks the defaults that depend on the bill group.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "printing/printing.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

using printing::BillPrintGroup;
using printing::PrintSettingsFile;
using printing::SettingsReader;

class PrintSettingsFileTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Built from the path of dir, so dir must stay declared above it: members are initialised in
    // declaration order.
    PrintSettingsFile file = PrintSettingsFile::inFolder(dir.str());
};

TEST_F(PrintSettingsFileTest, LivesInTheFolderItIsOpenedFor) {
    EXPECT_EQ(printing::printSettingsPath("xsk"), "xsk\\dycc.ini");
    ASSERT_TRUE(file.billLayout(BillPrintGroup::sales).rowsPerPage().write("30"));
    // A plain stream reads the file here, so the section and key names are checked as they stand
    // on disk. Reading back through the same key would pass even with a misspelt name, since write
    // and read would share the mistake.
    std::ifstream in(dir.file("dycc.ini"));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("[商品单据设置]"), std::string::npos);
    EXPECT_NE(all.find("行数=30"), std::string::npos);
}

// Without a file every reader gets its own default; where the print code and the settings window
// pass different ones, each sees its own.
TEST_F(PrintSettingsFileTest, MissingKeysGiveTheirReadersDefaults) {
    const auto salesPrint = file.billLayout(BillPrintGroup::sales, SettingsReader::printing);
    const auto salesWindow = file.billLayout(BillPrintGroup::sales, SettingsReader::settingsWindow);
    const auto other = file.billLayout(BillPrintGroup::other);
    const auto receiptPrint = file.receipt(SettingsReader::printing);
    const auto receiptWindow = file.receipt(SettingsReader::settingsWindow);
    struct Case {
        printing::SettingKey key;
        const char* expected;
    };
    // Rows that differ only in the reader show the split defaults: the third sales width is 0.19
    // for printing and 0.15 for the window, and the receipt height 2970 against 2900. The lists
    // must also agree with each other. The sales widths hold eleven entries, one of them 0, which
    // leaves ten printed columns; the numbers and titles have ten entries too, and the amount
    // column 9 is the place of 金额 among those titles, counted from 1.
    const Case cases[] = {
        {salesPrint.headerGap(), "8"},
        {salesPrint.footerGap(), "16"},
        {salesPrint.columnWidths(), "0.05&0&0.19&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08"},
        {salesWindow.columnWidths(), "0.05&0&0.15&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08"},
        {other.columnWidths(), "0.05&0&0.25&0.12&0.12&0.08&0.07&0.1&0&0.12&0.08"},
        {salesPrint.columnNumbers(), "-1&1&2&3&4&5&6&7&8&-1"},
        {salesPrint.columnTitles("颜色", "尺码"), "序&商品名称&颜色&尺码&数量&单位&单价&折扣&金额&备注"},
        {salesPrint.amountColumn(), "9"},
        {salesPrint.paper(), "2&2"},
        {salesPrint.titleFont(), "黑体,18"},
        {salesPrint.tableFont(), "宋体,10"},
        {salesPrint.reconcileFont(), "宋体,9"},
        {salesPrint.printAtOnce(), "否"},
        {salesPrint.rowHeight(), "60"},
        {salesPrint.rowsPerPage(), "6"},
        {salesPrint.topMargin(), "100"},
        {salesPrint.leftMargin(), "120"},
        {salesPrint.pagingMode(), "2"},
        {salesPrint.messageTitle(), ""},
        {receiptPrint.paper(), "2"},
        {receiptWindow.paper(), "0"},
        {receiptPrint.paperHeight(), "2970"},
        {receiptWindow.paperHeight(), "2900"},
        {receiptPrint.orientation(), "1"},
        {receiptPrint.footer1(), ""},
        {receiptWindow.footer1(), "欢迎光临"},
        {receiptWindow.footer2(), "谢谢惠顾"},
        {receiptPrint.remarkLine(), ""},
        {receiptWindow.remarkLine(), "真"},
        {receiptPrint.copies(), "1"},
        {file.approval(SettingsReader::printing).item(), ""},
        {file.approval(SettingsReader::settingsWindow).item(), "-1"},
        {file.approval(SettingsReader::settingsWindow).label(), "审核"},
        {file.shopHeader().flags(), "a|a|a|a|a|a|a|a|a|a"},
        {file.hotkeys().billKeyCodes(), "112/113/114/115/116/117/118/119"},
        {file.hotkeys().detailKeyNames(), "F1/F2/F3/F4/F5/F6/F7/F8"},
        {file.discounts().factors(), "0.99&0.95&0.9&0.85&0.8&0.75&0.7&0.65&0.6&0.5&0.55"},
        {file.display().numberDisplay(), "1"},
        {file.display().barcodeDisplay(), "2"},
        {file.financeDoc().titleFont(), "黑体,14"},
        {file.financeDoc().bottomMargin(), "120"},
        {file.financeDoc().rowsPerPage(), "9"},
        {file.reportPrint("日报").topMargin(), "200"},
        {file.reportPrint("日报").rightMargin(), "100"},
        {file.gridPrint("交班").margins(), "80,30,80,20,60,60,30"},
        {file.gridPrint("交班").titleItems("交班表"), "交班表,黑体,24"},
    };
    // isSet is asked after text, so the loop also shows that reading a default doesn't store it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.text(), c.expected) << c.key.section() << "/" << c.key.key();
        EXPECT_FALSE(c.key.isSet()) << c.key.key();
    }
    const auto shop = file.shopHeader().texts().items();
    // Must be an ASSERT: front and back on an empty vector are undefined.
    ASSERT_EQ(shop.size(), 10u);
    EXPECT_EQ(shop.front(), "宋体,11");
    EXPECT_EQ(shop.back(), "欢迎光临，谢谢惠顾");
    EXPECT_FALSE(receiptPrint.title().text().empty());
}

TEST_F(PrintSettingsFileTest, ValuesAreReadAsStoredAndConvertedTrimmed) {
    const auto layout = file.billLayout(BillPrintGroup::sales);
    // The leading blank must survive in text and vanish only in the conversion, so a caller
    // comparing text with "-1" would miss this value.
    ASSERT_TRUE(layout.amountColumn().write(" -1"));
    EXPECT_EQ(layout.amountColumn().text(), " -1");
    EXPECT_EQ(layout.amountColumn().integer(), -1);
    EXPECT_TRUE(layout.amountColumn().isSet());

    struct NumberCase {
        const char* stored;
        bool isNumber;
        int integer;
    };
    // "abc" and the empty string convert to 0 just as " 0 " does, so only isNumber tells a real
    // zero from an unusable value. A fraction is cut, not rounded: 7.9 gives 7.
    const NumberCase numbers[] = {{"30", true, 30}, {" 0 ", true, 0}, {"abc", false, 0}, {"", false, 0},
                                  {"7.9", true, 7}, {"-2", true, -2}};
    for (const auto& c : numbers) {
        ASSERT_TRUE(layout.rowsPerPage().write(c.stored));
        EXPECT_EQ(layout.rowsPerPage().isNumber(), c.isNumber) << c.stored;
        EXPECT_EQ(layout.rowsPerPage().integer(), c.integer) << c.stored;
    }

    // A flag is on only for its own word, blanks around it removed.
    EXPECT_FALSE(layout.printAtOnce().isOn());
    ASSERT_TRUE(layout.printAtOnce().write(" 是 "));
    EXPECT_TRUE(layout.printAtOnce().isOn());
    ASSERT_TRUE(layout.printAtOnce().setOn(false));
    EXPECT_EQ(layout.printAtOnce().text(), "否");
    ASSERT_TRUE(file.receipt().remarkLine().write("是"));  // the receipt's flags are 真/假
    EXPECT_FALSE(file.receipt().remarkLine().isOn());
    EXPECT_TRUE(file.receipt().dateLine().isOn());  // missing: its default 真

    // The key is still missing here, so its default "宋体,10" is what gets split at the comma into
    // name and size.
    const printing::FontSpec font = layout.tableFont().font();
    EXPECT_EQ(font.name, "宋体");
    EXPECT_DOUBLE_EQ(font.size, 10);
    ASSERT_TRUE(layout.titleFont().setFont(printing::FontSpec{"楷体", 16}));
    EXPECT_EQ(layout.titleFont().text(), "楷体,16");
    EXPECT_EQ(printing::parseFont(" 宋体 ").name, "宋体");
    // A font text without a comma has no size, and 0 stands for that; code using the size has to
    // expect it.
    EXPECT_DOUBLE_EQ(printing::parseFont("宋体").size, 0);
}

TEST_F(PrintSettingsFileTest, PaperCodesFollowTheirKeysRules) {
    const auto layout = file.billLayout(BillPrintGroup::sales);
    struct Case {
        const char* stored;  // nullptr: missing
        int code;
    };
    // The missing case has to come first, because nothing removes the key once a later case has
    // written it. A value of two parts gives its first part, trimmed: "9&5" gives 9 and " 1 &0"
    // gives 1. With one part or three the result is 2, the same as for a missing key.
    const Case cases[] = {{nullptr, 2}, {"9&5", 9}, {" 1 &0", 1}, {"3", 2}, {"1&2&3", 2}};
    for (const auto& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(layout.paper().write(c.stored));
        }
        EXPECT_EQ(layout.paperCode(), c.code) << (c.stored ? c.stored : "missing");
    }
    // The finance key has no "&" rule: " 9" is a whole value here and gives 9, where a bill layout
    // holding the single part "3" fell back to 2.
    ASSERT_TRUE(file.financeDoc().paper().write(" 9"));
    EXPECT_EQ(file.financeDoc().paperCode(), 9);
    ASSERT_TRUE(file.financeDoc().paper().write("108612"));  // only four characters are the code
    EXPECT_EQ(file.financeDoc().paperCode(), 1086);
    // The code expected next is not the 9 written here but 1086, the same as the finance code
    // above. A report's paper text can't be taken for its paper code.
    ASSERT_TRUE(file.reportPrint("日报").paper("2").write("9"));
    EXPECT_EQ(file.reportPrint("日报").paperCode("2"), 1086);
}

// An empty last item is stored with a trailing blank, so the list reads back with its count.
TEST_F(PrintSettingsFileTest, ListsKeepTheirItemCount) {
    std::vector<std::string> texts = {"宋体,11", "店", "", "", "", "", "", "", "", ""};
    ASSERT_TRUE(file.shopHeader().texts().setItems(texts));
    // Ten items need nine separators: one after "宋体,11" and eight after 店. The comma belongs to
    // the first item and doesn't split it.
    EXPECT_EQ(file.shopHeader().texts().text(), "宋体,11|店|||||||| ");
    EXPECT_EQ(file.shopHeader().texts().items().size(), 10u);
}

// A page's keys go into the file together: all of them, or (read-only file, a refused value)
// none, with the file left byte for byte.
TEST_F(PrintSettingsFileTest, SettingsWriteStoresAPageAllOrNone) {
    const auto layout = file.billLayout(BillPrintGroup::sales, SettingsReader::settingsWindow);
    // Stores a value first, so that the commit below has to replace an existing key and not just
    // add one.
    ASSERT_TRUE(layout.rowsPerPage().write("6"));
    printing::SettingsWrite page;
    page.set(layout.rowsPerPage(), "12")
        .setOn(layout.printAtOnce(), true)
        .setFont(layout.titleFont(), {"黑体", 18})
        .setItems(file.discounts().names(), {"九折", "特价"});
    ASSERT_TRUE(page.commit());
    EXPECT_EQ(layout.rowsPerPage().text(), "12");
    EXPECT_EQ(layout.printAtOnce().text(), "是");
    EXPECT_EQ(layout.titleFont().text(), "黑体,18");
    EXPECT_EQ(file.discounts().names().text(), "九折&特价");

    // Binary mode keeps line endings untranslated, so a rewrite that changed only those would
    // still show in the comparison.
    auto bytes = [&] {
        std::ifstream in(dir.file("dycc.ini"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = bytes();
    printing::SettingsWrite broken;
    // The first value is acceptable by itself and differs from the stored 12. Unchanged bytes
    // therefore prove that a good key is held back when a later one is refused for its line break.
    broken.set(layout.rowsPerPage(), "30").set(layout.messageTitle(), "two\nlines");
    EXPECT_FALSE(broken.commit());
    printing::SettingsWrite twoFiles;
    // These keys live in two different files, which one commit refuses to write together.
    twoFiles.set(layout.rowsPerPage(), "30").set(PrintSettingsFile("other.ini").discounts().names(), "x");
    EXPECT_FALSE(twoFiles.commit());
    // A commit with nothing set also reports failure, so a caller can't read false as a disk error
    // alone.
    EXPECT_FALSE(printing::SettingsWrite().commit());
    EXPECT_EQ(bytes(), before);
}

// Bill groups keep separate files, and a value written is seen by the next read: nothing is cached.
TEST_F(PrintSettingsFileTest, GroupsKeepSeparateFilesAndNothingIsCached) {
    testsupport::TempDir other;
    const auto sales = file.billLayout(BillPrintGroup::sales);
    const auto purchase = PrintSettingsFile::inFolder(other.str()).billLayout(BillPrintGroup::other);
    EXPECT_EQ(sales.rowsPerPage().integer(), 6);
    // Writes past the key objects, straight into the file. The same `sales` object, which gave the
    // default 6 a line earlier, must now give 12, so it has to go back to the file on each read.
    ASSERT_TRUE(rt::IniFile::write(file.path(), "商品单据设置", "行数", "12"));
    EXPECT_EQ(sales.rowsPerPage().integer(), 12);
    EXPECT_EQ(purchase.rowsPerPage().integer(), 6);
}

// The other group has no discount column, and its seeds must drop it together: number 7 is left
// out of the column numbers, 折扣 is absent from the titles, and 金额 moves from ninth to eighth
// place, so the amount column goes from 9 to 8. Changing one seed alone would point the amount at
// the wrong column.
TEST(BillLayoutSeeds, DependOnTheGroup) {
    using S = printing::BillLayoutSection;
    EXPECT_EQ(S::seedColumnNumbers(BillPrintGroup::sales), "-1&1&2&3&4&5&6&7&8&-1");
    EXPECT_EQ(S::seedColumnNumbers(BillPrintGroup::other), "-1&1&2&3&4&5&6&8&-1");
    EXPECT_EQ(S::seedAmountColumn(BillPrintGroup::sales), "9");
    EXPECT_EQ(S::seedAmountColumn(BillPrintGroup::other), "8");
    EXPECT_EQ(S::seedColumnWidths(BillPrintGroup::sales), "0.05&0&0.19&0.11&0.12&0.08&0.07&0.1&0.06&0.11&0.08");
    EXPECT_EQ(S::seedColumnTitles(BillPrintGroup::other, "一级参数", "二级参数"),
              "序&商品名称&一级参数&二级参数&数量&单位&单价&金额&备注");
    EXPECT_EQ(printing::billPrintGroup(1), BillPrintGroup::sales);
    EXPECT_EQ(printing::billPrintGroup(2), BillPrintGroup::other);
    EXPECT_EQ(printing::billPrintGroup(3), BillPrintGroup::other);
}

}  // namespace
