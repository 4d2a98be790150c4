#pragma once
// One duck of a bath: it draws its parts (reflection, shadows, body, wing, eye) from the
// match's shared duck pictures, each under its own part transform, which only the part
// effects animate. A front-row duck draws its reflection in a second view in front of the
// bath's front. Pooled; the part transforms keep their values across reuse.

#include <cstdint>
#include <string>

#include "fx/props/PropTransform2D.h"
#include "match3/game/field/object/SelfRenderObject.h"
#include "match3/game/field/tile/duck/DuckPlacement.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class DuckObject final : public SelfRenderObject {
public:
    // A duck for the layout entry; index and total are its place in the block.
    static DuckObject* Make(GameField& field, int32_t index, int32_t total,
                            const DuckPlacement& placement);

    // The part shakes, each delayed by the seconds.
    void shake(double delay);
    const DuckPlacement& placement() const { return placement_; }
    void dispose() override;
    std::string className() const override { return "match3::DuckObject"; }

    kestrel::PropTransform2D body, wing, eye, shadow, reflection;

protected:
    void renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) override;

private:
    friend class kestrel::FreeList<DuckObject>;
    DuckObject() = default;
    ~DuckObject() override = default;

    DuckPlacement placement_;
    bool disposed_ = false;
};

}  // namespace match3
