// Written by tests/tools/text_layout_golden.py; do not edit.
#pragma once

// clang-format off
namespace kestrel::platform::golden {

struct LayoutCase {
    const char* text;
    double size;
    bool bold;
    double width;
    bool wordWrap;
    double letterSpacing;
    double textWidth;
    double textHeight;
    const char* lines;  // joined by "|"
};

inline const LayoutCase LayoutCases[] = {
    {"Hello", 12.0, false, 100.0, true, 0.0, 30.416015625, 13.96875, "Hello"},
    {"Hello world, this is a longer text", 12.0, false, 100.0, true, 0.0, 88.494140625, 41.90625, "Hello world, |this is a longer |text"},
    {"Hello world, this is a longer text", 12.0, false, 100.0, false, 0.0, 191.103515625, 13.96875, "Hello world, this is a longer text"},
    {"a-b-c-d-e-g-h-i-j-k-l-m", 12.0, false, 100.0, true, 0.0, 89.765625, 27.9375, "a-b-c-d-e-g-h-i-|j-k-l-m"},
    {"Supercalagragilisticexpialidocious", 12.0, false, 60.0, true, 0.0, 55.833984375, 55.875, "Supercal|agragilist|icexpiali|docious"},
    {"a Supercalagragilisticexpialidocious", 12.0, false, 60.0, true, 0.0, 55.833984375, 69.84375, "a |Supercal|agragilist|icexpiali|docious"},
    {"Bold words wrap here", 20.0, true, 120.0, true, 0.0, 114.345703125, 69.84375, "Bold |words |wrap here"},
    {"spaced out text", 12.0, false, 80.0, true, 2.0, 63.361328125, 27.9375, "spaced |out text"},
    {"two\x0A""paragraphs\x0A""", 12.0, false, 100.0, true, 0.0, 68.63671875, 41.90625, "two|paragraphs|"},
    {"trailing spaces      hang", 12.0, false, 90.0, true, 0.0, 42.216796875, 41.90625, "trailing |spaces      |hang"},
    {"\xE4\xB8\xAD""\xE6\x96\x87""\xE4\xB8\xAD""\xE6\x96\x87""\xE4\xB8\xAD""\xE6\x96\x87""\xE4\xB8\xAD""\xE6\x96\x87""\xE4\xB8\xAD""\xE6\x96\x87""", 12.0, false, 40.0, true, 0.0, 28.8046875, 41.90625, "\xE4\xB8\xAD""\xE6\x96\x87""\xE4\xB8\xAD""\xE6\x96\x87""|\xE4\xB8\xAD""\xE6\x96\x87""\xE4\xB8\xAD""\xE6\x96\x87""|\xE4\xB8\xAD""\xE6\x96\x87"""},
    {"\xE4\xB8\xAD""\xE6\x96\x87"" mixed \xE4\xB8\xAD""\xE6\x96\x87""\xE5\xAD\x97""", 12.0, false, 60.0, true, 0.0, 55.341796875, 27.9375, "\xE4\xB8\xAD""\xE6\x96\x87"" mixed |\xE4\xB8\xAD""\xE6\x96\x87""\xE5\xAD\x97"""},
    {"x", 12.0, false, 0.0, true, 0.0, 7.1015625, 13.96875, "x"},
    {"", 12.0, false, 100.0, true, 0.0, 0.0, 0.0, ""},
};

}  // namespace kestrel::platform::golden
// clang-format on
