#pragma once

#include <string>
#include <string_view>

namespace keldray {

// Files hold texts in Windows-1252, one byte per character; the program works in UTF-8.
// Characters that Windows-1252 cannot hold are written as "?".
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);

}  // namespace keldray
