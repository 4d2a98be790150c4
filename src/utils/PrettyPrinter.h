#pragma once
// An indenting text builder: two blanks per level, put at the start of a line when its first
// text is written (or when an empty line is ended), so indent and unindent act on the lines
// started after them.

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class PrettyPrinter {
public:
    void indent() { ++level_; }
    // Never below level 0.
    void unindent() {
        if (level_ > 0)
            --level_;
    }
    // The pieces between line breaks go to the current line, each break ending it; the
    // last piece stays open.
    void write(std::string_view text);
    // Every piece is appended and its line ended.
    void writeLine(std::string_view text);
    void lineBreak() { endLine(); }
    // Ends a current line that holds anything; the finished lines joined with line breaks.
    // The lines stay, so a later call returns them again with any written since.
    std::string collectOutput();

private:
    void append(std::string_view piece);
    void endLine();

    int level_ = 0;
    std::string current_;
    bool started_ = false;
    std::vector<std::string> lines_;
};

}  // namespace kestrel
