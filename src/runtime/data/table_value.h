#pragma once
// One field value of a table record, the comparisons conditions use, and the sort key of
// the table collation.

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "runtime/data/date_time.h"

namespace rt {

// Kind codes are stored in table files and shown by the structure windows, so they never change.
enum class FieldKind : int {
    Logical = 1,
    Int32 = 3,
    Double = 6,
    Single = 7,
    DateTime = 8,
    Text = 10,
    ByteSet = 11,
    Memo = 12,
};

// A field kind code as stored (1, 3, 6, 7, 8, 10, 11, 12); false for any other number.
bool isFieldKind(int code);

// Raw bytes of a byte-set field, kept apart from text so a Value knows which it holds.
struct Bytes {
    std::string data;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

// Holds one of: nothing, text, double, float, int, bool, date-time or bytes. Every reader
// converts, so a caller can read a number field as text or a text field as a number.
class Value {
public:
    enum class Type { Empty, Text, Number, Single, Integer, Logical, Date, Bytes };

    Value() = default;
    Value(const char* text) : v_(std::string(text ? text : "")) {}
    Value(std::string text) : v_(std::move(text)) {}
    Value(std::string_view text) : v_(std::string(text)) {}
    Value(double x) : v_(x) {}
    Value(float x) : v_(x) {}
    Value(int x) : v_(x) {}
    // Counts and sizes of other integer types; a number beyond int range is kept as a double.
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int> &&
                 !std::is_same_v<I, char>)
    Value(I x) {
        if (std::in_range<int>(x))
            v_ = static_cast<int>(x);
        else
            v_ = static_cast<double>(x);
    }
    Value(bool x) : v_(x) {}
    Value(DateTime d) : v_(d) {}
    Value(Bytes b) : v_(std::move(b)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    // Nothing, "", a null date or no bytes. A stored 0 or false is a value, not empty.
    bool isEmpty() const;

    // Numbers give their plain number text, logicals "真"/"假", dates "2024年4月5日[ H:MM:SS]",
    // bytes their raw content.
    std::string text() const;
    // Text goes through textToNumber (a text that is not wholly a number reads 0).
    double number() const;
    int integer() const;   // number() cut toward zero
    bool logical() const;  // true, "真", "1" or a non-zero number
    DateTime date() const; // a date, or a text that parses as one; otherwise null
    std::string bytes() const;
    // The held text or bytes without a copy; nullptr for the other types.
    const std::string* rawText() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, std::string, double, float, int, bool, DateTime, Bytes> v_;
};

// Condition helpers. Text compares byte for byte with no case or width folding; a byte prefix of
// whole characters is the same in GBK and UTF-8, so prefixes are taken on UTF-8.
bool textEq(std::string_view a, std::string_view b);
bool bytePrefix(std::string_view text, std::string_view prefix);
// The calendar day of d lies in [from, to]; a null bound is open.
bool dayInRange(const DateTime& d, const DateTime& from, const DateTime& to);

// Hashes a text by its bytes, so that a map or set of std::string keys with std::equal_to<> looks
// a std::string_view up without making a string of it.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Sort key of the table collation: texts order by their GBK bytes, characters GBK lacks come
// after every GBK one in code-point order. Compare keys with plain byte comparison.
std::string gbkSortKey(std::string_view utf8);

}  // namespace rt
