#pragma once
// The current container type and tag of one chip kind that holds container data (eggs, snails),
// shared by the paint tool of that kind, its tag tool and its live indicator icons for the
// program's life. Every change repaints the live indicators still linked to a tool.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace match3 {

class TagIndicator;
class Tool;

class ContainerLut {
public:
    // The type and tag a program starts with.
    static constexpr int32_t InitialType = 0;
    static constexpr const char* InitialTag = "1";

    int32_t type() const { return type_; }
    const std::optional<std::string>& tag() const { return tag_; }

    // Sets both and repaints the live indicators.
    void update(int32_t type, const std::optional<std::string>& tag);
    // A digit 1 to 9 (key codes 49 to 57) makes the tag that digit, of type 0; every other key
    // changes nothing.
    void processKeyDown(uint32_t keyCode);
    // Back to the initial type and tag, for tests.
    void reset();

    void add(TagIndicator& indicator);
    void remove(const TagIndicator& indicator);
    // The indicators linked to the tool stop following the tag, keeping their last text.
    void unlink(const Tool& tool);

private:
    int32_t type_ = InitialType;
    std::optional<std::string> tag_ = std::string(InitialTag);
    std::vector<TagIndicator*> live_;
};

}  // namespace match3
