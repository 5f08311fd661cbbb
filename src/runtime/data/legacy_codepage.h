#pragma once

#include <optional>
#include <string>
#include <string_view>

// Old settings files and archive entry names come in the Chinese Windows code page.
namespace rt {

bool isValidUtf8(std::string_view bytes);

// CP936 (GBK) bytes to UTF-8; nullopt when the bytes are not valid CP936.
std::optional<std::string> decodeCp936(std::string_view bytes);

}  // namespace rt
