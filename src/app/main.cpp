/*
 * Prints the program's name and version and returns 0 whatever the arguments; "--version" merely
 * ends the scan early.
 */
#include <cstdio>
#include <cstring>

#include "app/app_version.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("shopdesk %s\n", app::kProgramVersion);
            return 0;
        }
    }
    std::printf("shopdesk %s\n", app::kProgramVersion);
    return 0;
}
