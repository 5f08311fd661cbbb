// Runs a libFuzzer entry the way the test suite can: over every file of the seed corpus folders
// given on the command line, then over bounded random inputs drawn from a fixed seed
// (SHOPDESK_TEST_SEED replaces it). The entry aborts on a broken promise, which fails the test.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/test_seed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int kRandomInputs = 50000;
constexpr size_t kMaxPieces = 24;

void run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            run(std::string(std::istreambuf_iterator<char>(in), {}));
            ++files;
        }
    }
    const unsigned seed = testsupport::testSeed(20261215);
    std::printf("%d corpus files; random inputs from %s\n", files, testsupport::seedTrace(seed).c_str());
    std::fflush(stdout);
    // Pieces of the language, its separators split into single bytes, and bytes that are no UTF-8.
    const std::vector<std::string> pieces{"$", "%", "+", "-", "/", "，", "。", "j", "d", "y", "0", "1", "9", " ",
                                          "现金", "库存现金", "应收账款", "甲", "\xEF\xBC", "\x8C", "\xE3", "\x80",
                                          "\xFF", std::string(1, '\0'), "\r\n", "=", "[", "]"};
    std::mt19937 rng(seed);
    for (int n = 0; n < kRandomInputs; ++n) {
        std::string input;
        const size_t count = rng() % (kMaxPieces + 1);
        for (size_t k = 0; k < count; ++k) {
            if (rng() % 8 == 0) input += static_cast<char>(rng() % 256);
            else input += pieces[rng() % pieces.size()];
        }
        run(input);
    }
    return 0;
}
