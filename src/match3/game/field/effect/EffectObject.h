#pragma once
// A field object showing one display object of the effect kind (a picture, a particle effect
// or a lightning) through one proxy view: it can ride on another field object or snap to it
// once, be coloured from the board's colour tables by the names of its parts, stop when an
// observed object announces a tag, stop after a countdown or a delay, and reports itself dead
// when its display object has finished. Objects come from a pool, last given first taken; the
// pool grows by batches of objects made ready ahead (each with its room for running effects),
// so that a board whose live effects keep growing in number (the leaving books a bookshelf
// holds until it goes) allocates once per batch, not once per new effect.
//
// A view attach to an object without a primary view rides on its container instead; an
// attached effect is detached before a new attach. Colours without a table entry (outside 0
// to 6) leave the display object as it is.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/view/IObjectViewDelegate.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Color;
class GameConstants;
class ObjectViewProxy;

class EffectObject final : public BaseFieldObject, public IObjectViewDelegate {
public:
    // An object from the pool showing the effect at the layer Effect; raises "empty_effect"
    // without one.
    static EffectObject* Make(kestrel::DisplayObjectRef effect);
    // The objects the pool makes when it has no idle one left: FirstBatch at first, then as
    // many as it made so far, at most LargestBatch at once.
    static constexpr size_t FirstBatch = 16;
    static constexpr size_t LargestBatch = 256;
    // Colours the display object (each coloured system of a particle effect) from the table
    // its name picks.
    static void Paint(const GameConstants& constants, kestrel::DisplayObject& object,
                      const Color& color);

    // The mode is one of the attach requests of BaseFieldObject.
    EffectObject* attachToObject(FieldObject& object, int32_t mode = ATTACH_TO_CONTAINER);
    void detach();
    // Field pixels.
    EffectObject* placeAt(double x, double y);
    // Radians.
    EffectObject* setRotation(double angle);
    void setOffset(double dx, double dy);
    void setLayer(int32_t layer);
    // Needs the object to be on a field, whose tunables hold the tables.
    EffectObject* paint(const Color& color);
    // Systems named "-aColor" take colour A, else those named "-bColor" colour B.
    EffectObject* paintAB(const Color& colorA, const Color& colorB);
    // The effect stops on "stop" or "stopimmediate" of one of the tags from the object; a
    // later call replaces the object and keeps the tags.
    void observeTag(FieldObject& object, const std::string& tag);
    void setRequiresManualStop() { requiresManualStop_ = true; }
    void startDeadCounter(double seconds);
    // Hides the display object and holds it still for the seconds.
    void setDelay(double seconds);
    void stop();
    void stopImmediate();
    // Disposes the current display object; a null one lets the effect die at its next update.
    void replaceEffect(kestrel::DisplayObjectRef effect);
    kestrel::DisplayObjectRef extractDisplayObject();
    kestrel::DisplayObject* displayObject() const { return effect_.get(); }

    ObjectView* primaryView() const override;
    // A second dispose raises "double dispose".
    void dispose() override;
    void update(double dt) override;
    bool alive() const override;
    std::string className() const override { return "match3::EffectObject"; }

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject& object, const std::string& tag,
                       const std::string& action) override;
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;

    FieldObject* tagTarget() const { return tagTarget_; }
    double deadCounter() const { return deadCounter_; }
    double delay() const { return delay_; }

private:
    friend class kestrel::FreeList<EffectObject>;
    EffectObject() = default;
    ~EffectObject() override = default;

    // What the display object is, read once when it is taken: the frame's checks read it.
    enum class Kind { None, Picture, Particles, Lightning };

    // Makes the next batch of idle objects, each with its room for running effects.
    static void GrowPool();
    void initializeEffect(kestrel::DisplayObjectRef effect);
    void setEffect(kestrel::DisplayObjectRef effect);
    // Whether the display object has finished by its own kind's rule.
    bool effectFinished() const;
    // The attach calls of the base let go of the target, which may be the tag target too.
    void keepListeningToTagTarget();
    void disposeEffect();

    kestrel::DisplayObjectRef effect_;
    Kind kind_ = Kind::None;
    ObjectViewProxy* view_ = nullptr;
    FieldObject* tagTarget_ = nullptr;
    std::unique_ptr<std::set<std::string>> tags_;
    bool alive_ = true;
    bool requiresManualStop_ = false;
    double deadCounter_ = std::numeric_limits<double>::quiet_NaN();
    double delay_ = 0;
    bool disposed_ = false;
};

}  // namespace match3
