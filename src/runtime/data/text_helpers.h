#pragma once
// Text and number helpers shared by every module: GBK byte arithmetic for the fixed-width
// fields and legacy files, the money and number texts the windows show, and tolerant
// comparisons of stored doubles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// ---- GBK byte arithmetic (ICU windows-936) --------------------------------------------
// Field widths and byte positions are counted in GBK bytes although all text is UTF-8.
// A character that GBK cannot hold counts 2, the width of the "？" toGbk writes for it; one that
// toGbk drops (the soft hyphen and the other default-ignorable characters) counts 0.
int gbkLength(std::string_view utf8);
// The first `bytes` GBK bytes, cut on a character boundary: a character that does not fit
// whole is dropped.
std::string gbkLeft(std::string_view utf8, int bytes);
// True when the text fits a text field `width` GBK bytes wide (0 or less: no limit). A table
// write cuts a wider value to the width, which suits free text; stores and editors check a
// value that identifies something (a code, a name, a path) with this first and refuse it.
bool fitsFieldWidth(const std::string& text, int width);
// `bytes` GBK bytes from byte `startByte1Based` (1 = first byte). A double-byte character
// cut at either end is dropped; a start beyond the end gives "". A start below 1 counts as 1.
std::string gbkMid(std::string_view utf8, int startByte1Based, int bytes);
std::string toGbk(std::string_view utf8);   // unmappable characters become "？" (A3 BF)
// The first character, in text order, that GBK cannot hold and toGbk would write as "？" or drop
// (invalid bytes count as one such character); nullopt when every character is written as it is.
std::optional<std::string> firstCharacterGbkLacks(std::string_view utf8);
std::string fromGbk(std::string_view gbk);  // undecodable bytes become U+FFFD
// The text's GBK bytes taken two at a time by position (not by character), each pair
// decoded back to UTF-8; a trailing odd byte is dropped. A pair that is no complete GBK
// text (a lead byte split from its trail) gives "". Used by the shortcut-code builders,
// which work pair by pair so that an ASCII character shifts the pairing of what follows.
std::vector<std::string> gbkPairs(std::string_view utf8);

// ---- Paths ----------------------------------------------------------------------------
// True when the "\"-separated path is `top` or lies below it: "鞋\男鞋" is under "鞋", "鞋帽"
// is not.
bool isPathAtOrBelow(std::string_view path, std::string_view top);

// ---- Characters -----------------------------------------------------------------------
// U+FF01..U+FF5E to U+0021..U+007E and U+3000 to a space; every other character is kept.
std::string toHalfWidth(std::string_view utf8);
std::string upperNumeral(int digit);                       // 1..9 -> 壹..玖, otherwise ""
// Cheque-style capitals: "壹仟贰佰叁拾肆元伍角陆分", "零元整", "负叁元贰角整".
// Amounts of 1e12 or more (in size) fall back to numberText.
std::string moneyToCapitals(double amount);

// ---- Numbers --------------------------------------------------------------------------
std::string numberText(double x);           // 15 significant digits, no exponent, trimmed
std::string numberText(float x);            // shortest text that reads back as the same float
// A number as a Chinese input method types it, in ASCII: the full-width digits ０-９, the signs
// ＋ and －, the point ． and the ideographic full stop 。 become 0-9, "+", "-" and "."; the
// ideographic space becomes a blank. Every other character is kept, so a text that is no number
// stays none. One character for one, so a position in the text keeps its place.
std::string asciiNumberChars(std::string_view utf8);
// The text every number reader reads: asciiNumberChars with the blanks around it dropped. Every
// reading of a typed number goes through it first, so "１２３" is 123 wherever it is typed.
std::string plainNumberText(std::string_view utf8);
double textToNumber(std::string_view text); // plainNumberText must be a plain decimal, else 0
bool isPlainNumber(std::string_view text);  // plainNumberText is a decimal textToNumber reads
std::string moneyText(double x);            // "-1,234.50", never "-0.00"
double roundTo(double x, int decimals);     // half away from zero on the 15-digit form
double truncTo(double x, int decimals);     // toward zero, on the 15-digit form
// Stored amounts carry binary noise, so equality and order use a 1e-7 tolerance.
bool numEq(double a, double b);
bool numLt(double a, double b);
bool numLe(double a, double b);

} // namespace rt
