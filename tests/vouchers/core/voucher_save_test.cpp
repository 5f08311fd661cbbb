// Allocating multi-column lines and saving vouchers: what reaches the store, the work tables and
// the ledgers, and that a refused or failed save leaves every one of them as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "books_fixture.h"
#include "support/query_plans.h"
#include "vouchers/core/account_picking.h"
#include "vouchers/core/tables.h"
#include "vouchers/core/voucher_allocation.h"
#include "vouchers/core/voucher_navigation.h"
#include "vouchers/core/voucher_save.h"

namespace voucherstest {
namespace {

using namespace vouchers;

VoucherRow usedRow(const std::string& account, const std::string& debit, const std::string& credit, int lineNo,
                   const std::string& kind = "假") {
    VoucherRow r;
    r.cell(kColLineNo) = std::to_string(lineNo);
    r.cell(kColKind) = kind;
    r.cell(kColSummary) = "办公";
    r.cell(kColAccount) = r.cell(kColPosted) = account;
    r.cell(kColDebit) = debit;
    r.cell(kColCredit) = credit;
    r.cell(kColDirection) = "真";
    r.colour = colourOfKind(kind);
    return r;
}

class Saving : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        for (const char* a : {"现金", "银行存款", "管理费用"}) addAccount(a, "", "真");
        addColumns("管理费用", {"工资", "房租"});
        addLine(line(2026, 3, 5, 1, "现金", 30, 0));
        addLine(line(2026, 3, 5, 2, "银行存款", 0, 30));
        addLine(line(2026, 3, 6, 1, "现金", 40, 0));
        addLine(line(2026, 3, 6, 2, "银行存款", 0, 40));
        rebuildYearTable(module_, "2026");
        selectMonth(module_, "3");
        header_ = {"2026", "3", "15", "7", "2", "王主管", "李出纳", "赵审核", kOperator};
    }
    SaveOutcome save(VoucherRows& rows, SaveMode mode = SaveMode::New) {
        return saveVoucher(module_, rows, {mode, header_, "3", mode == SaveMode::Modify});
    }
    // Allocates the row as the allocation dialog would: the whole amount in the first column.
    void allocate(VoucherRows& rows, int row) {
        auto handOff = prepareAllocation(module_, header_, rows, row);
        ASSERT_TRUE(handOff.result) << handOff.result.message();
        ASSERT_TRUE(handOff.request);
        const auto saved = accounting::saveAllocationRow(module_.session, kPassword, *handOff.request,
                                                         {*accounting::allocationAmount(*handOff.request)});
        ASSERT_TRUE(saved) << saved.message();
    }
    std::string ledger() { return dumpTable(accounting::ledgerRowsPath(acctFolder(), "管理费用")); }
    // Every table a save writes, as one text.
    std::string everything() {
        return dumpTable(storePath()) + "\n" + dumpTable(module_.yearTablePath()) + "\n" +
               dumpTable(module_.monthTablePath()) + "\n" + ledger();
    }

    VoucherHeader header_;
};

TEST_F(Saving, GoodSaveWritesEveryUsedRowWithTheVoucherValues) {
    VoucherRows rows{usedRow("现金", "10", "", 1), VoucherRow{}, usedRow("银行存款", "", "10", 3)};
    const SaveOutcome out = save(rows);
    EXPECT_EQ(out.result.message(), kSavedMessage);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.number, "7");

    std::vector<accounting::VoucherLine> stored;
    for (const auto& l : linesOf(storePath()))
        if (l.number == 7) stored.push_back(l);
    ASSERT_EQ(stored.size(), 2u);  // the row without an account is dropped
    for (const auto& l : stored) {
        EXPECT_EQ(l.year, 2026);
        EXPECT_EQ(l.month, 3);
        EXPECT_EQ(l.day, 15);
        EXPECT_EQ(l.attachments, 2);
        EXPECT_EQ(l.chiefAccountant, "王主管");
        EXPECT_EQ(l.cashier, "李出纳");
        EXPECT_EQ(l.reviewer, "赵审核");
        EXPECT_EQ(l.maker, kOperator);
    }
    EXPECT_EQ(stored[1].credit, 10);
    EXPECT_EQ(rows[0].cell(kColNumber), "7");
    EXPECT_EQ(rows[1].cell(kColNumber), "");  // not stamped either
    EXPECT_EQ(module_.numberList, (std::vector<std::string>{"5", "6", "7"}));
    EXPECT_EQ(linesOf(module_.monthTablePath()).size(), 6u);
    EXPECT_EQ(linesOf(module_.yearTablePath()).size(), 6u);
    EXPECT_EQ(loadVoucherLines(module_, "7", nullptr).size(), 2u);
}

TEST_F(Saving, RefusalsWriteNothing) {
    struct Case {
        std::string name;
        std::function<void(VoucherRows&, VoucherHeader&)> arrange;
        std::string message;
    };
    const std::vector<Case> cases{
        {"number in the month table", [](VoucherRows&, VoucherHeader& h) { h.number = "6"; }, kDuplicateNumberMessage},
        {"number a posting took after the window opened",
         [this](VoucherRows&, VoucherHeader& h) {
             addLine(line(2026, 3, 8, 1, "现金", 1, 0));
             h.number = "8";
         },
         kDuplicateNumberMessage},
        {"no used row", [](VoucherRows& rows, VoucherHeader&) { rows = VoucherRows(2); }, kNothingToSaveMessage},
        {"unbalanced", [](VoucherRows& rows, VoucherHeader&) { rows[1].cell(kColCredit) = "9"; }, kUnbalancedMessage},
        {"another maker", [](VoucherRows&, VoucherHeader& h) { h.maker = "李四"; },
         "请不要用别人的名义制作凭证，你这样做是行不通的"},
        // A pasted summary the voucher tables cannot store is said with the field and the character.
        {"summary with a tab", [](VoucherRows& rows, VoucherHeader&) { rows[1].cell(kColSummary) = "办\t公"; },
         "填写有误：摘要不能含制表符"},
        {"summary with a line break", [](VoucherRows& rows, VoucherHeader&) { rows[0].cell(kColSummary) = "办\n公"; },
         "填写有误：摘要不能含换行"},
    };
    for (const Case& c : cases) {
        VoucherRows rows{usedRow("现金", "10", "", 1), usedRow("银行存款", "", "10", 2)};
        VoucherHeader header = header_;
        c.arrange(rows, header);
        const std::string before = everything();
        const SaveOutcome out = saveVoucher(module_, rows, {SaveMode::New, header, "3", false});
        EXPECT_EQ(out.result.message(), c.message) << c.name;
        EXPECT_FALSE(out.written) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
    }
}

// A line under a name the chart does not hold reaches no ledger, so a save takes only accounts
// the chart holds as it stands at the save: first-level accounts from zzkm, details from slkm or
// the columns of dlkm under the line's 核算科目.
TEST_F(Saving, AccountsTheChartDoesNotHoldAreRefused) {
    addAccount("应收账款", "yszk", "真");
    addDetail("应收账款", "甲公司");
    const auto detailRow = [](const std::string& account, const std::string& posted, const std::string& detail,
                              const std::string& debit, int lineNo) {
        VoucherRow r = usedRow(account, debit, "", lineNo);
        r.cell(kColPosted) = posted;
        r.cell(kColDetail) = detail;
        return r;
    };
    struct Case {
        std::string name;
        VoucherRows rows;
        std::string message;
    };
    const std::vector<Case> cases{
        {"first-level", {usedRow("广告费", "10", "", 1), usedRow("现金", "", "10", 2)},
         accountNotInChartMessage("广告费")},
        {"detail under a group head",
         {usedRow("应收账款", "", "", 1, kDetailKind), detailRow("", "应收账款", "乙公司", "10", 2),
          usedRow("现金", "", "10", 3)},
         detailNotInChartMessage("应收账款", "乙公司")},
        {"a plain line's own detail among the columns",
         {detailRow("管理费用", "管理费用", "水电", "10", 1), usedRow("现金", "", "10", 2)},
         detailNotInChartMessage("管理费用", "水电")},
        {"a detail under another account", {detailRow("现金", "现金", "甲公司", "10", 1), usedRow("银行存款", "", "10", 2)},
         detailNotInChartMessage("现金", "甲公司")},
        {"the posting account of a detail line",
         {usedRow("应收账款", "", "", 1, kDetailKind), detailRow("", "应付账款", "甲公司", "10", 2),
          usedRow("现金", "", "10", 3)},
         accountNotInChartMessage("应付账款")},
    };
    for (const Case& c : cases) {
        VoucherRows rows = c.rows;
        const std::string before = everything();
        const SaveOutcome out = save(rows);
        EXPECT_EQ(out.result.message(), c.message) << c.name;
        EXPECT_FALSE(out.written) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
    }

    VoucherRows held{usedRow("应收账款", "", "", 1, kDetailKind), detailRow("", "应收账款", "甲公司", "10", 2),
                     detailRow("管理费用", "管理费用", "房租", "5", 3), usedRow("现金", "", "15", 4)};
    const SaveOutcome out = save(held);
    EXPECT_TRUE(out.written) << out.result.message();
}

// 会计设置 renames an account while the voucher is open: the store's lines follow the rename, the
// open voucher still holds the old name. Its 修改 is refused, so the lines keep the new name and
// the renamed account's ledger keeps the amount; picked again, the account saves.
TEST_F(Saving, AModifyAcrossARenameOfItsAccountIsRefusedUntilTheAccountIsPickedAgain) {
    addAccount("广告费", "ggf", "真");
    VoucherRows rows{usedRow("广告费", "100", "", 1), usedRow("管理费用", "", "100", 2)};
    ASSERT_TRUE(save(rows).written);

    renameAccountInBooks("广告费", "宣传费");

    rows[0].cell(kColSummary) = "宣传";
    const std::string before = everything();
    const SaveOutcome refused = save(rows, SaveMode::Modify);
    EXPECT_EQ(refused.result.message(), accountNotInChartMessage("广告费"));
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(everything(), before);

    // The list offers the account under its new name, and the line saves with it.
    const auto list = fullAccountList(module_, rows, 0);
    ASSERT_TRUE(list);
    const auto at = std::find(list->items.begin(), list->items.end(), "宣传费");
    ASSERT_NE(at, list->items.end());
    startAccountEdit(rows, 0);
    ASSERT_TRUE(pickAccount(module_, rows, 0, kColAccount, *list, static_cast<size_t>(at - list->items.begin())));
    rows[0].cell(kColDebit) = "100";
    ASSERT_TRUE(save(rows, SaveMode::Modify).written);
    int onNewName = 0, onOldName = 0;
    for (const auto& l : linesOf(storePath())) {
        onNewName += l.number == 7 && l.firstLevel == "宣传费" && l.posted == "宣传费" && l.summary == "宣传";
        onOldName += l.firstLevel == "广告费" || l.posted == "广告费";
    }
    EXPECT_EQ(onNewName, 1);
    EXPECT_EQ(onOldName, 0);
}

// A voucher made on another road may carry a detail no chart lists (a card's holder under 储值金);
// its 修改 keeps what the store already holds for it.
TEST_F(Saving, AModifyKeepsTheAccountsItsStoredVoucherAlreadyHolds) {
    addAccount("储值金", "czj", "假");
    accounting::VoucherLine cash = line(2026, 3, 8, 1, "现金", 50, 0);
    accounting::VoucherLine card = line(2026, 3, 8, 2, "储值金", 0, 50);
    card.detail = "张三";
    addLine(cash);
    addLine(card);
    rebuildYearTable(module_, "2026");
    selectMonth(module_, "3");
    VoucherRows rows;
    for (const auto& l : loadVoucherLines(module_, "8", nullptr)) rows.push_back(rowFromLine(l));
    ASSERT_EQ(rows.size(), 2u);
    rows[0].cell(kColSummary) = "充值";
    header_.number = "8";
    const SaveOutcome kept = save(rows, SaveMode::Modify);
    EXPECT_TRUE(kept.written) << kept.result.message();

    // A detail the stored voucher does not hold is still refused.
    loadVoucherLines(module_, "8", nullptr);
    rows[1].cell(kColDetail) = "李四";
    EXPECT_EQ(save(rows, SaveMode::Modify).result.message(), detailNotInChartMessage("储值金", "李四"));
}

TEST_F(Saving, MultiColumnLinesMustBeAllocatedAndReplaceTheirLedgerRows) {
    VoucherRows rows{usedRow("管理费用", "25", "", 1, kMultiColumnKind), usedRow("现金", "", "25", 2)};
    EXPECT_EQ(save(rows).result.message(), kNotAllocatedMessage1);

    // A work table that holds another line's record only.
    VoucherRows other{VoucherRow{}, usedRow("管理费用", "5", "", 2, kMultiColumnKind)};
    allocate(other, 1);
    EXPECT_EQ(save(rows).result.message(), kNotAllocatedMessage2);

    addLedgerRow("管理费用", 2026, 3, 7, 1, 99);  // a stale row of this line
    addLedgerRow("管理费用", 2026, 3, 6, 1, 40);  // another voucher's row stays
    emptyAllocationFolder();
    allocate(rows, 0);
    const SaveOutcome out = save(rows);
    ASSERT_TRUE(out.written) << out.result.message();
    const std::string l = ledger();
    EXPECT_EQ(l.find("|99"), std::string::npos) << l;
    EXPECT_NE(l.find("2026|3|1|6|x|40"), std::string::npos) << l;
    EXPECT_NE(l.find("2026|3|15|7|办公|25|0|0|1|真|25|"), std::string::npos) << l;
    // The ledger was copied aside before it changed, and ftk is empty again.
    EXPECT_TRUE(rt::exists(ledgerBackupPath("管理费用")));
    EXPECT_FALSE(rt::exists(allocationWorkTablePath("管理费用")));
}

TEST_F(Saving, FailedStoreAppendLeavesEveryTableAsItWas) {
    VoucherRows rows{usedRow("管理费用", "25", "", 1, kMultiColumnKind), usedRow("现金", "", "25", 2)};
    allocate(rows, 0);
    // A store missing its last field refuses a 25-value line, after the month and year tables
    // and the ledger have taken theirs.
    std::vector<rt::FieldDef> shortFields = accounting::voucherLineTable().fields;
    shortFields.pop_back();
    const auto kept = linesOf(storePath());
    makeTable(storePath(), shortFields);
    for (const auto& l : kept) {
        auto values = common::RecordCodec<accounting::VoucherLine>::values(l);
        values.pop_back();
        ASSERT_TRUE(fx_.open(storePath(), kPassword));
        ASSERT_TRUE(fx_.append(values));
        fx_.closeAll();
    }
    const std::string before = everything();
    const SaveOutcome out = save(rows);
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.result.notices.back().text, kSaveFailedMessage);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(rt::exists(kStoreBackupTable));
    EXPECT_EQ(module_.numberList, (std::vector<std::string>{"5", "6"}));
}

TEST_F(Saving, MoreThanEightMultiColumnAccountsAreRefused) {
    VoucherRows rows;
    for (int i = 1; i <= 9; ++i) {
        const std::string a = "费用" + std::to_string(i);
        addAccount(a, "", "真");
        addColumns(a, {"甲"});
        rows.push_back(usedRow(a, "1", "", i, kMultiColumnKind));
    }
    rows.push_back(usedRow("现金", "", "9", 10));
    EXPECT_EQ(save(rows).result.message(), kTooManyLedgersMessage);
}

TEST_F(Saving, ModifyReplacesTheLoadedVoucher) {
    VoucherRows none{usedRow("现金", "10", "", 1), usedRow("银行存款", "", "10", 2)};
    // Nothing loaded: nothing to replace.
    const std::string before = everything();
    EXPECT_FALSE(save(none, SaveMode::Modify).written);
    EXPECT_EQ(everything(), before);

    ASSERT_EQ(loadVoucherLines(module_, "5", nullptr).size(), 2u);
    VoucherRows rows{usedRow("现金", "12", "", 1), usedRow("银行存款", "", "12", 2)};
    header_.number = "6";  // taken
    EXPECT_EQ(save(rows, SaveMode::Modify).result.message(), kDuplicateNumberMessage);
    EXPECT_EQ(everything(), before);

    header_.number = "5";
    const SaveOutcome out = save(rows, SaveMode::Modify);
    ASSERT_TRUE(out.written) << out.result.message();
    int five = 0, six = 0;
    for (const auto& l : linesOf(storePath())) {
        if (l.number == 5) {
            ++five;
            EXPECT_EQ(std::max(l.debit, l.credit), 12);
        }
        six += l.number == 6;
    }
    EXPECT_EQ(five, 2);
    EXPECT_EQ(six, 2);
    EXPECT_EQ(module_.numberList, (std::vector<std::string>{"5", "6"}));

    VoucherRows generated{usedRow("现金", "1", "", 1), usedRow("银行存款", "", "1", 2)};
    generated[0].systemMade = true;
    EXPECT_EQ(save(generated, SaveMode::Modify).result.message(), kGeneratedVoucherMessage);
}

// A save asks the store whether the number is taken, and a replacing save removes the old lines,
// through the store's key on 年, 月 and 号: no statement on the store reads it through. Only the
// month's and the year's work tables, which carry no key, are read through.
TEST_F(Saving, ASaveFindsAndReplacesTheVoucherThroughTheStoresKey) {
    for (int year = 2016; year < 2026; ++year)
        for (int n = 1; n <= 20; ++n) addLine(line(year, 3, n, 1, "现金", 1, 0));
    // Every statement on the store searches the key; one of them (the question whether the number
    // is taken, then the removal of the voucher replaced) all three of its fields.
    const auto throughTheKey = [&](const std::function<void()>& saving) {
        const auto plans = testsupport::queryPlansOf(saving, storePath());
        EXPECT_TRUE(testsupport::everyPlanSearches(plans, "key_0_1_3")) << testsupport::shownPlans(plans);
        EXPECT_TRUE(std::any_of(plans.begin(), plans.end(), [](const rt::QueryPlan& p) {
            return testsupport::everyPlanSearches({p}, "key_0_1_3", "f1=? AND f2=? AND f4=?");
        })) << testsupport::shownPlans(plans);
    };
    VoucherRows rows{usedRow("现金", "10", "", 1), usedRow("银行存款", "", "10", 2)};
    throughTheKey([&] { ASSERT_TRUE(save(rows).written); });
    ASSERT_EQ(loadVoucherLines(module_, "7", nullptr).size(), 2u);
    rows = {usedRow("现金", "12", "", 1), usedRow("银行存款", "", "12", 2)};
    throughTheKey([&] { ASSERT_TRUE(save(rows, SaveMode::Modify).written); });
    int seven = 0;
    for (const auto& l : linesOf(storePath())) seven += l.number == 7 && l.year == 2026 && std::max(l.debit, l.credit) == 12;
    EXPECT_EQ(seven, 2);
}

TEST_F(Saving, AllocationHandOffChecksTheLineFirst) {
    addColumns("制造费用", {"甲"});
    std::filesystem::remove(rt::nativePath(accounting::ledgerTemplatePath(acctFolder(), "制造费用")));
    struct Case {
        VoucherRow row;
        std::string message;
    };
    VoucherRow generated = usedRow("管理费用", "5", "", 1, kMultiColumnKind);
    generated.systemMade = true;
    const std::vector<Case> cases{
        {usedRow("管理费用", "", "0", 1, kMultiColumnKind), kNoAmountMessage},
        {usedRow("管理费用", "5", "3", 1, kMultiColumnKind), kBothSidesMessage},
        {generated, kGeneratedLineMessage},
        {usedRow("制造费用", "5", "", 1, kMultiColumnKind), kNoLedgerMessage},
        {usedRow("../管理费用", "5", "", 1, kMultiColumnKind), kNoLedgerMessage},
        {usedRow("现金", "5", "", 1), ""},
    };
    for (const Case& c : cases) {
        VoucherRows rows{c.row};
        const AllocationHandOff h = prepareAllocation(module_, header_, rows, 0);
        EXPECT_EQ(h.result.message(), c.message) << c.row.account();
        EXPECT_FALSE(h.request.has_value());
    }
    VoucherRows rows{generated};
    EXPECT_EQ(prepareAllocation(module_, header_, rows, 0).result.notices[0].title, "提示");
}

TEST_F(Saving, FirstAllocationCopiesTheVouchersLedgerRowsOnce) {
    addLedgerRow("管理费用", 2026, 3, 7, 4, 11);  // this voucher
    addLedgerRow("管理费用", 2026, 3, 8, 4, 12);  // another
    VoucherRows rows{usedRow("管理费用", "", "25", 1, kMultiColumnKind), usedRow("管理费用", "3", "", 2, kMultiColumnKind)};
    const AllocationHandOff first = prepareAllocation(module_, header_, rows, 0);
    ASSERT_TRUE(first.request);
    EXPECT_EQ(rows[0].colour, AmountColour::Violet);
    EXPECT_EQ(accounting::allocationAmount(*first.request), -25);
    const std::string work = allocationWorkTablePath("管理费用");
    EXPECT_EQ(dumpTable(work), "2026|3|1|7|x|11|0|0|4|真|11|0;");
    ASSERT_TRUE(accounting::saveAllocationRow(module_.session, kPassword, *first.request, {-25}));
    ASSERT_TRUE(prepareAllocation(module_, header_, rows, 1).request);
    EXPECT_EQ(dumpTable(work), "2026|3|1|7|x|11|0|0|4|真|11|0;2026|3|15|7|办公|0|25|0|1|真|-25|0;");

    struct Sign {
        double debit, credit;
        std::string direction;
        double amount;
    };
    for (const Sign& s : std::vector<Sign>{{5, 0, "真", 5}, {5, 0, "假", -5}, {0, 5, "真", -5}, {0, 5, "假", 5}}) {
        AllocationRequest q;
        q.debit = s.debit;
        q.credit = s.credit;
        q.direction = s.direction;
        EXPECT_EQ(accounting::allocationAmount(q), s.amount);
    }
}

// A multi-column line's allocation copies its voucher's ledger rows, and the save replaces them,
// through the ledger's key on 年, 月 and 号: the ledger keeps every voucher's rows since the books
// began, and neither reads it through nor rewrites it.
TEST_F(Saving, AnAllocationAndItsSaveReachTheLedgerThroughItsKey) {
    const std::string path = accounting::ledgerRowsPath(acctFolder(), "管理费用");
    {
        rt::TableSession s;
        ASSERT_TRUE(s.open(path, kPassword));
        rt::TableBatch batch = s.batch();
        for (int year = 2016; year < 2027; ++year)
            for (int n = 1; n <= 20; ++n)
                ASSERT_TRUE(s.append({rt::Value(year), rt::Value(3), rt::Value(1), rt::Value(n), rt::Value("x"),
                                      rt::Value(1.0), rt::Value(0.0), rt::Value(0.0), rt::Value(1), rt::Value("真"),
                                      rt::Value(1.0)}));
        ASSERT_TRUE(batch.commit());
    }
    VoucherRows rows{usedRow("管理费用", "25", "", 1, kMultiColumnKind), usedRow("现金", "", "25", 2)};
    const auto allocation = testsupport::queryPlansOf([&] { allocate(rows, 0); }, path);
    EXPECT_TRUE(testsupport::everyPlanSearches(allocation, "key_", "f1=? AND f2=? AND f4=?"))
        << testsupport::shownPlans(allocation);
    const auto saving = testsupport::queryPlansOf([&] { ASSERT_TRUE(save(rows).written); }, path);
    EXPECT_TRUE(testsupport::everyPlanSearches(saving, "key_", "f1=? AND f2=? AND f4=?"))
        << testsupport::shownPlans(saving);
    const std::string l = ledger();
    EXPECT_NE(l.find("2026|3|15|7|办公|25|0|0|1|真|25|"), std::string::npos) << l;
    EXPECT_EQ(l.find("2026|3|1|7|x|"), std::string::npos) << l;
    EXPECT_NE(l.find("2026|3|1|8|x|"), std::string::npos) << l;
    EXPECT_NE(l.find("2025|3|1|7|x|"), std::string::npos) << l;
}

TEST_F(Saving, AllocationFolderIsEmptiedWithoutFollowingALinkOutOfTheDataFolder) {
    testsupport::TempDir outside;
    rt::writeAll(outside.file("keep.txt"), "x");
    ASSERT_TRUE(rt::deleteFolderTree(kAllocationFolder));
    std::filesystem::create_directory_symlink(outside.path(), rt::nativePath(kAllocationFolder));
    EXPECT_TRUE(emptyAllocationFolder());
    EXPECT_TRUE(std::filesystem::exists(outside.file("keep.txt")));
    EXPECT_FALSE(std::filesystem::is_symlink(rt::nativePath(kAllocationFolder)));
    EXPECT_TRUE(rt::isFolder(kAllocationFolder));
}

}  // namespace
}  // namespace voucherstest
