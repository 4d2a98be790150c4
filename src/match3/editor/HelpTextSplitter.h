#pragma once
// Splits the editor's help document into topics. Lines end at "\n" and are trimmed of white
// space (so "\r\n" ends read as "\n"). A line holding a tag, "#" and one or more letters,
// digits, ":", ".", "_" or "-" anywhere in it, starts a topic named by its first tag without
// the "#"; the topic is that line and every line up to the next tag line, joined with "\n".
// Lines before the first tag line belong to no topic; a later topic of the same name
// replaces the earlier. Names compare exactly, case included.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace match3 {

class HelpTextSplitter {
public:
    using Topics = std::map<std::string, std::string>;

    static Topics Split(std::string_view text);
    // The name of the line's first tag, if it has one.
    static std::optional<std::string> FirstTag(std::string_view line);
};

}  // namespace match3
