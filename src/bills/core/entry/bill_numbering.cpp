/*
 * Numbers bills: it reads the sequence part out of stored numbers, finds the next one for a day,
 * builds the number text and decides which number a bill takes at checkout or when it is held. A
 * day's sequence comes from scanning the tables passed in, so there is no counter to keep in step.
 * The two decision functions touch no table themselves; they work through the callbacks they are
 * given. An empty optional means a table could not be read or a number was refused, and it is
 * passed up rather than treated as "no bills".
 */
#include "bills/core/entry/bill_numbering.h"

#include <algorithm>
#include <cmath>

#include "bills/core/tables.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace bills {

// Takes the text between the first separator and the next one, or the end. Without a separator
// there is no sequence, whereas a part that is not a number reads 0 and still counts as one.
std::optional<long long> billNumberSequence(std::string_view number) {
    const size_t t = number.find(kSequenceSeparator);
    if (t == std::string_view::npos) return std::nullopt;
    std::string_view rest = number.substr(t + 1);
    const size_t next = rest.find(kSequenceSeparator);
    if (next != std::string_view::npos) rest = rest.substr(0, next);
    return static_cast<long long>(std::trunc(rt::textToNumber(rest)));
}

// Gaps are not filled: sequences 1, 2 and 5 give 6. Numbers without a sequence are skipped, and if
// none has one the day starts at 1.
long long nextSequenceAfter(const std::vector<std::string>& numbers) {
    std::optional<long long> highest;
    for (const auto& n : numbers)
        if (auto s = billNumberSequence(n)) highest = highest ? std::max(*highest, *s) : *s;
    return highest ? *highest + 1 : 1;
}

// Month and day go in as given, so any padding is up to the caller: type "A", "2031", "04", "09"
// and 7 give "A310409", the separator, then "7".
std::string composeBillNumber(std::string_view typeCode, std::string_view yearText, std::string_view monthText,
                              std::string_view dayText, long long sequence) {
    std::string out(typeCode);
    out += yearText.size() > 2 ? yearText.substr(yearText.size() - 2) : yearText;
    out += monthText;
    out += dayText;
    out += kSequenceSeparator;
    out += std::to_string(sequence);
    return out;
}

namespace {

// Held bills and kept bill headers name their number and date fields alike.
static_assert(std::string_view(kHeldNumber) == std::string_view(kKeptNumber));
// The walk below reads both kinds of table through the held names alone, so a differing name must
// stop the build.
static_assert(std::string_view(kHeldDate) == std::string_view(kKeptDate));

// Hands f the number of every bill of the table that passes the tests, which SQLite answers
// through the table's number keys, in no set order; false when an existing table cannot be read.
// A missing table has no bills.
template <class F>
bool forEachNumberPassing(rt::TableSession& session, const std::string& path, const std::string& password,
                          const std::vector<rt::StoredTest>& tests, F f) {
    return common::walkPassingIfAny(session, path, password, tests, {kHeldNumber},
                                    [&](const rt::Row& row) { f(row.text(kHeldNumber)); }, nullptr,
                                    rt::WalkOrder::Any);
}

}  // namespace

std::optional<std::vector<std::string>> billNumbersOfDay(rt::TableSession& session, const std::string& tablePath,
                                                         const std::string& password, const rt::DateTime& day) {
    std::vector<std::string> out;
    const bool ok = forEachNumberPassing(session, tablePath, password, {rt::StoredTest::dayBetween(kHeldDate, day, day)},
                                         [&](std::string number) { out.push_back(std::move(number)); });
    if (!ok) return std::nullopt;
    return out;
}

// One sequence runs across all the tables and bill types of the day. A single unreadable table
// ends the search, since its numbers might hold the highest sequence.
std::optional<std::string> nextBillSequence(rt::TableSession& session, const std::vector<std::string>& tablePaths,
                                            const std::string& password, const rt::DateTime& day) {
    std::vector<std::string> numbers;
    for (const auto& path : tablePaths) {
        auto some = billNumbersOfDay(session, path, password, day);
        if (!some) return std::nullopt;
        numbers.insert(numbers.end(), some->begin(), some->end());
    }
    return std::to_string(nextSequenceAfter(numbers));
}

std::optional<bool> billNumberTaken(rt::TableSession& session, const std::vector<std::string>& tablePaths,
                                    const std::string& password, const std::string& number) {
    bool taken = false;
    for (const auto& path : tablePaths) {
        const bool ok = forEachNumberPassing(session, path, password, {rt::StoredTest::textIs(kHeldNumber, number)},
                                             [&](const std::string&) { taken = true; });
        if (!ok) return std::nullopt;
        // One hit settles the answer, so a later table that cannot be read no longer matters.
        if (taken) break;
    }
    return taken;
}

std::optional<std::string> checkoutBillNumber(bool autoNumber, const std::string& held, const std::string& typed,
                                              const NumberSource& newNumber, const NumberTest& keptHas,
                                              const NumberTest& heldHas) {
    if (autoNumber) {
        if (!held.empty()) {
            const auto kept = keptHas(held);
            if (!kept) return std::nullopt;
            // The held number stays with the bill unless a kept bill already has it; then a new
            // one is drawn.
            if (!*kept) return held;
        }
        return newNumber();
    }
    if (typed.empty()) return newNumber();
    const auto kept = keptHas(typed);
    if (!kept || *kept) return std::nullopt;
    // An unchanged number is the held bill's own, so looking it up among the held bills would find
    // the bill itself and refuse it.
    if (typed != held) {
        const auto other = heldHas(typed);
        if (!other || *other) return std::nullopt;
    }
    return typed;
}

std::string withTypeCode(const std::string& typeCode, const std::string& typed) {
    return typed.starts_with(typeCode) ? typed : typeCode + typed;
}

HeldNumberPlan planHeldBillNumber(bool autoNumber, const std::string& held, const std::string& typed,
                                  const std::string& typeCode, const NumberSource& newNumber, const NumberTest& taken) {
    using A = HeldNumberAction;
    const auto fresh = [&]() -> HeldNumberPlan {
        auto n = newNumber();
        return n ? HeldNumberPlan{A::Append, *n} : HeldNumberPlan{A::Refuse, {}};
    };
    // Compared before the type code is added, so a held number that starts with another code still
    // counts as unchanged.
    if (!held.empty() && typed == held) return {A::Keep, held};
    if (autoNumber) return held.empty() ? fresh() : HeldNumberPlan{A::Restore, held};
    // An emptied cell keeps the held bill's number rather than starting a second held bill.
    if (typed.empty()) return held.empty() ? fresh() : HeldNumberPlan{A::Keep, held};
    const std::string number = withTypeCode(typeCode, typed);
    if (number == held) return {A::Keep, held};
    const auto t = taken(number);
    if (!t || *t) return {A::Refuse, number};
    // With no held bill the number starts a new entry; otherwise the existing one is renumbered.
    return {held.empty() ? A::Append : A::Renumber, number};
}

}  // namespace bills
