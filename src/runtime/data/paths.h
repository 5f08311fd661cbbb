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
// The native path as the program path spells it, nothing on the disk looked at: '\' made '/', a
// relative path under dataRoot(), empty and "." components dropped. Empty when a component is
// "..". nativePath gives this very path whenever something exists there; a caller that goes on to
// look at the path itself (a stat of it) may so spare nativePath's own lookup.
std::string spelledNativePath(const std::string& programPath);

// A program path taken apart and put together as text, nothing on the disk looked at: its parts
// are separated by '\' as the program writes them, or by '/' (a native root such as
// "/home/shop" begins many), and the last separator of either kind splits folder from file.
// The folder the path lies in, "" for a bare file name ("spk" of "spk\spkc.edb").
std::string folderOf(std::string_view path);
// The last part of the path: the file name ("spkc.edb" of "spk\spkc.edb"), the whole path when it
// has no separator.
std::string fileNameOf(std::string_view path);
// The file name up to its first '.' ("spkc" of "spk\spkc.edb", "bh" of "bh.enx").
std::string fileStemOf(std::string_view path);
// The file in the folder joined by '\', the file alone when the folder is "".
std::string pathIn(const std::string& folder, const std::string& file);

// ASCII-only case folding, so Chinese names are never touched.
std::string asciiLower(std::string_view text);
bool asciiEqualNoCase(std::string_view a, std::string_view b);

// Files, settings and tables belong to the UI thread: the thread that loaded the program (main).
// assertUiThread aborts in debug builds when called from another thread and does nothing in release.
void assertUiThread();
bool isUiThread();

}  // namespace rt
