/*
 * Draws random folder names until one is newly created, and removes that folder with its contents
 * on destruction.
 */
#include "support/temp_dir.h"

#include <random>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    std::mt19937_64 gen(rd());
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("shopdesk-test-" + std::to_string(gen()));
        std::error_code ec;
        // False for a folder that already exists, so two test processes never share one.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
