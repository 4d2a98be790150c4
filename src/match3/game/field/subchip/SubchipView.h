#pragma once
// The view of a subchip at the layer Subchip. It draws the picture of its kind ("energycube":
// the catalogue's energy cube) only while its object asks it to, that is while the cube's tile
// is not drawn by the tileset. Pooled.

#include <string>

#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class SubchipView final : public ObjectView {
public:
    static SubchipView* Make(std::string kind);

    static constexpr const char* TYPE_ENERGYCUBE = "energycube";

    const std::string& kind() const { return kind_; }
    void getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const override;

    // The view draws the standalone picture.
    bool renderIsolateTile = false;

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override { return Make(kind_); }
    void dispose() override;

private:
    friend class kestrel::FreeList<SubchipView>;
    SubchipView() = default;
    ~SubchipView() override = default;

    std::string kind_;
};

}  // namespace match3
