// The standard headers nearly every file of the program includes, parsed once per kind of
// target instead of once per file. Only system headers belong in these sets: a header of the
// program would rebuild everything on each change, and the sources keep their own includes either
// way, so a build with SHOPDESK_PCH=OFF still shows an include that a file forgot.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>
