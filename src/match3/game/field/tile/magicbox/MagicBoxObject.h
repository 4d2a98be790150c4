#pragma once
// The field object of a magic box: a back and a front face with two particle shines between
// them that grow with the hits counted, and a lid that closes the box when it turns inactive
// and lifts off when it turns active again. Opening and closing are played by Lua effects that
// report back through the tag "lid" ("up", "close", "open"); changes of activity that arrive
// meanwhile are caught up when the transition ends. Pooled.
//
// A shine whose particle effect is missing is not made (the resources warn once). The box
// listens to its pieces, so one that ends on its own is forgotten rather than read again.

#include <cstdint>
#include <memory>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
class DisplayObject;
template <class T>
class FreeList;
class ParticleEffectTemplate;
}  // namespace kestrel

namespace match3 {

class CoverMagicBox;
class EffectObject;
class MagicBoxView;
class SpriteObject;

class MagicBoxObject final : public CellLayerObject {
public:
    static constexpr int32_t DisplayStateNormal = 0;
    static constexpr int32_t DisplayStateClosed = 1;
    static constexpr int32_t DisplayStateOpening = 2;
    static constexpr int32_t DisplayStateClosing = 3;
    static constexpr double LidOffsetY = -27;

    static MagicBoxObject* Make(CoverMagicBox& cover);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // A hit counted (also a hit held back at 2): shown only in the normal state.
    void increaseHitCount(CoverMagicBox& cover);
    // The end of a volley: the activation with 3, then no hits shown.
    void resetHitCount(CoverMagicBox& cover);
    void updateActive(CoverMagicBox& cover, bool active);
    // Only "lid" is handled; other tags are ignored and not recorded.
    void notifyTag(const std::string& tag, const std::string& action) override;
    // A piece that went on its own (a shine whose particles ended) is forgotten.
    void onDisposed(FieldObject& object) override;
    void destroy() override;
    void dispose() override;

    CoverMagicBox* cover() const { return cover_; }
    int32_t displayState() const { return displayState_; }
    int32_t displayLayer() const { return displayLayer_; }
    SpriteObject* backFace() const { return backFace_; }
    SpriteObject* frontFace() const { return frontFace_; }
    SpriteObject* lid() const { return lid_; }
    EffectObject* effectInner() const { return effectInner_; }
    EffectObject* effectOuter() const { return effectOuter_; }

    std::string className() const override { return "match3::MagicBoxObject"; }

private:
    friend class kestrel::FreeList<MagicBoxObject>;
    MagicBoxObject() = default;
    ~MagicBoxObject() override = default;

    SpriteObject* sprite(kestrel::DisplayObject* picture, int32_t layer);
    EffectObject* shine(const std::shared_ptr<const kestrel::ParticleEffectTemplate>& symbol,
                        const char* name, int32_t layer);
    void makeShines();
    // Each existing shine runs the effect, is detached where it is and forgotten.
    void releaseShines(const char* effect);
    void showLayer(int32_t layer);
    void activate(int32_t n);
    void open();
    void close();
    void removeChild(FieldObject* child);
    bool active() const;

    CoverMagicBox* cover_ = nullptr;
    SpriteObject* backFace_ = nullptr;
    SpriteObject* frontFace_ = nullptr;
    SpriteObject* lid_ = nullptr;
    EffectObject* effectInner_ = nullptr;
    EffectObject* effectOuter_ = nullptr;
    int32_t displayState_ = DisplayStateNormal;
    int32_t displayLayer_ = 0;
};

}  // namespace match3
