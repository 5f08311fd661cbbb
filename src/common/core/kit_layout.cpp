#include "common/core/kit_layout.h"

#include <cstdlib>

#include "runtime/data/ini_file.h"

namespace common {

std::string loginBackgroundNumber(const std::string& setting) {
    char* end = nullptr;
    long n = std::strtol(setting.c_str(), &end, 10);
    if (end == setting.c_str()) n = 0;
    long next = n + 1;
    if (next == 6) next = 1;
    return std::to_string(next);
}

std::string secondBackgroundPicturePath(const std::string& runFolder) {
    const std::string n = loginBackgroundNumber(rt::IniFile::read(runFolder + "\\skin\\bl.ini", "底图路径", "记录", "2"));
    return runFolder + "\\skin\\bk\\" + n + ".jpg";
}

}  // namespace common
