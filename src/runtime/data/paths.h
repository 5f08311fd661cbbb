#pragma once

#include <string>
#include <string_view>

namespace rt {

// The program's data root "<run>". --data and tests set it; by default it is the
// folder of the executable.
void setDataRoot(const std::string& dir);
std::string dataRoot();

// <run>/system/, created on demand; bare ini file names live here.
std::string settingsFolder();

// A path as the program writes it ("spk\\spkc.edb", "<abs>\\x.ini", "lsk/a.edb"): '\' becomes '/', a
// relative path is taken under dataRoot(), and every existing component is resolved ASCII-case-
// insensitively (exact match first, else the first case variant in name order). A component that does
// not exist keeps its spelling. Data values are never passed through this.
std::string nativePath(const std::string& programPath);

// ASCII-only case folding, so Chinese names are never touched.
std::string asciiLower(std::string_view text);
bool asciiEqualNoCase(std::string_view a, std::string_view b);

// Files, settings and tables belong to the UI thread: the thread that loaded the program (main).
// assertUiThread aborts in debug builds when called from another thread and does nothing in release.
void assertUiThread();
bool isUiThread();

}  // namespace rt
