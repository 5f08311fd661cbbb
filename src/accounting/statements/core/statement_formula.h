#pragma once
// The formula language of the statement items. A formula is "0" or empty (no value of its own),
// an account formula ("$" and terms such as "+现金y" or "+应收账款/客户甲y" joined by "，") or a
// row formula ("%" and terms such as "+07应收账款" joined by "，").
//
// The parser is written for this language alone. It reads any text the way the computation
// reads it, term by term, so a stored formula that breaks the grammar still evaluates as it
// always did, and it reports every term that breaks the grammar with what is wrong, so the
// editors can refuse a formula before it is saved. The composers build terms the parser reads
// back unchanged.

#include <string>
#include <string_view>
#include <vector>

namespace accounting {

// The separators of the template lists: "，" joins names, row texts and terms, "。" joins formulas.
inline constexpr const char* kItemSeparator = "，";
inline constexpr const char* kFormulaSeparator = "。";
inline constexpr const char* kDetailSeparator = "/";
inline constexpr const char* kAccountFormulaPrefix = "$";
inline constexpr const char* kRowFormulaPrefix = "%";
inline constexpr const char* kNoFormula = "0";

// Row formulas name positions by two digits, so a statement side has at most this many rows
// that row formulas can reach.
inline constexpr int kMaxFormulaRow = 99;
inline constexpr const char* kRowOutOfRange = "表格行数超出范围";

enum class FormulaForm { None, Account, Row, Other };

// One term of an account formula as the computation reads it: the first character is the sign,
// the last the amount letter. parts counts the pieces between "/": a term of three or more
// pieces has no value.
struct AccountTerm {
    std::string text;
    std::string sign;     // "+" adds, "-" subtracts, anything else adds nothing
    std::string account;  // 总账科目
    std::string detail;   // 明细科目, with hasDetail
    bool hasDetail = false;
    std::string letter;   // "j" debit, "d" credit, "y" balance; anything else gives no value
    int parts = 1;

    // True when the term has a value: a sign of + or -, a letter of j, d or y and at most one "/".
    bool counts() const;
    // +1, -1, or 0 for any other sign.
    int signFactor() const;
};

// One term of a row formula: sign, the position (the second and third characters read as a
// number; 0 when they are no number) and the item name that follows, which decides nothing.
struct RowTerm {
    std::string text;
    std::string sign;
    int position = 0;
    std::string itemName;

    int signFactor() const;
};

// A term outside the grammar: its number in the formula (1 for the first term; 0 when the
// fault is not in a term, such as an unknown first character) and what is wrong.
struct FormulaTermError {
    int term = 0;
    std::string termText;
    std::string problem;

    // "第2项“+现金x”：金额字母必须是j、d或y", or the problem alone for term 0.
    std::string message() const;
};

struct ParsedFormula {
    std::string text;  // the text parsed
    FormulaForm form = FormulaForm::None;
    std::vector<AccountTerm> accountTerms;  // form Account
    std::vector<RowTerm> rowTerms;          // form Row
    std::vector<FormulaTermError> errors;   // empty when the text follows the grammar

    bool ok() const { return errors.empty(); }
    // The first error's message, "" when the formula is sound.
    std::string errorText() const;
};

// Reads any text. Never fails: a text outside the grammar gives the terms the computation reads
// from it together with its errors.
ParsedFormula parseStatementFormula(std::string_view text);

// Splits at a separator, keeping empty entries; an empty text gives no entries.
std::vector<std::string> splitStatementList(std::string_view text, std::string_view separator);
std::string joinStatementList(const std::vector<std::string>& entries, std::string_view separator);

// True when the name holds a character that would break a formula term: "/", "，" or "。".
bool holdsFormulaSeparator(std::string_view name);
// True when an account or detail name can stand in a term: not empty, none of "/", "，", "。"
// and no space at either end.
bool fitsFormulaTerm(std::string_view name);

// "+银行存款j", "+其他应付款/代收运费y". sign is "+" or "-", letter "j", "d" or "y"; detail may be
// empty. Composes whatever it is given; parseStatementFormula tells whether the result is sound.
std::string composeAccountTerm(std::string_view sign, std::string_view account, std::string_view detail,
                               std::string_view letter);
// "+09应收账款净额". Empty (and *refusal set to kRowOutOfRange) for a position outside 1..99.
std::string composeRowTerm(std::string_view sign, int position, std::string_view itemName,
                           std::string* refusal = nullptr);
// The prefix followed by the terms joined by "，"; "" for no terms.
std::string composeFormula(FormulaForm form, const std::vector<std::string>& terms);
// The text of a parsed formula put back together from its terms: equals the text it was parsed
// from whenever the parse is sound.
std::string composeFormula(const ParsedFormula& formula);

}  // namespace accounting
