#pragma once
// The leading integer of a text, as the editor's limit fields read it: white space skipped,
// an optional sign, then decimal digits (hexadecimal after "0x"); whatever follows is
// ignored, no digits give 0, and values past 32 bits saturate at -2147483647 and 2147483647.

#include <cstdint>
#include <string_view>

namespace match3 {

int32_t LeadingInteger(std::string_view text);

}  // namespace match3
