#pragma once
// Vertical placement of a text in its box: three shared values with string ids.

#include <string>

namespace kestrel {

class VerticalAlign {
public:
    static const VerticalAlign Center;
    static const VerticalAlign Top;
    static const VerticalAlign Bottom;

    // The value with that id, or null for any other text.
    static const VerticalAlign* Find(const std::string& id);
    const std::string& id() const { return id_; }

private:
    explicit VerticalAlign(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

}  // namespace kestrel
