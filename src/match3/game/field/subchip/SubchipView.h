#pragma once
// The view of a subchip: the picture of its kind ("energycube": the catalogue's energy cube)
// at the layer Subchip. Pooled.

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

    const std::string& kind() const { return kind_; }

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
