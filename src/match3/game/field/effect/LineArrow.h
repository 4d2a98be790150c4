#pragma once
// The field object of a line arrow the engine announced: it starts at the trigger's start
// cell, flies along the trigger's side exactly as far as the engine's arrow has travelled (the
// engine's arrow travel law, sampled at the arrow's age in whole ticks), grows from 0.3 to 0.6
// in its first 0.3 s (the alternate arrows keep scale 1) and fades out over 1 s once despawned,
// still flying. It draws nothing itself: the player sees the flow effect the presenter rides
// on its container and hands over with setEffect. Arrows are pooled.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/view/GameObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
class Render2D;
}  // namespace kestrel

namespace match3 {

class EffectObject;
class GameField;
class TimeDragEquation;

// The arrow's view: draws the field resources' line-arrow node (an empty node). It is not
// entered in the field's view container.
class LineArrowView final : public GameObjectView {
public:
    void doOwnRender(kestrel::Render2D& render) override;
};

class LineArrow final : public FieldObject, public IFieldObjectListener {
public:
    static constexpr double START_SCALE = 0.3;
    static constexpr double MAX_SCALE = 0.6;
    static constexpr double SCALE_GROW_TIME = 0.3;
    static constexpr double DESPAWN_TIME = 1;

    // A ready arrow of the engine arrow type (0 to 5) for the field, starting at cell
    // (row, column) and flying by (dRow, dColumn) a cell. The caller adds it to the field.
    static LineArrow* Make(GameField& field, int32_t type, int32_t row, int32_t column,
                           int32_t dRow, int32_t dColumn);

    // Starts the fade-out at full opacity; a second call restarts it.
    void despawn();
    bool alive() const override { return alive_; }
    // The flight: the fade, the distance by the engine's travel law, the growth.
    void update(double dt) override;
    void prerender() override {}
    // Stores the flow effect and listens to it, to learn of its disposal; null forgets it.
    void setEffect(EffectObject* effect);
    EffectObject* effect() const { return effect_; }

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

    // The base, then the view takes the field's resources.
    void onAddedToField(GameField& field) override;
    // The view leaves its parent, then the base.
    void onRemovedFromField() override;
    // The base destroy (its listeners are told), then back to the pool; a second dispose
    // raises "double free".
    void dispose() override;
    std::string className() const override { return "match3::LineArrow"; }

    int32_t type() const { return type_; }
    int32_t dRow() const { return dRow_; }
    int32_t dColumn() const { return dColumn_; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }
    bool usesScale() const { return usesScale_; }
    // Seconds since the arrow was made.
    double time() const { return time_; }
    bool despawning() const { return despawning_; }
    double despawnTime() const { return despawnTime_; }
    LineArrowView& view() const { return *view_; }

private:
    friend class kestrel::FreeList<LineArrow>;
    LineArrow() = default;
    ~LineArrow() override = default;

    void initializeLineArrow(GameField& field, int32_t type, int32_t row, int32_t column,
                             int32_t dRow, int32_t dColumn);

    const TimeDragEquation* travel_ = nullptr;
    int32_t type_ = 0;
    int32_t dRow_ = 0;
    int32_t dColumn_ = 0;
    double originX_ = 0;
    double originY_ = 0;
    double cellSize_ = 0;
    bool usesScale_ = true;
    double time_ = 0;
    bool alive_ = true;
    bool despawning_ = false;
    double despawnTime_ = 0;
    EffectObject* effect_ = nullptr;
    kestrel::DisplayRef<LineArrowView> view_;
};

}  // namespace match3
