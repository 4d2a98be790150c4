#pragma once
// The ASCII white space the editor's line formats (script use lines, help text) skip.

#include <string_view>

namespace match3 {

struct AsciiText {
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && IsSpace(s.front()))
            s.remove_prefix(1);
        while (!s.empty() && IsSpace(s.back()))
            s.remove_suffix(1);
        return s;
    }
};

}  // namespace match3
