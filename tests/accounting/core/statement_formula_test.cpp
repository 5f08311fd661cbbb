// The formula language of the statement items: what the parser reads from sound and broken
// formulas, the errors it names, and the composers whose terms read back as composed.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "accounting/statements/core/statement_formula.h"
#include "support/test_seed.h"

namespace {

using accounting::composeAccountTerm;
using accounting::composeFormula;
using accounting::composeRowTerm;
using accounting::FormulaForm;
using accounting::parseStatementFormula;

// ASSERT lines guard the parse result and the term counts because the code below them indexes the
// vectors; a wrong count must end the test before a subscript goes out of range.
TEST(StatementFormula, SoundFormulasGiveTheirTerms) {
    const auto none = parseStatementFormula("0");
    EXPECT_EQ(none.form, FormulaForm::None);
    EXPECT_TRUE(none.ok());
    EXPECT_EQ(parseStatementFormula("").form, FormulaForm::None);

    // The full-width ， separates terms. Within a term the sign comes first, the last character is
    // the amount letter, and a / splits account from detail: "+应收账款/客户甲d" gives 应收账款, 客户甲 and d.
    const auto cash = parseStatementFormula("$+现金y，-银行存款j，+应收账款/客户甲d");
    ASSERT_TRUE(cash.ok()) << cash.errorText();
    ASSERT_EQ(cash.form, FormulaForm::Account);
    ASSERT_EQ(cash.accountTerms.size(), 3u);
    EXPECT_EQ(cash.accountTerms[0].account, "现金");
    EXPECT_EQ(cash.accountTerms[0].letter, "y");
    EXPECT_EQ(cash.accountTerms[0].signFactor(), 1);
    EXPECT_EQ(cash.accountTerms[1].account, "银行存款");
    EXPECT_EQ(cash.accountTerms[1].signFactor(), -1);
    EXPECT_TRUE(cash.accountTerms[2].hasDetail);
    EXPECT_EQ(cash.accountTerms[2].account, "应收账款");
    EXPECT_EQ(cash.accountTerms[2].detail, "客户甲");
    EXPECT_EQ(cash.accountTerms[2].letter, "d");
    for (const auto& t : cash.accountTerms) EXPECT_TRUE(t.counts()) << t.text;

    // Item names keep their spaces and may hold ASCII commas; the two digits decide the row.
    const auto rows = parseStatementFormula("%+07应收账款，-02    减：主营业务成本，+03其他转入,二");
    ASSERT_TRUE(rows.ok()) << rows.errorText();
    ASSERT_EQ(rows.rowTerms.size(), 3u);
    // "+07" reads as position 7. The name starts right after the two digits, so the four spaces
    // following "-02" belong to the second name.
    EXPECT_EQ(rows.rowTerms[0].position, 7);
    EXPECT_EQ(rows.rowTerms[0].itemName, "应收账款");
    EXPECT_EQ(rows.rowTerms[1].signFactor(), -1);
    EXPECT_EQ(rows.rowTerms[1].itemName, "    减：主营业务成本");
    // The ASCII comma is no separator, which is why the count above is three and not four.
    EXPECT_EQ(rows.rowTerms[2].itemName, "其他转入,二");
    // 99 is the highest row, and a row term is sound without an item name.
    EXPECT_TRUE(parseStatementFormula("%+99").ok());
}

TEST(StatementFormula, EachTermOutsideTheGrammarIsNamedWithWhatIsWrong) {
    struct Case {
        const char* formula;
        const char* error;
    };
    // Messages number the terms from 1 and quote the faulty one whole. In "$+y" the y is taken as
    // the letter, which leaves no account name. A trailing ， opens an empty second term. 。 does
    // not split, so "+现金y。+银行存款y" stays one term whose name holds the 。.
    const Case cases[] = {
        {"$+现金x", "第1项“+现金x”：金额字母必须是j、d或y"},
        {"$+营业外支出", "第1项“+营业外支出”：金额字母必须是j、d或y"},
        {"$+现金y，*银行存款y", "第2项“*银行存款y”：符号必须是+或-"},
        {"$+ 现金y", "第1项“+ 现金y”：科目名称首尾不能有空格"},
        {"$+y", "第1项“+y”：缺少科目名称"},
        {"$+应收账款/y", "第1项“+应收账款/y”：缺少明细科目名称"},
        {"$+应收账款/客户 y", "第1项“+应收账款/客户 y”：明细科目名称首尾不能有空格"},
        {"$+a/b/cy", "第1项“+a/b/cy”：含有多个“/”"},
        {"$+现金y，", "第2项“”：空项"},
        {"$+现金y。+银行存款y", "第1项“+现金y。+银行存款y”：科目名称含有“。”"},
        {"$", "“$”后面没有计算项"},
        {"%", "“%”后面没有计算项"},
        {"%+00表头", "第1项“+00表头”：行号必须是01到99的两位数字"},
        {"%+7应收账款", "第1项“+7应收账款”：行号必须是01到99的两位数字"},
        {"%+0", "第1项“+0”：行号必须是01到99的两位数字"},
        {"%07应收账款", "第1项“07应收账款”：符号必须是+或-"},
        {"%+07应收。账款", "第1项“+07应收。账款”：项目名称含有“。”"},
        {"现金y", "公式必须以“$”或“%”开头，或者是“0”"},
        {" 0", "公式必须以“$”或“%”开头，或者是“0”"},
    };
    for (const Case& c : cases) {
        const auto f = parseStatementFormula(c.formula);
        EXPECT_FALSE(f.ok()) << c.formula;
        // The whole text is compared, so any change to the wording, the numbering or the quotes of
        // a message must be made in the table too.
        EXPECT_EQ(f.errorText(), c.error) << c.formula;
    }
}

TEST(StatementFormula, BrokenTermsReadAsTheComputationReadsThem) {
    // The stored texts of the default income statement carry no letter: they name no amount.
    const auto noLetter = parseStatementFormula("$+营业外支出");
    // A rejected formula still yields its terms; ok() judges the grammar, while counts() tells
    // whether a term contributes an amount.
    ASSERT_EQ(noLetter.accountTerms.size(), 1u);
    EXPECT_FALSE(noLetter.accountTerms[0].counts());

    // A first-level name is read with its edge spaces trimmed, so an old formula keeps its value.
    const auto spaced = parseStatementFormula("$+ 现金 y");
    ASSERT_EQ(spaced.accountTerms.size(), 1u);
    EXPECT_EQ(spaced.accountTerms[0].account, "现金");
    // The table above refuses "$+ 现金y" for its edge space, yet such a term counts: a grammar error
    // alone does not take a term out of the computation.
    EXPECT_TRUE(spaced.accountTerms[0].counts());

    const auto threeParts = parseStatementFormula("$+a/b/cy");
    EXPECT_FALSE(threeParts.accountTerms[0].counts());
    const auto badSign = parseStatementFormula("$*现金y");
    EXPECT_FALSE(badSign.accountTerms[0].counts());

    // Row numbers that are no number read as row 0, the heading.
    const auto noDigits = parseStatementFormula("%+ab名称");
    ASSERT_EQ(noDigits.rowTerms.size(), 1u);
    EXPECT_EQ(noDigits.rowTerms[0].position, 0);
    // The two characters after the sign are consumed as the row number even when they are letters,
    // so "ab" is missing from the name.
    EXPECT_EQ(noDigits.rowTerms[0].itemName, "名称");
}

TEST(StatementFormula, ComposedTermsAreWhatTheEditorsWrite) {
    // An empty detail leaves out the / as well; a bare / would be refused on reading for its
    // missing detail name.
    EXPECT_EQ(composeAccountTerm("-", "银行存款", "", "j"), "-银行存款j");
    EXPECT_EQ(composeFormula(FormulaForm::Account, {"-银行存款j"}), "$-银行存款j");
    EXPECT_EQ(composeAccountTerm("+", "其他应付款", "代收运费", "y"), "+其他应付款/代收运费y");
    // The position is padded to two digits, since the parser rejects a single one such as
    // "+7应收账款".
    EXPECT_EQ(composeRowTerm("+", 9, "应收账款净额"), "+09应收账款净额");
    EXPECT_EQ(composeFormula(FormulaForm::Row, {"+07应收账款", "-08减：坏账准备"}), "%+07应收账款，-08减：坏账准备");
    // Without terms the prefix goes too: a lone "%" is an error, whereas empty text parses as form
    // None.
    EXPECT_EQ(composeFormula(FormulaForm::Row, {}), "");
    // 0 and 100 lie just outside the range 1 to 99. A refused position gives an empty term and
    // puts the reason in the optional last argument.
    for (int bad : {0, 100, -3}) {
        std::string refusal;
        EXPECT_EQ(composeRowTerm("+", bad, "x", &refusal), "") << bad;
        EXPECT_EQ(refusal, accounting::kRowOutOfRange) << bad;
    }
}

TEST(StatementFormula, NamesThatCannotStandInATerm) {
    for (const char* bad : {"a/b", "甲，乙", "甲。乙", "", " 现金", "现金 "})
        EXPECT_FALSE(accounting::fitsFormulaTerm(bad)) << bad;
    for (const char* good : {"现金", "其他应付款", "a,b", "减：坏账准备"}) EXPECT_TRUE(accounting::fitsFormulaTerm(good)) << good;
    EXPECT_TRUE(accounting::holdsFormulaSeparator("预付/款项"));
    // This check looks for separators alone, so a leading space passes here although
    // fitsFormulaTerm refuses it.
    EXPECT_FALSE(accounting::holdsFormulaSeparator(" 预付款项"));
}

// Terms composed from random names (drawn from characters the language treats specially) parse
// back to the names they were made of, and the formula composes back to its own text.
TEST(StatementFormula, RandomComposedFormulasParseBackToThemselves) {
    const unsigned seed = testsupport::testSeed(20261215);
    SCOPED_TRACE(testsupport::seedTrace(seed));
    // mt19937 with plain remainders draws the same values on every standard library, so the traced
    // seed repeats a failing run.
    std::mt19937 rng(seed);
    // ，, 。 and / are left out on purpose: no name may hold them, and one of them here would break
    // the round trip. Multi-byte characters are whole pieces, so none is ever cut.
    const std::vector<std::string> pieces{"现金", "a", " ", "j", "y", "d", "+", "-", "%", "$", "0", "9", ",", "：", "科目"};
    auto name = [&] {
        std::string n;
        const int len = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < len; ++i) n += pieces[rng() % pieces.size()];
        return n;
    };
    // Account and detail names may not have edge spaces. A name made of spaces alone would end up
    // empty, so it becomes 名.
    auto trimmed = [](std::string n) {
        while (!n.empty() && n.front() == ' ') n.erase(0, 1);
        while (!n.empty() && n.back() == ' ') n.pop_back();
        return n.empty() ? std::string("名") : n;
    };
    const char* letters[] = {"j", "d", "y"};
    const char* signs[] = {"+", "-"};
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> terms;
        std::vector<accounting::AccountTerm> expected;
        const bool rows = rng() % 2;
        const int count = 1 + static_cast<int>(rng() % 4);
        std::vector<std::string> itemNames;
        std::vector<int> positions;
        for (int k = 0; k < count; ++k) {
            const std::string sign = signs[rng() % 2];
            if (rows) {
                const int position = 1 + static_cast<int>(rng() % 99);
                // Item names stay untrimmed because their spaces must survive. They may start with
                // digits: position 7 with the name "90" gives "+0790", which must read back as 7
                // and "90".
                const std::string item = name();
                terms.push_back(composeRowTerm(sign, position, item));
                positions.push_back(position);
                itemNames.push_back(item);
            } else {
                accounting::AccountTerm t;
                t.sign = sign;
                t.account = trimmed(name());
                t.hasDetail = rng() % 2;
                // Without a detail the field stays empty; trimmed() never returns an empty name,
                // so hasDetail and a non-empty detail always agree.
                if (t.hasDetail) t.detail = trimmed(name());
                // The name may itself end in j, d or y: 现金y with the letter d gives "现金yd", where
                // only the last character is the letter.
                t.letter = letters[rng() % 3];
                terms.push_back(composeAccountTerm(t.sign, t.account, t.detail, t.letter));
                expected.push_back(t);
            }
        }
        const std::string text = composeFormula(rows ? FormulaForm::Row : FormulaForm::Account, terms);
        const auto parsed = parseStatementFormula(text);
        ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.errorText();
        // This overload composes from the parsed terms, so a sign, space or leading zero lost in
        // parsing shows up as a different text.
        EXPECT_EQ(composeFormula(parsed), text);
        if (rows) {
            ASSERT_EQ(parsed.rowTerms.size(), positions.size()) << text;
            for (size_t k = 0; k < positions.size(); ++k) {
                EXPECT_EQ(parsed.rowTerms[k].position, positions[k]) << text;
                EXPECT_EQ(parsed.rowTerms[k].itemName, itemNames[k]) << text;
            }
        } else {
            ASSERT_EQ(parsed.accountTerms.size(), expected.size()) << text;
            for (size_t k = 0; k < expected.size(); ++k) {
                EXPECT_EQ(parsed.accountTerms[k].sign, expected[k].sign) << text;
                EXPECT_EQ(parsed.accountTerms[k].account, expected[k].account) << text;
                EXPECT_EQ(parsed.accountTerms[k].detail, expected[k].detail) << text;
                EXPECT_EQ(parsed.accountTerms[k].letter, expected[k].letter) << text;
                // Beyond matching fields, each composed term must also be one the computation
                // accepts.
                EXPECT_TRUE(parsed.accountTerms[k].counts()) << text;
            }
        }
    }
}

}  // namespace
