/*
 * Reads the dependencies a script declares in its leading comments. Scan cuts and trims the lines
 * and hands each comment line to Match, which consumes the line piece by piece from the front.
 */
#include "match3/editor/UseLineScanner.h"

#include "match3/editor/AsciiText.h"

namespace match3 {

namespace {

bool isModuleChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.';
}

void skipSpace(std::string_view& s) {
    while (!s.empty() && AsciiText::IsSpace(s.front()))
        s.remove_prefix(1);
}

// Consumes the word only when the text starts with it; otherwise the text stays as it was, so
// another word can be tried.
bool take(std::string_view& s, std::string_view word) {
    if (s.substr(0, word.size()) != word)
        return false;
    s.remove_prefix(word.size());
    return true;
}

}  // namespace

bool UseLineScanner::Match(std::string_view line, UseLine& out) {
    if (!take(line, "--"))
        return false;
    // The white space is optional here and below, so "--uselocala/b" is a local use of "a/b".
    skipSpace(line);
    if (!take(line, "use"))
        return false;
    skipSpace(line);
    bool global;
    if (take(line, "local"))
        global = false;
    else if (take(line, "global"))
        global = true;
    else
        return false;
    skipSpace(line);
    if (line.empty())
        return false;
    for (char c : line)
        if (!isModuleChar(c))
            return false;
    // Written only once the whole line has matched; a failed match leaves out untouched.
    out.global = global;
    out.module = std::string(line);
    return true;
}

void UseLineScanner::Scan(std::string_view text, std::vector<UseLine>& out) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = AsciiText::Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        if (line.substr(0, 2) != "--")
            return;
        UseLine use;
        if (Match(line, use))
            out.push_back(std::move(use));
    }
}

}  // namespace match3
