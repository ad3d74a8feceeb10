#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A text (UTF-8) as a JSON string: quotes and backslashes escaped, control characters as \u
// escapes, every other byte as it stands.
inline std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}
