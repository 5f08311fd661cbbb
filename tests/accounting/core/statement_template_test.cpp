// The statement templates of bbbj.ini: the default file, reading statements through missing keys,
// saving one statement in one replacement, and renames carried into the formulas.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "accounting/statements/core/statement_template.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "support/temp_dir.h"

namespace {

using accounting::StatementKind;
using accounting::StatementSide;

// Runs the statement template functions against an ini file in a temporary data folder and checks
// both what they return and the bytes they leave on disk. A test starts without a template file,
// then calls createDefault, writes its own text, or leaves the file missing. Reads and saves go
// through the same path(), so comparing bytes() before and after a call shows what the call
// changed. The table of formula renames needs no file, as it works on strings alone.
class StatementTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setDataRoot(dir_.str()); }
    std::string folder() const { return rt::dataRoot(); }
    std::string path() const { return accounting::statementTemplatePath(folder()); }
    std::string bytes() const { return rt::readAll(path()).value_or("<missing>"); }
    // A failed ASSERT returns from this helper only: the test is marked as failed but runs on in
    // its own body.
    void createDefault() { ASSERT_TRUE(accounting::createDefaultStatementTemplate(folder())); }

    testsupport::TempDir dir_;
};

// Cuts the text at each CR LF and drops the pair. "a\r\n" gives "a" alone, since start then equals
// the size; "a\r\nb" gives "a" and "b<no CR LF>", which marks the unfinished last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST_F(StatementTemplateTest, AMissingFileGetsTheDefaultTextWhole) {
    createDefault();
    const std::string text = bytes();
    EXPECT_EQ(text, accounting::defaultStatementTemplate());
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find('\n') , text.find("\r\n") + 1);

    // Sections and keys in their order; every line ends in CR LF, no line has a lone LF.
    std::vector<std::string> sectionsAndKeys;
    for (const std::string& line : linesOf(text)) {
        ASSERT_EQ(line.find('\n'), std::string::npos) << line;
        ASSERT_EQ(line.find('\r'), std::string::npos) << line;
        // front() needs at least one character, so this relies on the default text having no blank
        // lines.
        if (line.front() == '[') sectionsAndKeys.push_back(line);
        else sectionsAndKeys.push_back(line.substr(0, line.find('=')));
    }
    const std::vector<std::string> print = {"预览", "标题", "打印字段", "字体", "纸型", "打印方向", "行数", "线型", "字体大小",
                                            "是否序号", "保存配置", "全选", "上", "下", "左", "右", "行高"};
    std::vector<std::string> expected = {"[zcfzb]", "左项目字段", "右项目字段", "左项目行次", "右项目行次", "左项目科目", "右项目科目",
                                         "[lrb]",   "左项目字段", "左项目行次", "左项目科目", "[lrfpb]",   "左项目字段", "左项目行次",
                                         "左项目科目"};
    for (const char* s : {"[资产负债打印设置]", "[利润打印设置]", "[资产负债整体设置]", "[利润分配打印设置]", "[现金流量打印设置]"}) {
        expected.push_back(s);
        expected.insert(expected.end(), print.begin(), print.end());
    }
    EXPECT_EQ(sectionsAndKeys, expected);
    EXPECT_EQ(text.find("xjllb"), std::string::npos);

    const std::string ini = path();
    EXPECT_EQ(rt::IniFile::read(ini, "资产负债打印设置", "线型"), " 1");
    EXPECT_EQ(rt::IniFile::read(ini, "资产负债打印设置", "打印字段"), "1,1,1,1,1,1,1,1,1");
    EXPECT_EQ(rt::IniFile::read(ini, "资产负债整体设置", "标题"), "资产负债表计算模板");
    EXPECT_EQ(rt::IniFile::read(ini, "利润分配打印设置", "字体大小"), "宋体,11");
    EXPECT_EQ(rt::IniFile::read(ini, "利润打印设置", "右"), "120");
    EXPECT_EQ(rt::IniFile::read(ini, "现金流量打印设置", "右"), "150");
    // 行数 is there with no value, so the read gives the empty value and not the fallback "x".
    EXPECT_EQ(rt::IniFile::read(ini, "利润打印设置", "行数", "x"), "");
    // The list begins with its separator, so the first formula is empty and the second is "0".
    // Seven bytes cover this: 3 + 1 + 3 in UTF-8.
    EXPECT_EQ(rt::IniFile::read(ini, "lrfpb", "左项目科目").substr(0, 7), "。0。");
}

TEST_F(StatementTemplateTest, AnExistingFileIsNeverTouched) {
    ASSERT_TRUE(rt::writeAll(path(), "[lrb]\r\n左项目字段=甲\r\n"));
    createDefault();
    EXPECT_EQ(bytes(), "[lrb]\r\n左项目字段=甲\r\n");
}

TEST_F(StatementTemplateTest, TheDefaultStatementsOpenWithTheirRows) {
    createDefault();
    struct Case {
        StatementKind kind;
        int rows;
    };
    for (const Case& c : {Case{StatementKind::BalanceSheet, 58}, Case{StatementKind::Income, 16},
                          Case{StatementKind::ProfitDistribution, 22}, Case{StatementKind::CashFlow, 36}}) {
        const auto t = accounting::readStatementTemplate(path(), c.kind);
        EXPECT_EQ(t.rowCount, c.rows) << accounting::statementTitle(c.kind);
        // The lists are as long as rowCount even where the file stores nothing: the cash flow
        // statement gets 36 empty formulas.
        EXPECT_EQ(static_cast<int>(t.left.names.size()), c.rows);
        EXPECT_EQ(static_cast<int>(t.left.formulas.size()), c.rows);
    }
    const auto balance = accounting::readStatementTemplate(path(), StatementKind::BalanceSheet);
    EXPECT_EQ(balance.left.names[8], "应收账款净额");
    // Indexes count from 0, but the row numbers in a "%" formula count from 01. Index 8 is row 9,
    // and it takes row 08, the 坏账准备 of index 7, from row 07.
    EXPECT_EQ(balance.left.formulas[8], "%+07应收账款，-08减：坏账准备");
    EXPECT_EQ(balance.left.formulas[10], "$+预付账款y");
    EXPECT_EQ(balance.left.formulas[1], "$+现金y，+银行存款y，+其他货币资金y");
    EXPECT_EQ(balance.left.formulas[7], "$+坏账准备y");
    EXPECT_EQ(balance.left.formulas[22], "0");
    EXPECT_EQ(balance.right.names[10], "其它应付款");
    EXPECT_EQ(balance.right.formulas[10], "$+其他应付款y");
    // 未分配利润 counts the profit the open income and expense accounts hold.
    EXPECT_EQ(balance.right.formulas[53],
              "$+利润分配y，+营业收入y，+营业外收入y，-生产成本y，-营业成本y，-营业税金及附加y，-销售费用y，-管理费用y，"
              "-财务费用y，-营业外支出y，-所得税y");
    EXPECT_EQ(balance.right.formulas[57], "%+36负债合计，+56所有者权益合计");
    // The read hands back the stored "0"; shownEntry is what turns it into an empty cell.
    EXPECT_EQ(balance.left.rowTexts[0], "0");
    EXPECT_EQ(accounting::shownEntry(balance.left.rowTexts[0]), "");
    // Every formula of the default is "0", or follows the grammar.
    for (const auto* side : {&balance.left, &balance.right})
        for (const std::string& f : side->formulas)
            EXPECT_TRUE(accounting::parseStatementFormula(f).ok()) << f;

    const auto income = accounting::readStatementTemplate(path(), StatementKind::Income);
    EXPECT_EQ(income.left.names[1], "    减：主营业务成本");
    EXPECT_EQ(income.left.formulas[11], "$+营业外收入d，-营业外收入j");
    EXPECT_EQ(income.left.formulas[12], "$+营业外支出j，-营业外支出d");
    for (const std::string& f : income.left.formulas) EXPECT_TRUE(accounting::parseStatementFormula(f).ok()) << f;

    const auto distribution = accounting::readStatementTemplate(path(), StatementKind::ProfitDistribution);
    // The comma in this name is the ASCII one. Lists of names are split at the full-width "，", so
    // this stays one entry.
    EXPECT_EQ(distribution.left.names[2], "        其他转入,二、可供分配利润");
    // An empty entry and a "0" are kept apart on reading: row 1 comes back empty, row 22 as "0".
    EXPECT_EQ(distribution.left.formulas[0], "");
    EXPECT_EQ(distribution.left.formulas[21], "0");

    // No xjllb section: the built-in names, no row texts, no formulas.
    const auto cash = accounting::readStatementTemplate(path(), StatementKind::CashFlow);
    EXPECT_EQ(cash.left.names[0], "一、经营活动产生的现金流量:");
    EXPECT_EQ(cash.right.names[0], "            补充资料");
    EXPECT_EQ(cash.right.names[30], "现金及现金等价物净增加额");
    // The built-in right side names only 31 of the 36 rows, so rows 32 to 36 read as empty
    // strings.
    for (int p = 31; p < 36; ++p) EXPECT_EQ(cash.right.names[p], "") << p + 1;
    EXPECT_EQ(cash.left.formulas[0], "");
    EXPECT_EQ(cash.right.rowTexts[35], "");
}

TEST_F(StatementTemplateTest, AMissingFileReadsTheBuiltInItems) {
    const auto balance = accounting::readStatementTemplate(path(), StatementKind::BalanceSheet);
    // The built-in list is not the one in the default file, which gives 58 rows; 61 shows that the
    // names came from the fallback.
    EXPECT_EQ(balance.rowCount, 61);
    EXPECT_EQ(balance.left.names[22], "2年以上各类应收账款");
    EXPECT_EQ(balance.left.names[26], "流动资产合计");
    EXPECT_EQ(balance.left.names[54], "递延税款借项");
    EXPECT_EQ(balance.right.names[31], "长期负债合计");
    EXPECT_EQ(balance.right.names[38], "有者权益：");
    EXPECT_EQ(balance.right.names[59], "所有者权益合计");
    EXPECT_EQ(balance.right.names[60], "或有负债");
    EXPECT_EQ(balance.left.formulas[0], "");
    EXPECT_EQ(accounting::readStatementTemplate(path(), StatementKind::Income).rowCount, 16);
    EXPECT_FALSE(rt::exists(path()));
}

TEST_F(StatementTemplateTest, AShorterRightSideReadsAsEmptyCells) {
    ASSERT_TRUE(rt::writeAll(path(), "[zcfzb]\r\n左项目字段=甲，乙，丙\r\n右项目字段=丁\r\n右项目科目=$+现金y\r\n"));
    const auto t = accounting::readStatementTemplate(path(), StatementKind::BalanceSheet);
    // The three left names set the row count. The right lists have one entry each and are filled
    // up to three, and 左项目行次, which has no key at all, reads as three empty strings.
    EXPECT_EQ(t.rowCount, 3);
    EXPECT_EQ(t.right.names, (std::vector<std::string>{"丁", "", ""}));
    EXPECT_EQ(t.right.formulas, (std::vector<std::string>{"$+现金y", "", ""}));
    EXPECT_EQ(t.left.rowTexts, (std::vector<std::string>{"", "", ""}));
}

TEST_F(StatementTemplateTest, SavingTheDefaultIncomeStatementWritesItBack) {
    createDefault();
    const auto income = accounting::readStatementTemplate(path(), StatementKind::Income);
    StatementSide left = income.left;
    for (std::string& r : left.rowTexts) r = "";  // empty cells save as "0"
    const auto r = accounting::writeStatementTemplate(path(), StatementKind::Income, left, {});
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(r.message(), accounting::kSaveDone);
    EXPECT_EQ(bytes(), accounting::defaultStatementTemplate());
}

TEST_F(StatementTemplateTest, ASaveWritesOnlyItsStatementsKeysInOrder) {
    // The right lists are shorter than the left ones. The save fills them up to three rows with
    // "0", so the single name 丁 is written as "丁，0，0" and the missing row texts as "0，0，0".
    StatementSide left{{"甲", "", "丙"}, {"1", "", ""}, {"$+现金y", "", "%+01甲"}};
    StatementSide right{{"丁"}, {}, {"$+银行存款j"}};
    ASSERT_TRUE(accounting::writeStatementTemplate(path(), StatementKind::CashFlow, left, right).ok);
    // Names and row texts are joined with "，" but formulas with "。", since a formula uses "，"
    // between its own terms.
    EXPECT_EQ(bytes(), "[xjllb]\r\n左项目字段=甲，0，丙\r\n左项目行次=1，0，0\r\n左项目科目=$+现金y。0。%+01甲\r\n"
                       "右项目字段=丁，0，0\r\n右项目行次=0，0，0\r\n右项目科目=$+银行存款j。0。0\r\n");
    // A grid without rows writes empty keys, which read back as no entries.
    ASSERT_TRUE(accounting::writeStatementTemplate(path(), StatementKind::Income, {}, {}).ok);
    EXPECT_EQ(rt::IniFile::read(path(), "lrb", "左项目字段", "x"), "");
    // A key that is there but empty means no rows; it does not bring back the 16 built-in rows
    // that a missing file gives.
    EXPECT_EQ(accounting::readStatementTemplate(path(), StatementKind::Income).rowCount, 0);
    // The empty name saved in row 2 comes back as "0", and the later save of the income statement
    // has left this section alone.
    EXPECT_EQ(accounting::readStatementTemplate(path(), StatementKind::CashFlow).left.names[1], "0");
}

TEST_F(StatementTemplateTest, EntriesThatWouldBreakTheListsAreRefusedNamingSideAndRow) {
    createDefault();
    const std::string before = bytes();
    const auto stored = accounting::readStatementTemplate(path(), StatementKind::BalanceSheet);
    struct Case {
        bool right;
        int row;  // from 1
        int list;  // 0 names, 1 row texts, 2 formulas
        const char* text;
        const char* refusal;
    };
    // The first three texts hold the separator of their own list; "甲，乙" would read back as two
    // names and push the later rows down by one. The last two break the grammar of a single term,
    // which the message quotes with its place in the formula.
    const Case cases[] = {
        {false, 7, 0, "甲，乙", "左第7行：项目名称含有“，”"},
        {true, 3, 1, "1，2", "右第3行：行次含有“，”"},
        {false, 2, 2, "$+现金y。$+银行存款y", "左第2行：计算公式含有“。”"},
        {true, 5, 2, "$+现金x", "右第5行：计算公式第1项“+现金x”：金额字母必须是j、d或y"},
        {false, 9, 2, "%+7应收账款", "左第9行：计算公式第1项“+7应收账款”：行号必须是01到99的两位数字"},
    };
    for (const Case& c : cases) {
        StatementSide left = stored.left, right = stored.right;
        StatementSide& side = c.right ? right : left;
        std::vector<std::string>* lists[] = {&side.names, &side.rowTexts, &side.formulas};
        (*lists[c.list])[c.row - 1] = c.text;
        const auto r = accounting::writeStatementTemplate(path(), StatementKind::BalanceSheet, left, right);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.message(), c.refusal);
        EXPECT_EQ(bytes(), before);
    }
}

TEST_F(StatementTemplateTest, AStoredFormulaOutsideTheGrammarMayStayWhereverItMoves) {
    createDefault();
    // Item 12 as a file written before it had an amount letter holds it.
    auto old = accounting::readStatementTemplate(path(), StatementKind::Income).left.formulas;
    old[11] = "$+营业外支出";
    // Written through IniFile, because writeStatementTemplate would refuse a new formula without
    // an amount letter.
    ASSERT_TRUE(rt::IniFile::write(path(), "lrb", "左项目科目", accounting::joinStatementList(old, "。")));
    auto income = accounting::readStatementTemplate(path(), StatementKind::Income);
    ASSERT_EQ(income.left.formulas[11], "$+营业外支出");
    // A row inserted above item 12 moves "$+营业外支出" down: it is still the stored text.
    income.left.names.insert(income.left.names.begin() + 11, "");
    income.left.rowTexts.insert(income.left.rowTexts.begin() + 11, "");
    income.left.formulas.insert(income.left.formulas.begin() + 11, "");
    // The exemption goes by text, not by row: index 12 held a different formula in the file, yet
    // the save accepts the old text there.
    const auto r = accounting::writeStatementTemplate(path(), StatementKind::Income, income.left, {});
    ASSERT_TRUE(r.ok) << r.message();
    EXPECT_EQ(accounting::readStatementTemplate(path(), StatementKind::Income).left.formulas[12], "$+营业外支出");
}

TEST_F(StatementTemplateTest, AReadOnlyFileGivesSaveFailedAndStaysAsItWas) {
    createDefault();
    const std::string before = bytes();
    ASSERT_EQ(::chmod(rt::nativePath(path()).c_str(), 0444), 0);
    const auto income = accounting::readStatementTemplate(path(), StatementKind::Income);
    StatementSide left = income.left;
    // The changed name makes the new text differ from the file, so a write that went through would
    // show in the final comparison.
    left.names[0] = "收入";
    const auto r = accounting::writeStatementTemplate(path(), StatementKind::Income, left, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message(), accounting::kSaveFailed);
    ::chmod(rt::nativePath(path()).c_str(), 0644);
    EXPECT_EQ(bytes(), before);
}

TEST(StatementRenames, OnlyTermsNamingTheOldNameByteForByteChange) {
    using accounting::renameInFormula;
    struct Case {
        const char* formula;
        const char* account;
        const char* detail;  // "" renames the account
        const char* newName;
        const char* expected;
    };
    // A term matches when its whole account equals the old name. Spaces around an account without
    // a detail are allowed and kept, but a space before "/" or after a detail prevents the match.
    // Renaming an account also changes its terms with a detail; renaming a detail needs both names
    // to match. "%" formulas refer to rows and stay as they are, as does a term with two slashes.
    // The amount letter is not checked: "$+预付账款x" becomes "$+新x".
    const Case cases[] = {
        {"$+预付账款y", "预付账款", "", "预付款项", "$+预付款项y"},
        {"$+现金y，+预付账款y，-预付账款/甲j", "预付账款", "", "预付款项", "$+现金y，+预付款项y，-预付款项/甲j"},
        {"$+ 预付账款 y", "预付账款", "", "新", "$+ 新 y"},
        {"$+预付账款x", "预付账款", "", "新", "$+新x"},
        {"$+预付账款 /甲y", "预付账款", "", "新", "$+预付账款 /甲y"},
        {"$+预付账款款y", "预付账款", "", "新", "$+预付账款款y"},
        {"%+07预付账款", "预付账款", "", "新", "%+07预付账款"},
        {"$+其他应付款/代收运费y，+其他应付款y", "其他应付款", "代收运费", "运费", "$+其他应付款/运费y，+其他应付款y"},
        {"$+其他应付款/代收运费y", "应付账款", "代收运费", "运费", "$+其他应付款/代收运费y"},
        {"$+其他应付款/代收运费 y", "其他应付款", "代收运费", "运费", "$+其他应付款/代收运费 y"},
        {"$+a/b/cy", "a", "", "z", "$+a/b/cy"},
        {"0", "a", "", "z", "0"},
        {"$", "a", "", "z", "$"},
    };
    for (const Case& c : cases) EXPECT_EQ(renameInFormula(c.formula, c.account, c.detail, c.newName), c.expected) << c.formula;
}

TEST_F(StatementTemplateTest, RenamedFormulaKeysCoverEveryStoredSideAndNothingElse) {
    createDefault();
    ASSERT_TRUE(rt::IniFile::write(path(), "xjllb", "右项目科目", "$+现金y。0"));
    auto keys = accounting::renamedFormulaKeys(path(), "现金", "", "库存现金");
    // Only keys whose text changes are listed: lrb and lrfpb hold formulas too, but none with a
    // term for the account 现金.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].section, "zcfzb");
    EXPECT_EQ(keys[0].key, "左项目科目");
    EXPECT_EQ(keys[1].section, "xjllb");
    EXPECT_EQ(keys[1].value, "$+库存现金y。0");
    EXPECT_TRUE(accounting::renamedFormulaKeys(path(), "没有的科目", "", "新").empty());
}

}  // namespace
