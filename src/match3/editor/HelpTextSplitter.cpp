/*
 * Cuts a text into trimmed lines and files them under the tag that opened the current topic. Split
 * walks the text once and asks FirstTag about each line to decide whether it opens a topic or
 * extends the open one.
 */
#include "match3/editor/HelpTextSplitter.h"

#include "match3/editor/AsciiText.h"

namespace match3 {

namespace {

bool isTagChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.' || c == '_' || c == '-';
}

}  // namespace

std::optional<std::string> HelpTextSplitter::FirstTag(std::string_view line) {
    // A "#" without a tag character after it is passed over: "## a #b" gives "b".
    for (size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
        size_t end = at + 1;
        while (end < line.size() && isTagChar(line[end]))
            ++end;
        if (end > at + 1)
            return std::string(line.substr(at + 1, end - at - 1));
    }
    return std::nullopt;
}

HelpTextSplitter::Topics HelpTextSplitter::Split(std::string_view text) {
    Topics topics;
    std::optional<std::string> name;
    std::string body;
    const auto store = [&] {
        if (name)
            topics[*name] = std::move(body);
        body.clear();
    };
    size_t start = 0;
    // The "<=" admits the empty line after a final "\n", so "#a\n" is stored as "#a\n" and not
    // "#a".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = AsciiText::Trim(text.substr(start, end - start));
        start = end + 1;
        if (std::optional<std::string> tag = FirstTag(line)) {
            store();
            name = std::move(tag);
            body.assign(line);
        } else if (name) {
            body += '\n';
            body += line;
        }
    }
    store();
    return topics;
}

}  // namespace match3
