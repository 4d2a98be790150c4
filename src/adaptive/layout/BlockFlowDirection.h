#pragma once
// The four directions of a flow, each a shared instance with its text id; compared by
// identity. The start side is where the flow begins: left, right, top or bottom.

#include <string>
#include <string_view>

namespace kestrel {

class BlockSide;

class BlockFlowDirection {
public:
    static const BlockFlowDirection LeftToRight, RightToLeft, TopToBottom, BottomToTop;

    // The direction whose id is exactly the text, or nullptr.
    static const BlockFlowDirection* Find(std::string_view id);
    const std::string& id() const { return id_; }
    const BlockSide& start() const { return start_; }
    bool horizontal() const;
    // The flow runs from the high edge (right or bottom) towards the low one.
    bool reversed() const;

    BlockFlowDirection(const BlockFlowDirection&) = delete;
    BlockFlowDirection& operator=(const BlockFlowDirection&) = delete;

private:
    BlockFlowDirection(std::string id, const BlockSide& start)
        : id_(std::move(id)), start_(start) {}

    std::string id_;
    const BlockSide& start_;
};

}  // namespace kestrel
