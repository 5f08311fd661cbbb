// Fuzz entry of the statement formula parser, in libFuzzer form. Built with -fsanitize=fuzzer it
// is a fuzzer of its own (cmake -DSHOPDESK_FUZZ=ON with clang); the test suite runs the same entry
// over the seed corpus and a bounded stream of random input (statement_formula_fuzz_replay).
//
// Beyond not crashing, every input must keep the parser's promises: a sound formula composes back
// to its own text, the terms are the pieces between "，", and a rename leaves any text without an
// account term as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "accounting/statements/core/statement_formula.h"
#include "accounting/statements/core/statement_template.h"

namespace {

void require(bool ok, const char* what, const std::string& input) {
    if (ok) return;
    std::fprintf(stderr, "statement formula fuzz: %s for input of %zu bytes\n", what, input.size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const accounting::ParsedFormula f = accounting::parseStatementFormula(text);
    (void)f.errorText();
    for (const auto& e : f.errors) (void)e.message();

    if (f.form == accounting::FormulaForm::Account || f.form == accounting::FormulaForm::Row) {
        const size_t terms = f.form == accounting::FormulaForm::Account ? f.accountTerms.size() : f.rowTerms.size();
        const size_t pieces = accounting::splitStatementList(text.substr(1), accounting::kItemSeparator).size();
        require(terms == pieces, "term count differs from the pieces between separators", text);
    }
    if (f.ok()) {
        require(accounting::composeFormula(f) == text, "a sound formula does not compose back to itself", text);
        for (const auto& t : f.accountTerms) require(t.counts(), "a sound account term has no value", text);
        for (const auto& t : f.rowTerms)
            require(t.position >= 1 && t.position <= accounting::kMaxFormulaRow, "a sound row term is out of range", text);
    }

    const std::string renamed = accounting::renameInFormula(text, "现金", "", "库存现金");
    if (f.form != accounting::FormulaForm::Account) require(renamed == text, "a rename changed a text without terms", text);
    const std::string back = accounting::renameInFormula(renamed, "库存现金", "", "现金");
    if (text.find("库存现金") == std::string::npos && f.ok())
        require(back == text, "renaming there and back changed a sound formula", text);
    (void)accounting::renameInFormula(text, "应收账款", "甲", "乙");
    return 0;
}
