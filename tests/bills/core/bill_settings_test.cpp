// What the bill module reads from the settings files and the tables at start-up.

#include <gtest/gtest.h>

#include "bills/core/bills_fixture.h"
#include "bills/core/entry/bill_lines.h"
#include "bills/core/entry/bill_settings.h"
#include "bills/core/posting/held_bill_scan.h"
#include "bills/core/tables.h"
#include "common/core/table_store.h"
#include "support/table_fixture.h"
#include "support/unread_table.h"

namespace billstest {
namespace {

using bills::BillGroup;

class BillSettings : public BillsFixture {};

// Strategy "1" opens the discount to a user with the right and keeps the price closed, "2" closes
// both, and "3" opens both even without the right. An unknown strategy such as "9" is kept as read
// and opens nothing.
TEST_F(BillSettings, PriceStrategyDecidesWhatMayBeTyped) {
    struct Case {
        const char* strategy;
        bool right, priceEditable, discountEditable;
    };
    for (const Case& c : {Case{"1", true, false, true}, Case{"1", false, false, false}, Case{"2", true, false, false},
                          Case{"3", false, true, true}, Case{"9", true, false, false}}) {
        // The key has to be written before loadBillSettings, which copies the settings into the
        // module's state.
        setShopKey("价格控制", "价格策略", c.strategy);
        fillModule(BillGroup::Sales, c.right);
        bills::loadBillSettings(module_);
        EXPECT_EQ(module_.state.priceStrategy, c.strategy);
        EXPECT_EQ(module_.state.priceEditable, c.priceEditable) << c.strategy << c.right;
        EXPECT_EQ(module_.state.discountEditable, c.discountEditable) << c.strategy << c.right;
    }
}

// With no keys set, the permissive defaults hold: direct stock-in, automatic numbers and a fixed
// warehouse. The folder and the held table's path follow from the group.
TEST_F(BillSettings, EmptySettingsGiveTheDefaults) {
    fillModule(BillGroup::Purchases);
    bills::loadBillSettings(module_);
    const bills::BillModuleState& s = module_.state;
    EXPECT_EQ(s.billDocFolder, "cgk");
    EXPECT_EQ(s.heldBillTablePath, "cgk\\lszdt.edb");
    EXPECT_EQ(s.priceStrategy, "1");
    EXPECT_TRUE(s.directStockInAllowed);
    EXPECT_TRUE(s.autoBillNumber);
    EXPECT_TRUE(s.fixedWarehouse);
    EXPECT_EQ(bills::fixedWarehouseFor(module_, bills::kPurchase), (std::pair<std::string, std::string>{"主仓库", "401"}));
    EXPECT_EQ(bills::defaultTypePosition(module_), 0);
    // The default type position follows the group at once, without loading the settings again.
    fillModule(BillGroup::Sales);
    EXPECT_EQ(bills::defaultTypePosition(module_), 1);
}

// Both "否" and "假" read as no. The keys stay the same throughout, and just the group changes, so
// each reload shows which group a switch applies to: direct stock-in is refused for purchases but
// open in the warehouse, and the retail warehouse switch takes effect in sales but not in
// purchases.
TEST_F(BillSettings, DirectStockInIsRefusedOnlyInThePurchaseGroup) {
    setShopKey("采购控制", "直接入库", "否");
    setShopKey("单据编号", "商品单据", "假");
    setShopKey("零售用户", "是否固定仓库", "否");
    setShopKey("零售用户", "仓库名称", "门店");
    fillModule(BillGroup::Purchases);
    bills::loadBillSettings(module_);
    EXPECT_FALSE(module_.state.directStockInAllowed);
    EXPECT_FALSE(module_.state.autoBillNumber);
    EXPECT_TRUE(module_.state.fixedWarehouse);
    fillModule(BillGroup::Warehouse);
    bills::loadBillSettings(module_);
    EXPECT_TRUE(module_.state.directStockInAllowed);
    fillModule(BillGroup::Sales);
    bills::loadBillSettings(module_);
    EXPECT_FALSE(module_.state.fixedWarehouse);
    EXPECT_EQ(bills::fixedWarehouseFor(module_, bills::kRetail).first, "门店");
}

// The bill shows the warehouse its stock comes from: the listed warehouse of the code the settings
// fix, whatever name the settings keep beside it.
TEST_F(BillSettings, TheFixedWarehouseShowsTheNameOfTheWarehouseItsCodeNames) {
    fillModule(BillGroup::Sales);
    bills::loadBillSettings(module_);
    // The wanted code stands second, so taking the first listed warehouse would fail here.
    module_.state.billWarehouses = {{"402", "门店"}, {"401", "总仓"}};
    EXPECT_EQ(bills::fixedWarehouseFor(module_, bills::kRetail), (std::pair<std::string, std::string>{"总仓", "401"}));
    // Without code 401 in the list there is no name to look up, and the settings' own name stays.
    module_.state.billWarehouses = {{"402", "门店"}};
    EXPECT_EQ(bills::fixedWarehouseFor(module_, bills::kRetail), (std::pair<std::string, std::string>{"主仓库", "401"}));
}

// The currency returned is the one to start on, and the list pairs names with ratios by position.
// With 1 and 6.5 the start is 元, although 美元 comes later.
TEST_F(BillSettings, CurrenciesStartOnTheLastOneAtPar) {
    fillModule(BillGroup::Sales);
    EXPECT_EQ(bills::loadCurrencies(module_), "元");
    EXPECT_EQ(module_.state.billCurrencies, (std::vector<std::pair<std::string, std::string>>{{"元", "1"}}));
    setShopKey("金额控制", "货币名称", "元|美元");
    setShopKey("金额控制", "货币比例", "1|6.5");
    EXPECT_EQ(bills::loadCurrencies(module_), "元");
    EXPECT_EQ(module_.state.billCurrencies.size(), 2u);
    EXPECT_EQ(module_.state.billCurrencies[1], (std::pair<std::string, std::string>{"美元", "6.5"}));
    // Now 元 has the ratio 6.5 and 美元 has none of its own, so the start moves to 美元.
    setShopKey("金额控制", "货币比例", "6.5");
    EXPECT_EQ(bills::loadCurrencies(module_), "美元");
}

// Purchases get no discount list. For sales a built-in list of eleven stands in until the print
// settings name their own.
TEST_F(BillSettings, DiscountListIsTheSalesGroupsOnly) {
    fillModule(BillGroup::Purchases);
    bills::loadBillSettings(module_);
    bills::loadDiscountList(module_);
    EXPECT_TRUE(module_.state.discountTable.empty());
    fillModule(BillGroup::Sales);
    bills::loadBillSettings(module_);
    bills::loadDiscountList(module_);
    ASSERT_EQ(module_.state.discountTable.size(), 11u);
    EXPECT_EQ(module_.state.discountTable[9], (std::pair<std::string, std::string>{"五折", "0.5"}));
    EXPECT_EQ(module_.state.discountTable[10], (std::pair<std::string, std::string>{"五五折", "0.55"}));
    // Two names but a single ratio: a name without a ratio is dropped, leaving one entry.
    setPrintKey("xsk", "折扣", "名称", "会员价&员工价");
    setPrintKey("xsk", "折扣", "折扣", "0.88");
    bills::loadDiscountList(module_);
    EXPECT_EQ(module_.state.discountTable, (std::vector<std::pair<std::string, std::string>>{{"会员价", "0.88"}}));
}

// Codes 112 to 119 are the Windows key codes of F1 to F8. They fill the places where the list is
// too short or its entry is no number.
TEST_F(BillSettings, HotkeysTakeTheirDefaultsWhereTheListIsShort) {
    fillModule(BillGroup::Sales);
    bills::loadBillSettings(module_);
    EXPECT_EQ(bills::billHotkeyCodes(module_.state, 1), (std::array<int, 8>{112, 113, 114, 115, 116, 117, 118, 119}));
    // The settings are loaded already, so these keys are read from the file on each call. "x" in
    // the third place falls back to 114.
    setPrintKey("xsk", "商品单据快捷", "明细数", "49/50/x");
    EXPECT_EQ(bills::billHotkeyCodes(module_.state, 2), (std::array<int, 8>{49, 50, 114, 115, 116, 117, 118, 119}));
    // The caption has a key list of its own, filled up from F3 in the same way.
    setPrintKey("xsk", "商品单据快捷", "物流名", "1/2");
    EXPECT_EQ(bills::billHotkeyCaption(module_.state),
              "快捷键：  单据类别/1  客户名称/2  对应仓库/F3  提成员工/F4  业务附加/F5  商品明细/F6  结账/F7  打印/F8");
}

// The two level titles come from the module's context, so they must be set before the layout is
// written. Column numbers run beside the titles, with -1 for the row number and the note, which
// are no numbered bill columns. The amount's place is counted from 1 over all titles, and 金额 is
// the ninth.
TEST_F(BillSettings, DefaultPrintLayoutIsWrittenOnceByGroup) {
    fillModule(BillGroup::Sales);
    module_.context.billLevel1TitleLayout = "颜色";
    module_.context.billLevel2TitleLayout = "尺码";
    bills::loadBillSettings(module_);
    ASSERT_TRUE(bills::writeDefaultBillPrintLayoutKeys(module_));
    EXPECT_EQ(printKey("xsk", "商品单据设置", "表格列标题"), "序&商品名称&颜色&尺码&数量&单位&单价&折扣&金额&备注");
    EXPECT_EQ(printKey("xsk", "商品单据设置", "表格列号"), "-1&1&2&3&4&5&6&7&8&-1");
    EXPECT_EQ(printKey("xsk", "商品单据设置", "表格金额列号"), "9");
    EXPECT_EQ(printKey("xsk", "商品单据设置", "表眉留空"), "8");

    // A width already set marks the layout as the user's own: the call succeeds but writes none of
    // the other keys.
    setPrintKey("cgk", "商品单据设置", "表格宽度", "0.5&0.5");
    fillModule(BillGroup::Purchases);
    bills::loadBillSettings(module_);
    ASSERT_TRUE(bills::writeDefaultBillPrintLayoutKeys(module_));
    EXPECT_EQ(printKey("cgk", "商品单据设置", "表格宽度"), "0.5&0.5");
    EXPECT_EQ(printKey("cgk", "商品单据设置", "表格列号"), "<none>");
    // A blank width counts as not set, so the defaults are written now. The purchase layout leaves
    // out column 7, the discount, which moves the amount from the ninth place to the eighth.
    rt::IniFile::write("cgk\\dycc.ini", "商品单据设置", "表格宽度", "");
    ASSERT_TRUE(bills::writeDefaultBillPrintLayoutKeys(module_));
    EXPECT_EQ(printKey("cgk", "商品单据设置", "表格列号"), "-1&1&2&3&4&5&6&8&-1");
    EXPECT_EQ(printKey("cgk", "商品单据设置", "表格金额列号"), "8");
}

// The year's digits become letters, 1 as a up to 9 as i and 0 as j, so 2024 gives bjbd. Headers
// and lines differ in the last letter of the name.
TEST_F(BillSettings, TheBillYearNamesTheKeptTables) {
    fillModule(BillGroup::Sales);
    bills::loadBillSettings(module_);
    bills::setBillYear(module_, "2024");
    EXPECT_EQ(module_.state.keptHeaderTable, "xsk\\bjbdspltt.edb");
    EXPECT_EQ(module_.state.keptLineTable, "xsk\\bjbdspltw.edb");
}

TEST_F(BillSettings, KeptTablesOfAYearAreMadeOnFirstUseAndReadEmptyBefore) {
    fillModule(BillGroup::Sales);
    const std::string header = bills::keptHeaderPath("xsk", "bjbf");
    // Reading a year whose tables do not exist yet is no failure; it has no bills.
    EXPECT_TRUE(bills::keptBillNumbers(module_.session, header, password_).empty());
    ASSERT_TRUE(bills::ensureKeptBillTables(module_.session, "xsk", "bjbf", password_));
    ASSERT_TRUE(rt::exists(header));
    ASSERT_TRUE(rt::exists(bills::keptLinePath("xsk", "bjbf")));
    rt::TableSession s;
    ASSERT_TRUE(s.open(header, password_));
    // Field positions count from 1, so field 18 is the last of the header. The counts and names
    // pin the layout that existing files have.
    EXPECT_EQ(s.fieldCount(), 18);
    EXPECT_EQ(s.fieldName(2), "月");
    EXPECT_EQ(s.fieldName(18), "运费");
    s.close();
    ASSERT_TRUE(s.open(bills::keptLinePath("xsk", "bjbf"), password_));
    EXPECT_EQ(s.fieldCount(), 21);
    EXPECT_EQ(s.fieldName(16), "分类");
    EXPECT_EQ(s.fieldName(20), "提成关联");
    s.close();
    // Just the leading fields are given: the date, the month and the number.
    append(header, {rt::Value(rt::DateTime{2026, 3, 15}), rt::Value(3), rt::Value("PF260315t3")});
    EXPECT_EQ(bills::keptBillNumbers(module_.session, header, password_), std::vector<std::string>{"PF260315t3"});
    // A second call keeps what is there.
    ASSERT_TRUE(bills::ensureKeptBillTables(module_.session, "xsk", "bjbf", password_));
    EXPECT_EQ(bills::keptBillNumbers(module_.session, header, password_).size(), 1u);
}

// Kept headers that are there but cannot be read are no year without bills: no numbers, and the
// file named.
TEST_F(BillSettings, DamagedKeptHeadersGiveNoNumbersAndNameTheFile) {
    fillModule(BillGroup::Sales);
    ASSERT_TRUE(bills::ensureKeptBillTables(module_.session, "xsk", "bjbf", password_));
    const std::string header = bills::keptHeaderPath("xsk", "bjbf");
    append(header, {rt::Value(rt::DateTime{2026, 3, 15}), rt::Value(3), rt::Value("PF260315t3")});
    // The bill was there before the damage, so an empty result must come from the failed read.
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        // Closing the tables makes the next read open the damaged file instead of using a table
        // still open.
        module_.session.closeAll();
        const testsupport::DamagedTableFile damaged(header, damage, password_);
        std::string error;
        EXPECT_TRUE(bills::keptBillNumbers(module_.session, header, password_, &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(header));
        // Closed again before the damaged file's guard goes out of scope and puts the sound file
        // back.
        module_.session.closeAll();
    }
    // The text starts as "x" to show that a good read clears an earlier error.
    std::string error = "x";
    EXPECT_EQ(bills::keptBillNumbers(module_.session, header, password_, &error).size(), 1u);
    EXPECT_EQ(error, "");
}

// The two lists pair their values in opposite order: parties as name and code, warehouses as code
// and name. Customers are not offered to a purchase bill, whose list is empty here.
TEST_F(BillSettings, PartiesCarryTheirCodesAndWarehousesTheirNumbers) {
    addCustomer("KH001", "甲商店");
    addCustomer("KH002", "乙商店");
    addWarehouse(402, "二号库");
    fillModule(BillGroup::Sales);
    EXPECT_EQ(bills::partyList(module_),
              (std::vector<std::pair<std::string, std::string>>{{"甲商店", "KH001"}, {"乙商店", "KH002"}}));
    ASSERT_TRUE(bills::loadWarehouses(module_));
    EXPECT_EQ(module_.state.billWarehouses,
              (std::vector<std::pair<std::string, std::string>>{{"401", "主仓库"}, {"402", "二号库"}}));
    fillModule(BillGroup::Purchases);
    EXPECT_TRUE(bills::partyList(module_).empty());
}

// A warehouse or region table that cannot be read offers no warehouse or region as a failure:
// not a shop without warehouses, and not a region list whose order would give the commission
// lists' ratios to the wrong regions.
TEST_F(BillSettings, AnUnreadableWarehouseOrRegionTableIsAFailureNotAnEmptyList) {
    // One region must exist, or an empty list from a sound table would look the same as a failed
    // read.
    append(partners::salesRegionTable().programPath(), {rt::Value(10001.0), rt::Value("东区")});
    fillModule(BillGroup::Sales);
    // The lambda reports whether the read brought any rows, and the helper runs it against the
    // table unread. Inside it the result and the error text must agree: loaded exactly when no
    // error is given.
    testsupport::expectUnreadTableReported(module_.session, goods::warehouseTable().programPath(), password_,
                                           [&](std::string* error) {
                                               const bool loaded = bills::loadWarehouses(module_, error);
                                               EXPECT_EQ(loaded, error->empty());
                                               return loaded && !module_.state.billWarehouses.empty();
                                           });
    testsupport::expectUnreadTableReported(module_.session, partners::salesRegionTable().programPath(), password_,
                                           [&](std::string* error) {
                                               bills::loadSalesRegions(module_, error);
                                               return !module_.state.salesRegionNames.empty();
                                           });
}

// A held bill table that is there but cannot be read is no table without held bills: the lists and
// the bill still in entry are empty, and the file is named.
TEST_F(BillSettings, ADamagedHeldBillTableIsNamed) {
    fillModule(BillGroup::Sales);
    bills::loadBillSettings(module_);
    const std::string file = module_.state.heldBillTablePath;
    testsupport::makeLockedTable(module_.session, file, bills::heldBillTable().fields, password_);
    bills::HeldBillRecord held;
    held.number = "PF260315t3";
    // The state must be in entry, or newestHeldBillInEntry would pass the bill over.
    held.state = static_cast<int>(bills::HeldBillState::InEntry);
    ASSERT_TRUE(common::TableStore<bills::HeldBillRecord>(module_.session, file, password_).append(held));
    // Shows that the bill is found while the table is sound, so the blank answers below are due to
    // the damage.
    ASSERT_EQ(bills::newestHeldBillInEntry(module_), "PF260315t3");
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        module_.session.closeAll();
        const testsupport::DamagedTableFile damaged(file, damage, password_);
        std::string error;
        EXPECT_TRUE(bills::listHeldBills(module_, file, &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(file));
        // Cleared so that the second message has to come from the second read.
        error.clear();
        EXPECT_EQ(bills::newestHeldBillInEntry(module_, &error), "");
        EXPECT_EQ(error, common::damagedTableMessage(file));
        module_.session.closeAll();
    }
}

// A delete of a goods names the held bills it would leave unpostable: those of the sales and of the
// purchase folder with a line of it, or a kit line with it among its components.
TEST_F(BillSettings, HeldBillsWithAGoodsAreFoundInBothFoldersAndInKits) {
    // Lines are stored in the held record as row text, so the search has to read them back out of
    // it.
    auto held = [](const std::string& number, std::vector<bills::BillLine> lines) {
        bills::HeldBillRecord r;
        r.number = number;
        r.content = bills::linesToRowText(lines);
        return r;
    };
    // A plain line has the last flag at 0. A kit has it at 1 and lists its components in the stock
    // amount cell.
    auto line = [](const std::string& code, const std::string& flags = "0|0|0|0|0|0|0|0", const std::string& parts = "") {
        bills::BillLine l(bills::kBillLineColumnCount);
        l[bills::kColGoodsCode] = code;
        l[bills::kColFlags] = flags;
        l[bills::kColStockAmount] = parts;
        return l;
    };
    addHeldBill("xsk", held("PF260315t1", {line("G2"), line("G1")}));
    addHeldBill("xsk", held("PF260315t2", {line("G2")}));
    // Components are separated by "^" and start with their goods code, followed by "*". G1 is the
    // second one, so looking at the first component alone would miss it.
    addHeldBill("xsk", held("LS260315t3", {line("KIT", "0|0|0|0|0|0|0|1", "G2*0*1*5^G1*0*2*8")}));
    addHeldBill("cgk", held("CG260315t4", {line("G1")}));
    const common::ModuleContext ctx = testsupport::billShopContext();
    // The sales folder comes first and then the purchase folder, each in the order of its rows.
    // The second bill has no G1 and is left out.
    EXPECT_EQ(bills::heldBillsWithGoods(module_.session, ctx, password_, "G1"),
              (std::vector<std::string>{"PF260315t1", "LS260315t3", "CG260315t4"}));
    EXPECT_EQ(bills::heldBillsWithGoods(module_.session, ctx, password_, "G9"), std::vector<std::string>{});
    // A blank code matches no bill, even though a line may have an empty code cell.
    EXPECT_EQ(bills::heldBillsWithGoods(module_.session, ctx, password_, ""), std::vector<std::string>{});
}

// A customer table that is there but cannot be read gives no parties and is named.
TEST_F(BillSettings, ADamagedPartyTableGivesNoPartiesAndIsNamed) {
    // With a customer on file, an empty party list can only come from the read that failed.
    addCustomer("KH001", "甲商店");
    fillModule(BillGroup::Sales);
    const std::string file = partners::customerTable().pathIn(module_.context.billCustomerFolder);
    for (const testsupport::TableDamage damage : testsupport::kEveryTableDamage) {
        SCOPED_TRACE(testsupport::tableDamageName(damage));
        module_.session.closeAll();
        const testsupport::DamagedTableFile damaged(file, damage, password_);
        std::string error;
        EXPECT_TRUE(bills::partyList(module_, &error).empty());
        EXPECT_EQ(error, common::damagedTableMessage(file));
        module_.session.closeAll();
    }
}

// Labels are checked at fixed rows and places, so a field that moves within the panel fails here
// even if its text is unchanged. Each is the caption with a full-width colon after it.
TEST_F(BillSettings, PartyPanelLabelsFollowTheCustomerAndLevelFields) {
    fillModule(BillGroup::Sales);
    const auto labels = bills::customerPanelLabels(module_);
    EXPECT_EQ(labels[0][0], "单位编号：");
    EXPECT_EQ(labels[0][2], "级别：");
    EXPECT_EQ(labels[0][8], "积分：");
    EXPECT_EQ(labels[1][0], "储值金额：");
    EXPECT_EQ(labels[1][4], "所属区域：");
    EXPECT_EQ(labels[1][8], "可抵现金：");
    EXPECT_EQ(labels[2][0], "可否免单：");
    EXPECT_EQ(labels[2][4], "折扣：");
    EXPECT_EQ(labels[0][10], "可否积分：");
    EXPECT_EQ(labels[2][10], "结束日期：");
}

}  // namespace
}  // namespace billstest
