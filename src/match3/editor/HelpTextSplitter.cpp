#include "match3/editor/HelpTextSplitter.h"

namespace match3 {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isTagChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.' || c == '_' || c == '-';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> HelpTextSplitter::FirstTag(std::string_view line) {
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
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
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
