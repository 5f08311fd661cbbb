/*
 * Turns formula text into sign, name and letter terms and puts such terms back into text.
 * parseStatementFormula picks the form by the first character, splits the rest at "，" and hands
 * each piece to the account or row reader, which fills a term and appends what is wrong to the
 * same ParsedFormula, so a faulty text still yields terms. The composers go the other way and
 * check nothing but the row position. Signs and letters are cut by UTF-8 character, not by byte,
 * so a wide character in their place is taken whole.
 */
#include "accounting/statements/core/statement_formula.h"

#include <cmath>

#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace accounting {

namespace {

// UTF-8 continuation bytes have the top bits 10, so 80 to BF match and neither ASCII nor lead
// bytes do.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the character at i. Text that is not UTF-8 counts one byte per character, so any
// bytes read the same way every time.
size_t charLengthAt(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    // C0, C1 and F5 upward cannot start valid UTF-8, so they match no range and count as one byte.
    // The separator "，" is EF BC 8C: its lead byte gives n = 3.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    // A character cut off by the end of the text counts as one byte. This test must come before
    // the loop, which reads s[i + k] without a bound of its own.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if (!isContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
    return n;
}

// Bytes of the last character of a non-empty text.
size_t lastCharLength(std::string_view s) {
    // The text must not be empty, or size() - 1 would wrap around. The walk back stops after four
    // bytes, the longest a UTF-8 character can be.
    size_t p = s.size() - 1;
    while (p > 0 && s.size() - p < 4 && isContinuation(static_cast<unsigned char>(s[p]))) --p;
    // The bytes walked over must form exactly one character. For an "a" followed by a stray
    // continuation byte the walk reaches "a", whose length 1 is not 2, so the stray byte alone is
    // the last character.
    return charLengthAt(s, p) == s.size() - p ? s.size() - p : 1;
}

std::string_view firstChar(std::string_view s) { return s.empty() ? s : s.substr(0, charLengthAt(s, 0)); }
std::string_view lastChar(std::string_view s) { return s.empty() ? s : s.substr(s.size() - lastCharLength(s)); }

bool hasEdgeSpace(std::string_view s) { return !s.empty() && (s.front() == ' ' || s.back() == ' '); }
bool holds(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool isSign(std::string_view s) { return s == "+" || s == "-"; }
int factorOf(const std::string& sign) { return sign == "+" ? 1 : sign == "-" ? -1 : 0; }

void addError(ParsedFormula& f, int term, std::string_view text, std::string problem) {
    f.errors.push_back({term, std::string(text), std::move(problem)});
}

// What is wrong with a name inside a term, or "" when nothing is.
std::string nameProblem(std::string_view name, const char* what) {
    // The first problem found wins. "/" and "，" need no test here, because the splits before this
    // call have already removed them from the name.
    if (name.empty()) return std::string("缺少") + what;
    if (holds(name, kFormulaSeparator)) return std::string(what) + "含有“。”";
    if (hasEdgeSpace(name)) return std::string(what) + "首尾不能有空格";
    return {};
}

// An empty term ("$+现金y，") is an error of its own and has nothing more to read.
bool isEmptyTerm(std::string_view text, int number, ParsedFormula& f) {
    if (!text.empty()) return false;
    addError(f, number, text, "空项");
    return true;
}

// Fills the term as far as the text allows and reports each fault separately, so one term can add
// several errors to f. The caller appends the returned term whether or not it is sound.
AccountTerm readAccountTerm(std::string_view text, int number, ParsedFormula& f) {
    AccountTerm t;
    t.text = std::string(text);
    if (isEmptyTerm(text, number, f)) return t;
    // Sign and letter come from the whole text and not from the pieces, so they are known even for
    // a term with too many "/".
    const std::string_view sign = firstChar(text);
    const std::string_view letter = lastChar(text);
    t.sign = std::string(sign);
    t.letter = std::string(letter);
    const auto pieces = splitStatementList(text, kDetailSeparator);
    t.parts = static_cast<int>(pieces.size());
    std::string_view rawAccount;
    std::string_view rawDetail;
    if (t.parts == 1) {
        // In a term of one character the sign and the letter are the same character. Without this
        // test the unsigned subtraction would wrap; with it the name stays empty and is reported
        // as missing.
        if (text.size() >= sign.size() + letter.size())
            rawAccount = text.substr(sign.size(), text.size() - sign.size() - letter.size());
        // The trimmed name is stored while the raw one is checked below, so "+ 现金y" still gets its
        // error about spaces.
        t.account = common::trimSpaces(rawAccount);
    } else if (t.parts == 2) {
        const std::string_view first = std::string_view(pieces[0]);
        const std::string_view second = std::string_view(pieces[1]);
        // Each piece loses one character at its outer end: "+应收账款/客户甲y" gives 应收账款 and 客户甲. Unlike
        // the case without "/", spaces are kept in both names.
        if (!first.empty()) rawAccount = first.substr(firstChar(first).size());
        if (!second.empty()) rawDetail = second.substr(0, second.size() - lastChar(second).size());
        t.hasDetail = true;
        t.account = std::string(rawAccount);
        t.detail = std::string(rawDetail);
    }

    if (t.parts > 2) addError(f, number, text, "含有多个“/”");
    if (!isSign(sign)) addError(f, number, text, "符号必须是+或-");
    if (t.parts <= 2) {
        if (std::string p = nameProblem(rawAccount, "科目名称"); !p.empty()) addError(f, number, text, p);
        if (t.hasDetail)
            if (std::string p = nameProblem(rawDetail, "明细科目名称"); !p.empty()) addError(f, number, text, p);
    }
    if (letter != "j" && letter != "d" && letter != "y") addError(f, number, text, "金额字母必须是j、d或y");
    return t;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Cuts by position alone: one character of sign, up to two of row number, the rest is the item
// name. "+07应收账款" gives "+", 7 and 应收账款.
RowTerm readRowTerm(std::string_view text, int number, ParsedFormula& f) {
    RowTerm t;
    t.text = std::string(text);
    if (isEmptyTerm(text, number, f)) return t;
    const std::string_view sign = firstChar(text);
    t.sign = std::string(sign);
    size_t at = sign.size();
    const size_t digitsStart = at;
    // Steps over at most two characters of any width and stops at the end of a short text, so the
    // later substr never starts past the end.
    for (int k = 0; k < 2 && at < text.size(); ++k) at += charLengthAt(text, at);
    const std::string_view digits = text.substr(digitsStart, at - digitsStart);
    // The computation reads the two characters as a number, whatever they are.
    const double value = rt::textToNumber(digits);
    // Converting a double that does not fit an int is undefined, hence the bound. A NaN fails the
    // comparison as well and gives 0.
    t.position = std::fabs(value) < 1e9 ? static_cast<int>(std::trunc(value)) : 0;
    t.itemName = std::string(text.substr(at));

    if (!isSign(sign)) addError(f, number, text, "符号必须是+或-");
    // The size is in bytes, so two wide characters fail here whatever number was read from them.
    // "00" passes this test and is refused by the range of the position.
    const bool twoDigits = digits.size() == 2 && isDigit(digits[0]) && isDigit(digits[1]);
    if (!twoDigits || t.position < 1 || t.position > kMaxFormulaRow)
        addError(f, number, text, "行号必须是01到99的两位数字");
    if (holds(t.itemName, kFormulaSeparator)) addError(f, number, text, "项目名称含有“。”");
    return t;
}

}  // namespace

bool AccountTerm::counts() const {
    return factorOf(sign) != 0 && parts <= 2 && (letter == "j" || letter == "d" || letter == "y");
}
int AccountTerm::signFactor() const { return factorOf(sign); }
int RowTerm::signFactor() const { return factorOf(sign); }

std::string FormulaTermError::message() const {
    if (term <= 0) return problem;
    return "第" + std::to_string(term) + "项“" + termText + "”：" + problem;
}

std::string ParsedFormula::errorText() const { return errors.empty() ? std::string() : errors.front().message(); }

// The separator must not be empty, since find would then match at start without moving on. "a，，b"
// gives three entries with an empty one in the middle, and a separator at the end gives a last
// empty entry.
std::vector<std::string> splitStatementList(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// Undoes splitStatementList with one exception: a list holding a single empty entry joins to "",
// which splits back to no entries.
std::string joinStatementList(const std::vector<std::string>& entries, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += separator;
        out += entries[i];
    }
    return out;
}

ParsedFormula parseStatementFormula(std::string_view text) {
    ParsedFormula f;
    f.text = std::string(text);
    // Both texts leave the form at None with no terms and no errors, so ok() is true for them.
    if (text.empty() || text == kNoFormula) return f;
    const std::string_view prefix = firstChar(text);
    const std::string_view rest = text.substr(prefix.size());
    if (prefix == kAccountFormulaPrefix) {
        f.form = FormulaForm::Account;
    } else if (prefix == kRowFormulaPrefix) {
        f.form = FormulaForm::Row;
    } else {
        f.form = FormulaForm::Other;
        addError(f, 0, text, "公式必须以“$”或“%”开头，或者是“0”");
        return f;
    }
    // Splitting an empty rest gives no terms, so without this branch a lone "$" or "%" would pass
    // as sound.
    if (rest.empty()) {
        addError(f, 0, text, std::string("“") + std::string(prefix) + "”后面没有计算项");
        return f;
    }
    const auto terms = splitStatementList(rest, kItemSeparator);
    for (size_t i = 0; i < terms.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (f.form == FormulaForm::Account) f.accountTerms.push_back(readAccountTerm(terms[i], number, f));
        else f.rowTerms.push_back(readRowTerm(terms[i], number, f));
    }
    return f;
}

bool holdsFormulaSeparator(std::string_view name) {
    return holds(name, kDetailSeparator) || holds(name, kItemSeparator) || holds(name, kFormulaSeparator);
}

// Asks the same as nameProblem and adds "/" and "，", which the parser would split at. It is the
// test to make before a name goes into composeAccountTerm.
bool fitsFormulaTerm(std::string_view name) {
    return !name.empty() && !holdsFormulaSeparator(name) && !hasEdgeSpace(name);
}

std::string composeAccountTerm(std::string_view sign, std::string_view account, std::string_view detail,
                               std::string_view letter) {
    std::string out(sign);
    out += account;
    // No detail means no "/" either, so a parsed "+现金/y", whose detail is empty, is composed as
    // "+现金y".
    if (!detail.empty()) {
        out += kDetailSeparator;
        out += detail;
    }
    out += letter;
    return out;
}

std::string composeRowTerm(std::string_view sign, int position, std::string_view itemName, std::string* refusal) {
    if (position < 1 || position > kMaxFormulaRow) {
        if (refusal) *refusal = kRowOutOfRange;
        return {};
    }
    std::string out(sign);
    // The range check above keeps both results to one digit: 7 gives '0' and '7', 42 gives '4' and
    // '2'.
    out += static_cast<char>('0' + position / 10);
    out += static_cast<char>('0' + position % 10);
    out += itemName;
    return out;
}

std::string composeFormula(FormulaForm form, const std::vector<std::string>& terms) {
    if (terms.empty()) return {};
    // Any form other than Row gets the "$" prefix, so callers are expected to pass Account or Row.
    const char* prefix = form == FormulaForm::Row ? kRowFormulaPrefix : kAccountFormulaPrefix;
    return prefix + joinStatementList(terms, kItemSeparator);
}

std::string composeFormula(const ParsedFormula& formula) {
    std::vector<std::string> terms;
    if (formula.form == FormulaForm::Account) {
        for (const AccountTerm& t : formula.accountTerms)
            terms.push_back(composeAccountTerm(t.sign, t.account, t.hasDetail ? t.detail : "", t.letter));
        return composeFormula(FormulaForm::Account, terms);
    }
    if (formula.form == FormulaForm::Row) {
        for (const RowTerm& t : formula.rowTerms) {
            std::string term = composeRowTerm(t.sign, t.position, t.itemName);
            // A faulty term with a position outside 1 to 99 cannot be composed and keeps its
            // original text instead of vanishing.
            terms.push_back(term.empty() ? t.text : term);
        }
        return composeFormula(FormulaForm::Row, terms);
    }
    // Forms None and Other have no terms to rebuild from, so their text is handed back as it was
    // parsed.
    return formula.text;
}

}  // namespace accounting
