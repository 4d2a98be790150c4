/*
 * Runs the life of a pooled effect: Make takes an object and gives it a display object and a view,
 * update drives it until it has finished, and dispose resets it and returns it to the pool.
 * setEffect records the kind of the display object, and stopping, the finished check and the loss
 * of a target branch on that kind. Death is a flag read through alive(), which a required manual
 * stop overrides. Attaching and tag observing both rely on listening to other field objects, so
 * the code keeps one from cancelling the other.
 */
#include "match3/game/field/effect/EffectObject.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "display/particles/ParticleEffectObject.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/LightningEffect.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Marks a dead counter that is not running. NaN equals nothing, itself included, so it has to be
// tested with isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

kestrel::FreeList<EffectObject>& Pool() {
    return kestrel::FreeList<EffectObject>::Shared();
}

bool Contains(const std::string& name, const char* marker) {
    return name.find(marker) != std::string::npos;
}

// The packed colour of the colour in the table the name picks, with full opacity; none for a
// colour outside the tables.
bool ColorByName(const GameConstants& constants, const std::string& name, const Color& color,
                 uint32_t& argb) {
    // The first marker found wins: a name holding both "-alt" and "-tintin" takes its colour from
    // ColorsAlt.
    const auto& table = Contains(name, "-alt")       ? constants.ColorsAlt
                        : Contains(name, "-bright")  ? constants.ColorsBright
                        : Contains(name, "-tintin")  ? constants.ColorsTintIn
                        : Contains(name, "-tintout") ? constants.ColorsTintOut
                                                     : constants.ColorsNormal;
    if (color.id < 0 || static_cast<size_t>(color.id) >= table.size())
        return false;
    // Overwrites the top byte alone: 0x00123456 becomes 0xFF123456.
    argb = table[static_cast<size_t>(color.id)] | 0xFF000000u;
    return true;
}

template <class T>
void PaintByName(const GameConstants& constants, T& target, const std::string& name,
                 const Color& color) {
    uint32_t argb = 0;
    if (ColorByName(constants, name, color, argb))
        target.setColor(argb);
}

}  // namespace

EffectObject* EffectObject::Make(kestrel::DisplayObjectRef effect) {
    if (!effect)
        throw kestrel::KestrelError("empty_effect", "Effect on EffectObject is null");
    // GrowPool counts on an empty pool, so it is called at zero idle objects and not earlier.
    if (Pool().idleCount() == 0)
        GrowPool();
    EffectObject* object = Pool().Take();
    // Pooled and fresh objects have no view; one with a view is in use.
    if (object->view_)
        throw kestrel::Error("double allocate");
    object->initializeEffect(std::move(effect));
    return object;
}

void EffectObject::GrowPool() {
    static size_t made = 0;
    // The count made so far sets the size: batches run 16, 16, 32, 64, 128, 256 and then stay at
    // 256.
    const size_t batch = std::clamp(made, FirstBatch, LargestBatch);
    // The pool has no idle object, so every Take makes a new one.
    std::vector<EffectObject*> fresh(batch);
    // The whole batch is taken before any object goes back; giving one back inside this loop would
    // let the next Take return that same object.
    for (EffectObject*& object : fresh) {
        object = Pool().Take();
        object->reserveEffectRoom();
    }
    // Given back last first, so they are handed out in the order they were made.
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
        Pool().Give(*it);
    made += batch;
}

void EffectObject::initializeEffect(kestrel::DisplayObjectRef effect) {
    // dispose leaves the flag set while the object lies idle, so disposing an idle object raises
    // an error; reuse clears it here.
    disposed_ = false;
    initializeBaseObject();
    setEffect(std::move(effect));
    view_ = ObjectViewProxy::Make(this, SortLayer::Effect);
    addView(*view_);
}

// The static casts elsewhere trust kind_ to match effect_, so each change of the display object
// has to end in this call.
void EffectObject::setEffect(kestrel::DisplayObjectRef effect) {
    effect_ = std::move(effect);
    if (!effect_)
        kind_ = Kind::None;
    else if (dynamic_cast<kestrel::ParticleEffectObject*>(effect_.get()))
        kind_ = Kind::Particles;
    else if (dynamic_cast<LightningEffect*>(effect_.get()))
        kind_ = Kind::Lightning;
    else
        kind_ = Kind::Picture;
}

// A particle effect is coloured system by system, each by its own name, and "-nocolor" exempts a
// system. Any other object is coloured by its own name, without that exemption.
void EffectObject::Paint(const GameConstants& constants, kestrel::DisplayObject& object,
                         const Color& color) {
    auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(&object);
    if (!particles) {
        PaintByName(constants, object, object.name(), color);
        return;
    }
    for (kestrel::ParticleSystemInstance* system : particles->getSystems())
        if (!Contains(system->name(), "-nocolor"))
            PaintByName(constants, *system, system->name(), color);
}

EffectObject* EffectObject::attachToObject(FieldObject& object, int32_t mode) {
    if (mode == ATTACH_TO_VIEW && !object.primaryView())
        mode = ATTACH_TO_CONTAINER;
    BaseFieldObject::attachToObject(object, mode);
    keepListeningToTagTarget();
    return this;
}

void EffectObject::detach() {
    BaseFieldObject::detach();
    keepListeningToTagTarget();
}

void EffectObject::keepListeningToTagTarget() {
    if (tagTarget_)
        tagTarget_->listen(*this);
}

// Position goes to the container's transform and setOffset writes the view's, so neither call
// overwrites the other.
EffectObject* EffectObject::placeAt(double x, double y) {
    containerTransform()->x.setBase(x);
    containerTransform()->y.setBase(y);
    return this;
}

EffectObject* EffectObject::setRotation(double angle) {
    // The view's angle is in degrees: pi / 2 becomes 90.
    viewTransform()->angle.setBase(angle * 180 / std::numbers::pi);
    return this;
}

void EffectObject::setOffset(double dx, double dy) {
    viewTransform()->x.setBase(dx);
    viewTransform()->y.setBase(dy);
}

void EffectObject::setLayer(int32_t layer) {
    view_->setSortLayer(layer);
}

EffectObject* EffectObject::paint(const Color& color) {
    if (!field())
        throw kestrel::KestrelError("illegal_state", "EffectObject.paint needs a field");
    if (effect_)
        Paint(field()->constants, *effect_, color);
    return this;
}

EffectObject* EffectObject::paintAB(const Color& colorA, const Color& colorB) {
    if (!field())
        throw kestrel::KestrelError("illegal_state", "EffectObject.paintAB needs a field");
    auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(effect_.get());
    if (!particles)
        return this;
    for (kestrel::ParticleSystemInstance* system : particles->getSystems()) {
        const std::string& name = system->name();
        // A system whose name holds both markers takes colour A; one with neither keeps its
        // colour.
        if (Contains(name, "-aColor"))
            PaintByName(field()->constants, *system, name, colorA);
        else if (Contains(name, "-bColor"))
            PaintByName(field()->constants, *system, name, colorB);
    }
    return this;
}

void EffectObject::observeTag(FieldObject& object, const std::string& tag) {
    if (!tags_)
        tags_ = std::make_unique<std::set<std::string>>();
    tags_->insert(tag);
    // The former tag target is let go unless it is also the attach target, whose disposal this
    // object still has to hear about.
    if (tagTarget_ && tagTarget_ != &object && tagTarget_ != target())
        tagTarget_->unlisten(*this);
    tagTarget_ = &object;
    object.listen(*this);
}

void EffectObject::startDeadCounter(double seconds) {
    deadCounter_ = seconds;
    // With the manual stop still required, alive() would stay true even after the effect had
    // finished.
    requiresManualStop_ = false;
}

void EffectObject::setDelay(double seconds) {
    delay_ = seconds;
    if (effect_)
        effect_->setVisible(false);
}

// For particles this ends the spawning alone: the particles already out live on, and update marks
// the object dead once the effect reports itself dead.
void EffectObject::stop() {
    if (!effect_)
        return;
    requiresManualStop_ = false;
    if (kind_ == Kind::Particles)
        static_cast<kestrel::ParticleEffectObject&>(*effect_).killSpawner();
    else if (kind_ == Kind::Lightning)
        static_cast<LightningEffect&>(*effect_).stop();
    else if (effect_->parent())
        effect_->removeFromParent();
}

// Unlike stop, this drops the display object and makes alive() false at once, without waiting for
// an update.
void EffectObject::stopImmediate() {
    requiresManualStop_ = false;
    disposeEffect();
    alive_ = false;
}

void EffectObject::disposeEffect() {
    if (!effect_)
        return;
    if (effect_->parent())
        effect_->removeFromParent();
    if (!effect_->disposed())
        effect_->dispose();
    setEffect(nullptr);
}

void EffectObject::replaceEffect(kestrel::DisplayObjectRef effect) {
    disposeEffect();
    setEffect(std::move(effect));
}

// The caller receives the display object undisposed. With the kind back at None, an update past
// any delay marks this object dead.
kestrel::DisplayObjectRef EffectObject::extractDisplayObject() {
    kestrel::DisplayObjectRef extracted = std::move(effect_);
    setEffect(nullptr);
    return extracted;
}

ObjectView* EffectObject::primaryView() const {
    return view_;
}

bool EffectObject::effectFinished() const {
    switch (kind_) {
        case Kind::Lightning:
            return !static_cast<const LightningEffect&>(*effect_).is_alive();
        case Kind::Particles:
            return static_cast<const kestrel::ParticleEffectObject&>(*effect_).isDead();
        case Kind::Picture:
            return !FieldObject::alive();
        case Kind::None:
            break;
    }
    return true;
}

// While a delay runs, neither the display object nor the dead counter advances: a delay of 1 and a
// counter of 2 stop the effect after about 3 seconds. The frame that ends the delay passes its
// whole dt on to both.
void EffectObject::update(double dt) {
    BaseFieldObject::update(dt);
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0 || !effect_)
            return;
        effect_->setVisible(true);
    }
    if (effect_)
        effect_->update(dt);
    if (!std::isnan(deadCounter_)) {
        deadCounter_ -= dt;
        if (deadCounter_ <= 0) {
            stop();
            // Back to NaN so that the countdown calls stop once and not again on each later frame.
            deadCounter_ = NaN;
        }
    }
    if (!effect_ || effectFinished())
        alive_ = false;
}

bool EffectObject::alive() const {
    // A required manual stop outranks everything else: a finished effect still counts as alive
    // until the requirement is cleared.
    return requiresManualStop_ || (alive_ && FieldObject::alive());
}

void EffectObject::onDisposed(FieldObject& object) {
    if (&object == target()) {
        // An effect riding on the view vanishes with its target. Under the other attach types
        // particles stop spawning and may run out.
        if (getAttachType() == ATTACH_TYPE_VIEW) {
            view_->setAlpha(0);
            alive_ = false;
        }
        BaseFieldObject::onDisposed(object);
        if (kind_ == Kind::Particles)
            static_cast<kestrel::ParticleEffectObject&>(*effect_).killSpawner();
    }
    // Not an else branch, because one object can be both the attach target and the tag target.
    if (&object == tagTarget_)
        tagTarget_ = nullptr;
}

void EffectObject::onTagNotified(FieldObject& object, const std::string& tag,
                                 const std::string& action) {
    if (&object != tagTarget_ || !tags_ || !tags_->contains(tag))
        return;
    if (action == "stop")
        stop();
    else if (action == "stopimmediate")
        stopImmediate();
}

void EffectObject::render(ObjectViewProxy&, GameField*, kestrel::Render2D& render) {
    if (!effect_)
        return;
    kestrel::DisplayObject& shown = *effect_;
    // Runs before the transform, colour and blend are read for the push; the pop below must
    // balance that push.
    render.prerender(&shown);
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

void EffectObject::dispose() {
    if (disposed_)
        throw kestrel::Error("double dispose");
    disposed_ = true;
    // The base disposes the view, tells this object's listeners and lets go of the target.
    BaseFieldObject::dispose();
    // Make takes a non-null view as a sign of an object in use and would raise "double allocate"
    // on the next Take.
    view_ = nullptr;
    if (tagTarget_)
        tagTarget_->unlisten(*this);
    tagTarget_ = nullptr;
    disposeEffect();
    tags_.reset();
    // The pool hands out the same object again without constructing it, so the state of this use
    // has to be back at its defaults before Give.
    alive_ = true;
    requiresManualStop_ = false;
    deadCounter_ = NaN;
    delay_ = 0;
    Pool().Give(this);
}

}  // namespace match3
