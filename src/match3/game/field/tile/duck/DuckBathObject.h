#pragma once
// The bath of a ducks block: its shadow and base behind the ducks, its front before them,
// each under the bath's or the shadow's transform, which the destroy effects animate. The tag
// "bath" with the action "elevate" lifts both views to CoverDucksBathElevated for good. Pooled.

#include <string>

#include "fx/props/PropTransform2D.h"
#include "match3/game/field/object/SelfRenderObject.h"

namespace kestrel {
class DisplayObject;
class Render2D;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class DuckBathObject final : public SelfRenderObject {
public:
    static DuckBathObject* Make(GameField& field);

    // "CoverDucks_bath_shake" with the container and view transforms.
    void shake();
    void runDestroy();
    void notifyTag(const std::string& tag, const std::string& action) override;
    void dispose() override;
    std::string className() const override { return "match3::DuckBathObject"; }

    kestrel::PropTransform2D bath, shadow;

protected:
    void renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) override;

private:
    friend class kestrel::FreeList<DuckBathObject>;
    DuckBathObject() = default;
    ~DuckBathObject() override = default;

    bool disposed_ = false;
};

// Draws the shared picture under the part transform moved by (dx, dy), its alpha times the
// given one; nothing without a picture.
void DrawDuckPart(kestrel::Render2D& render, kestrel::DisplayObject* picture,
                  kestrel::PropTransform2D& part, double dx, double dy, double alpha);

}  // namespace match3
