#pragma once
// Bill numbers: type code, yymmdd of the bill date, a lower-case "t" and the day's sequence
// (PF260315t12). The sequence runs per date and per bill folder, over every document type, and
// it is taken over the held and the kept bills of the date together, so that a number handed out
// while a bill is held can never be handed out again to a bill that is kept later, or the
// reverse.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/date_time.h"
#include "runtime/data/table_database.h"

namespace bills {

inline constexpr const char* kSequenceSeparator = "t";

// The sequence a number carries: the item after its first lower-case "t", read as a number and
// truncated. The upper-case T of XT, CT and RT is no separator. nullopt for a number without "t".
std::optional<long long> billNumberSequence(std::string_view number);

// One more than the highest sequence among the numbers; 1 when none carries a sequence.
long long nextSequenceAfter(const std::vector<std::string>& numbers);

// The number itself: code, the last two characters of the year text, month and day texts as
// they stand, "t" and the sequence.
std::string composeBillNumber(std::string_view typeCode, std::string_view yearText, std::string_view monthText,
                              std::string_view dayText, long long sequence);

// The numbers of the records of one calendar day (times of day ignored) in a table, in no set
// order. A table file that does not exist yet reads as empty (a year's kept-bill table is made
// with its first bill); nullopt when an existing table cannot be read.
std::optional<std::vector<std::string>> billNumbersOfDay(rt::TableSession& session, const std::string& tablePath,
                                                         const std::string& password, const rt::DateTime& day);

// The next sequence of the day over several tables (held and kept bills of one folder), as
// decimal text; nullopt when one of them cannot be read, so that no number is made blind.
std::optional<std::string> nextBillSequence(rt::TableSession& session, const std::vector<std::string>& tablePaths,
                                            const std::string& password, const rt::DateTime& day);

// True when one of the tables holds a record with that number (whatever its date). nullopt
// when one of them cannot be read.
std::optional<bool> billNumberTaken(rt::TableSession& session, const std::vector<std::string>& tablePaths,
                                    const std::string& password, const std::string& number);

// ---- Which number a bill takes -----------------------------------------------------------------
// E is the number of the current held bill ("" for none), C the number in the header cell (the
// one the operator may type). A new number is asked for only when one is needed.
using NumberSource = std::function<std::optional<std::string>()>;
using NumberTest = std::function<std::optional<bool>(const std::string&)>;

// Checkout: with automatic numbering the held number stands as long as no kept bill has it, else
// a new one is made; with hand numbering a typed number stands unless a kept bill or another held
// bill has it, and an empty cell gets a new one. nullopt: refused (or a table could not be read).
std::optional<std::string> checkoutBillNumber(bool autoNumber, const std::string& held, const std::string& typed,
                                              const NumberSource& newNumber, const NumberTest& keptHas,
                                              const NumberTest& heldHas);

// Saving the header as a held bill.
enum class HeldNumberAction {
    Keep,      // the held bill stands under its number; nothing is written
    Restore,   // the header cell goes back to the held number; the save is refused
    Append,    // a new held bill under `number`
    Renumber,  // the current held bill is renamed to `number`
    Refuse,    // the number is taken (or could not be made); nothing is written
};
struct HeldNumberPlan {
    HeldNumberAction action = HeldNumberAction::Refuse;
    std::string number;
};
// The hand-numbered form of a typed number: the type code in front unless it already begins with it.
std::string withTypeCode(const std::string& typeCode, const std::string& typed);
// taken(n): another held bill or a kept bill has n.
HeldNumberPlan planHeldBillNumber(bool autoNumber, const std::string& held, const std::string& typed,
                                  const std::string& typeCode, const NumberSource& newNumber, const NumberTest& taken);

}  // namespace bills
