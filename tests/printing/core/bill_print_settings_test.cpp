// The save rules of the bill print settings pages: what each page stores, what it refuses
// before writing, and that a failed write says so and changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "printing/printing.h"
#include "runtime/data/ini_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using printing::PrintSettingsFile;

// Gives each test an empty temporary folder, so dycc.ini does not exist until a test or a save
// creates it. The helpers build pages that pass every check, and a test then changes just the
// values it is about.
class BillPrintSettingsRules : public ::testing::Test {
protected:
    // Reads in binary mode so that line endings count in a comparison. A file that cannot be
    // opened yields an empty string.
    std::string bytes() const {
        std::ifstream in(dir.file("dycc.ini"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The default text "<missing>" tells a key that was not written apart from one stored empty.
    std::string read(const char* section, const char* key) const {
        return rt::IniFile::read(file.path(), section, key, "<missing>");
    }
    // Writes one key first, because the file has to exist before its permissions can be changed. A
    // failed ASSERT here leaves this helper but not the calling test.
    void makeReadOnly() {
        ASSERT_TRUE(rt::IniFile::write(file.path(), "商品单据设置", "行数", "6"));
        fs::permissions(dir.file("dycc.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // Fills in a width for every column and ticks those listed, by zero-based index. The widths
    // array must have at least kPrintColumnCount entries, since the loop reads that many.
    static printing::BillContentPage salesColumns(std::initializer_list<int> ticked) {
        printing::BillContentPage page;
        page.headerGap = "8";
        page.footerGap = "16";
        const char* widths[] = {"0.05", "0.19", "0.15", "0.11", "0.12", "0.08", "0.07", "0.1", "0.06", "0.11", "0.08"};
        for (int i = 0; i < printing::kPrintColumnCount; ++i) page.widths[size_t(i)] = widths[i];
        for (int i : ticked) page.ticked[size_t(i)] = true;
        return page;
    }
    // The valid page the print page tests start from. The paper line opens with the paper code,
    // 1086, and the orientation text with its number, 1; the save stores those leading numbers,
    // not the whole texts.
    static printing::PrintPageValues printPage() {
        printing::PrintPageValues p;
        p.titleFont = "黑体,18";
        p.tableFont = "宋体,10";
        p.reconcileFont = "宋体,9";
        p.rowHeight = "60";
        p.rowsPerPage = "6";
        p.copies = "1";
        p.paperLine = "1086  205x90";
        p.paperPosition = 99;
        p.orientation = "1、横向";
        p.top = p.bottom = "100";
        p.left = p.right = "120";
        p.pagingMode = "3";
        return p;
    }

    // Must stay declared before file and sales: members are initialised in declaration order and
    // both take their folder from it.
    testsupport::TempDir dir;
    PrintSettingsFile file = PrintSettingsFile::inFolder(dir.str());
    // The last two texts become the titles of columns 3 and 4, as the second save of the next test
    // shows.
    printing::BillPrintSettingsContext sales{dir.str(), 1, "颜色", "尺码"};
};

TEST_F(BillPrintSettingsRules, BillContentStoresTheTickedColumns) {
    // Column numbers are stored as index minus one, so ticks 0, 1, 5, 7 and 9 become -1, 0, 4, 6
    // and 8.
    const auto r = printing::saveBillContent(file, sales, salesColumns({0, 1, 5, 7, 9}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message(), "完成保存");
    EXPECT_EQ(read("商品单据设置", "表格列号"), "-1&0&4&6&8");
    EXPECT_EQ(read("商品单据设置", "表格列标题"), "序&商品编号&数量&单价&金额");
    // This is the place of 金额 among the ticked columns, counted from 1, not its index: column 9 is
    // the fifth tick here.
    EXPECT_EQ(read("商品单据设置", "表格金额列号"), "5");
    // The width list keeps a place for every column, and an unticked one is stored as 0 whatever
    // width the page held.
    EXPECT_EQ(read("商品单据设置", "表格宽度"), "0.05&0.19&0&0&0&0.08&0&0.1&0&0.11&0");

    ASSERT_TRUE(printing::saveBillContent(file, sales, salesColumns({0, 3, 4, 10})).ok);
    EXPECT_EQ(read("商品单据设置", "表格列标题"), "序&颜色&尺码&备注");
    // Without a tick on 金额 the stored value is -1 with a leading space, and the comparison
    // includes that space.
    EXPECT_EQ(read("商品单据设置", "表格金额列号"), " -1");
}

TEST_F(BillPrintSettingsRules, PrintPageStoresPaperCodeAndPosition) {
    // The stored paper joins the code taken from the paper line and the list position with "&":
    // 1086 and 99 give "1086&99".
    ASSERT_TRUE(printing::savePrintPage(file, sales, printPage()).ok);
    EXPECT_EQ(read("商品单据设置", "纸张"), "1086&99");
    EXPECT_EQ(read("商品单据设置", "方向"), "1");
    EXPECT_EQ(read("商品单据设置", "分页方式"), "3");
    EXPECT_EQ(read("商品单据设置", "立即打印"), "否");

    // No paging radio ticked and no paper chosen: both keep what is stored.
    auto p = printPage();
    p.pagingMode.clear();
    p.paperPosition = -1;
    ASSERT_TRUE(printing::savePrintPage(file, sales, p).ok);
    EXPECT_EQ(read("商品单据设置", "纸张"), "1086&99");
    EXPECT_EQ(read("商品单据设置", "分页方式"), "3");
}

// Values that would break a stored list or a printout are refused before anything is written.
TEST_F(BillPrintSettingsRules, RefusedValuesNameTheirBoxAndWriteNothing) {
    // Each save is kept as a callable so that it runs inside the loop, next to its checks; what
    // labels a failure.
    struct Case {
        const char* what;
        std::function<common::RuleResult()> save;
        const char* message;
    };
    // Applies one change to a fresh valid page, so the refusal can come from that value alone.
    auto page = [](auto change) {
        auto p = printPage();
        change(p);
        return p;
    };
    // Column 9 is ticked and its width contains "&", the separator of the stored width list, so it
    // would read back as two widths. The refusal names the column's title, 金额.
    auto columns = salesColumns({0, 9});
    columns.widths[9] = "0.1&0.2";
    printing::ShopHeaderPage header;
    header.texts[3] = "www.a|b.com";
    printing::ReceiptPage receipt;
    // Five margins and sizes are valid and the right margin is negative, so the message must name
    // 右边距.
    receipt.width = receipt.height = receipt.top = receipt.bottom = receipt.left = "50";
    receipt.right = "-5";
    // No file exists yet, so this loads the default keys. Code 114 is already the default of entry
    // 2; giving it to entry 0 as well makes the clash within one window.
    printing::HotkeyPage keys = printing::loadHotkeys(file);
    keys.billCodes[2] = "114";
    keys.billCodes[0] = "114";
    const auto headerWith = [](size_t item, const char* text) {
        printing::ShopHeaderPage h;
        h.texts[item] = text;
        return h;
    };
    // Starts from the receipt above but puts its right margin back to 50; otherwise the -5 would
    // be a second reason to refuse, and the message might name that instead.
    auto receiptWith = [&](auto change) {
        printing::ReceiptPage r = receipt;
        r.right = "50";
        change(r);
        return r;
    };
    const Case cases[] = {
        // A control character breaks the printed line it lands in; a line break could not be
        // stored at all and used to say only "保存失败".
        {"tab in the shop name", [&] { return printing::saveShopHeader(file, headerWith(1, "示例\t商店")); },
         "填写有误：单位名称不能含制表符"},
        {"line break in the shop name", [&] { return printing::saveShopHeader(file, headerWith(1, "示例\n商店")); },
         "填写有误：单位名称不能含换行"},
        {"| in the shop name", [&] { return printing::saveShopHeader(file, headerWith(1, "示例|商店")); },
         "填写有误：单位名称不能含“|”"},
        {"control in the slogan", [&] { return printing::saveShopHeader(file, headerWith(9, "欢迎\x01光临")); },
         "填写有误：宣传语不能含控制字符"},
        {"tab in the message title",
         [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.messageTitle = "对账\t信息"; })); },
         "填写有误：信息标题不能含制表符"},
        {"tab in the title font",
         [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.titleFont = "黑体\t,18"; })); },
         "填写有误：标题字体不能含制表符"},
        {"tab in the receipt title",
         [&] { return printing::saveReceipt(file, receiptWith([](auto& r) { r.title = "购物\t小票"; })); },
         "填写有误：标题不能含制表符"},
        {"line break in a receipt footer",
         [&] { return printing::saveReceipt(file, receiptWith([](auto& r) { r.footer2 = "谢谢\r惠顾"; })); },
         "填写有误：页脚2不能含换行"},
        {"tab in a discount name", [&] { return printing::saveDiscounts(file, {{"九折", "0.9"}, {"特\t价", "0.8"}}); },
         "填写有误：名称不能含制表符"},
        {"tab in the approval label",
         [&] { return printing::saveOther(file, printing::DisplayPage{}, "复\t核", 1); }, "填写有误：名称不能含制表符"},
        {"rows 0", [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.rowsPerPage = "0"; })); },
         "填写有误：行数"},
        {"rows empty", [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.rowsPerPage = ""; })); },
         "填写有误：行数"},
        {"margin 1O", [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.left = "1O"; })); },
         "填写有误：左边距"},
        {"copies -1", [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.copies = "-1"; })); },
         "填写有误：份数"},
        {"margin of 30 digits", [&] {
             // Thirty nines exceed even a 64-bit integer, so the text is all digits and still has
             // to be refused as a margin.
             return printing::savePrintPage(file, sales, page([](auto& p) { p.left = std::string(30, '9'); }));
         },
         "填写有误：左边距"},
        {"row height 6.5", [&] { return printing::savePrintPage(file, sales, page([](auto& p) { p.rowHeight = "6.5"; })); },
         "填写有误：行高"},
        {"& in a width", [&] { return printing::saveBillContent(file, sales, columns); }, "填写有误：金额"},
        {"width abc", [&] {
             // Copies columns before changing it, which leaves the "&" width of the case above as
             // it was.
             auto c = columns;
             c.widths[9] = "abc";
             return printing::saveBillContent(file, sales, c);
         },
         "填写有误：金额"},
        {"| in the header", [&] { return printing::saveShopHeader(file, header); }, "填写有误：单位网址不能含“|”"},
        {"receipt margin", [&] { return printing::saveReceipt(file, receipt); }, "填写有误：右边距"},
        {"discount name", [&] { return printing::saveDiscounts(file, {{"买&送", "0.9"}}); }, "填写有误：名称不能含“&”"},
        {"factor 1.2", [&] { return printing::saveDiscounts(file, {{"九折", "0.9"}, {"加价", "1.2"}}); }, "填写有误：折扣"},
        {"factor 0", [&] { return printing::saveDiscounts(file, {{"白送", "0"}}); }, "填写有误：折扣"},
        {"factor text", [&] { return printing::saveDiscounts(file, {{"九折", "九"}}); }, "填写有误：折扣"},
        {"same key twice", [&] { return printing::saveHotkeys(file, keys); }, "同一个窗口快捷键不能相同"},
    };
    // The cases share one folder and nothing before the loop creates dycc.ini, so its absence
    // after a save shows that the refusal came before the write. If one case did write, the cases
    // after it would fail this check too.
    for (const auto& c : cases) {
        const auto r = c.save();
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message(), c.message) << c.what;
        EXPECT_FALSE(fs::exists(dir.file("dycc.ini"))) << c.what << " wrote the file";
    }
}

// With the file read-only every page's save reports "保存失败" (error icon) and the file keeps
// its bytes.
TEST_F(BillPrintSettingsRules, ReadOnlyFileFailsEverySave) {
    // Has to run before the bytes are taken, since it creates the file that the saves then try to
    // change.
    makeReadOnly();
    const std::string before = bytes();
    printing::HotkeyPage keys = printing::loadHotkeys(file);
    printing::ReceiptPage receipt;
    receipt.width = receipt.height = receipt.top = receipt.bottom = receipt.left = receipt.right = "50";
    // Every page here holds acceptable values, so that the saves get past their checks and fail at
    // the write itself.
    const std::function<common::RuleResult()> saves[] = {
        [&] { return printing::saveBillContent(file, sales, salesColumns({0, 9})); },
        [&] { return printing::savePrintPage(file, sales, printPage()); },
        [&] { return printing::saveShopHeader(file, printing::loadShopHeader(file)); },
        [&] { return printing::saveReceipt(file, receipt); },
        [&] { return printing::saveHotkeys(file, keys); },
        [&] { return printing::restoreDefaultHotkeys(file, keys); },
        [&] { return printing::saveDiscounts(file, {{"九折", "0.9"}}); },
        [&] { return printing::saveDisplay(file, {}); },
        [&] { return printing::saveOther(file, {}, "复核", 4); },
    };
    for (size_t i = 0; i < std::size(saves); ++i) {
        const auto r = saves[i]();
        EXPECT_FALSE(r.ok) << i;
        // Asserted rather than expected, because the next lines read notices[0]; the index i tells
        // which save failed.
        ASSERT_EQ(r.notices.size(), 1u) << i;
        EXPECT_EQ(r.notices[0].text, "保存失败") << i;
        EXPECT_EQ(r.notices[0].icon, common::NoticeIcon::Error) << i;
    }
    // Compares the whole file, so a partly written key would show even where the save reported its
    // failure.
    EXPECT_EQ(bytes(), before);
}

// Numbers typed with an input method's full-width digits are stored as the numbers they read as,
// so the print and every other reader of the file see the same.
TEST_F(BillPrintSettingsRules, FullWidthNumbersAreStoredPlain) {
    // Covers whole numbers on the print page, and decimals, where the full-width point has to be
    // turned into a plain one as well: ０．１ is stored as 0.1.
    auto p = printPage();
    p.left = "１２０";
    p.rowsPerPage = "８";
    ASSERT_TRUE(printing::savePrintPage(file, sales, p).ok);
    EXPECT_EQ(read("商品单据设置", "左"), "120");
    EXPECT_EQ(read("商品单据设置", "行数"), "8");
    auto columns = salesColumns({0, 9});
    columns.widths[9] = "０．１";
    ASSERT_TRUE(printing::saveBillContent(file, sales, columns).ok);
    EXPECT_EQ(read("商品单据设置", "表格宽度"), "0.05&0&0&0&0&0&0&0&0&0.1&0");
    // The amount column is still found after the conversion: with ticks 0 and 9, 金额 is the second
    // column.
    EXPECT_EQ(read("商品单据设置", "表格金额列号"), "2");
    ASSERT_TRUE(printing::saveDiscounts(file, {{"九折", "０．９"}}).ok);
    EXPECT_EQ(read("折扣", "折扣"), "0.9");
}

// An older file holds nine flags and nine texts, while the page has ten of each. Loading must
// leave the tenth, the slogan, off and empty instead of failing, and saving then writes all ten.
TEST_F(BillPrintSettingsRules, ShopHeaderOfTheOlderNineItemsOpensWithAnEmptySlogan) {
    ASSERT_TRUE(rt::IniFile::write(file.path(), "用户信息", "用户有", "a|a|a|a|a|a|a|a|a"));
    // The pieces match the page's indexes directly: 0 is the font, 1 the shop name and 8 the last
    // one stored, "QQ". Index 9 has no piece.
    ASSERT_TRUE(rt::IniFile::write(file.path(), "用户信息", "用户名", "宋体,11|店|路|网|话|机|传|邮|QQ"));
    auto page = printing::loadShopHeader(file);
    EXPECT_TRUE(page.flags[8]);
    EXPECT_FALSE(page.flags[9]);
    EXPECT_EQ(page.texts[8], "QQ");
    EXPECT_EQ(page.texts[9], "");
    ASSERT_TRUE(printing::saveShopHeader(file, page).ok);
    // "a" stands for a ticked item and "b" for an unticked one, so the missing slogan is added as
    // "b".
    EXPECT_EQ(read("用户信息", "用户有"), "a|a|a|a|a|a|a|a|a|b");
    // An empty text is stored as a single space after its separator, which keeps the tenth place
    // in the list.
    EXPECT_EQ(read("用户信息", "用户名"), "宋体,11|店|路|网|话|机|传|邮|QQ| ");
}

TEST_F(BillPrintSettingsRules, DiscountsDisplayAndApproval) {
    // Names and factors go into two parallel lists joined with "&", so the first name belongs to
    // the first factor. This is why a name may not contain "&".
    auto r = printing::saveDiscounts(file, {{"九折", "0.9"}, {"特价", "0.77"}});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.message(), "保存完成！");
    EXPECT_EQ(read("折扣", "名称"), "九折&特价");
    EXPECT_EQ(read("折扣", "折扣"), "0.9&0.77");
    // No row: nothing written, nothing shown.
    r = printing::saveDiscounts(file, {});
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.notices.empty());
    // Saving no rows counts as success but does not clear the list; the two discounts stored
    // before are still there.
    EXPECT_EQ(read("折扣", "名称"), "九折&特价");

    ASSERT_TRUE(printing::saveOther(file, {}, "复核", 4).ok);
    EXPECT_EQ(read("审核栏", "名称"), "复核");
    EXPECT_EQ(read("审核栏", "编号"), "4");
    // saveOther also stores display choices from the page it is given; the default page shows the
    // goods code, written as 1. It leaves the 图形 key unwritten.
    EXPECT_EQ(read("编号显示方式", "编号显示"), "1");
    EXPECT_EQ(read("详情图片方式", "图形"), "<missing>");
    ASSERT_TRUE(printing::saveOther(file, {}, "审核", -1).ok);
    // An approval number of -1 is stored as it stands, not refused or skipped.
    EXPECT_EQ(read("审核栏", "编号"), "-1");

    // A stored 条码显示 of "1" shows the shortcut box and is stored again as "1".
    ASSERT_TRUE(rt::IniFile::write(file.path(), "明细条码方式", "条码显示", "1"));
    auto shown = printing::loadDisplay(file);
    EXPECT_TRUE(shown.showShortcutBox);
    // Turning the goods code off is stored as 2, not 0, as the check on 编号显示 below shows.
    shown.showGoodsCode = false;
    ASSERT_TRUE(printing::saveDisplay(file, shown).ok);
    EXPECT_EQ(read("明细条码方式", "条码显示"), "1");
    EXPECT_EQ(read("编号显示方式", "编号显示"), "2");
    EXPECT_EQ(read("详情图片方式", "详情"), "1");
}

TEST_F(BillPrintSettingsRules, HotkeysAndTheirDefaults) {
    // With no file yet, the keys start as F1 to F8 with the codes 112 to 119, in both windows.
    auto keys = printing::loadHotkeys(file);
    keys.billNames[1] = "F9";
    keys.billCodes[1] = "120";
    keys.detailNames[1] = "Q";
    keys.detailCodes[1] = "81";
    // The same key in two windows is allowed.
    keys.detailCodes[0] = "120";
    ASSERT_TRUE(printing::saveHotkeys(file, keys).ok);
    // Names and codes are stored as separate lists joined with "/", where the same position means
    // the same command. Entry 1 of the first list is now F9 with code 120.
    EXPECT_EQ(read("商品单据快捷", "物流名"), "F1/F9/F3/F4/F5/F6/F7/F8");
    EXPECT_EQ(read("商品单据快捷", "物流数"), "112/120/114/115/116/117/118/119");
    // Code 120 is also used in the other window, and the save accepts it because a clash is looked
    // for within each window's own eight codes.
    EXPECT_EQ(read("商品单据快捷", "明细数"), "120/81/114/115/116/117/118/119");

    // Writes the defaults to the file and resets the page passed in, so the boxes can be shown
    // again from keys without another load; the last check reads F2 back from it.
    ASSERT_TRUE(printing::restoreDefaultHotkeys(file, keys).ok);
    for (const char* key : {"物流名", "明细名"}) EXPECT_EQ(read("商品单据快捷", key), "F1/F2/F3/F4/F5/F6/F7/F8");
    for (const char* key : {"物流数", "明细数"}) EXPECT_EQ(read("商品单据快捷", key), "112/113/114/115/116/117/118/119");
    EXPECT_EQ(keys.detailNames[1], "F2");
}

// Checks both ends of the lookup: function keys run on from 112, so F9 is 112 + 8 = 120, letters
// use their ASCII codes, and a code without a name, such as 0, gives an empty text.
TEST(KeyNameTable, NamesCodesAsTheKeyBoxesShowThem) {
    EXPECT_EQ(printing::keyNameTable().size(), 46u);
    const std::pair<int, const char*> cases[] = {{112, "F1"}, {120, "F9"}, {8, "退格"}, {32, "空格"}, {192, "\\"},
                                                 {188, "，"}, {65, "A"},   {81, "Q"}, {0, ""}};
    for (const auto& [code, name] : cases) EXPECT_EQ(printing::keyNameForCode(code), name) << code;
}

}  // namespace
