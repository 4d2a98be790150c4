#pragma once
// The four sides of a block, each a shared instance with its text id; compared by identity.

#include <string>
#include <string_view>

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class BlockSide {
public:
    static const BlockSide Left, Top, Right, Bottom;

    // The side whose id is exactly the text, or nullptr.
    static const BlockSide* Find(std::string_view id);
    const std::string& id() const { return id_; }
    const BlockSide& opposite() const;
    // The block property of this edge.
    ILayoutBlock::Property edge() const { return edge_; }

    BlockSide(const BlockSide&) = delete;
    BlockSide& operator=(const BlockSide&) = delete;

private:
    BlockSide(std::string id, ILayoutBlock::Property edge) : id_(std::move(id)), edge_(edge) {}

    std::string id_;
    ILayoutBlock::Property edge_;
};

}  // namespace kestrel
