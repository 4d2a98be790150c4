/*
 * Gives an object on the field its place, its drawing order, its tags and sounds, and the running
 * of Lua-scripted effects on its transforms. Two pooled transforms carry the place: the container
 * one puts the object on the field, the view one shifts and scales the picture inside it within
 * soft limits. Effects run as wraps in the field's list and are also recorded here, so that their
 * ends can drop the visual reference and destroy can interrupt them. initializeFieldObject must
 * come first, then onAddedToField; destroy gives the transforms back and forgets the field last.
 */
#include "match3/game/field/object/FieldObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/AudioEffectFadeOut.h"
#include "audio/AudioPlayback.h"
#include "error/KestrelError.h"
#include "fx/combinators/FXWrap.h"
#include "fx/combinators/FXZero.h"
#include "log/Logger.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/lua/LuaFieldActions.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "math/Transform2D.h"
#include "shell/fx/LuaFXTypes.h"
#include "utils/FreeList.h"

namespace match3 {

using kestrel::FreeList;
using kestrel::FXWrap;
using kestrel::Log;
using kestrel::LuaState;
using kestrel::PropTransform2D;
using kestrel::Record;
using kestrel::Transform2D;

namespace {

// Idle transforms hold no heap storage, and Lua handles may ask a transform's generation
// during exit.
FreeList<PropTransform2D>& ContainerPool() {
    return FreeList<PropTransform2D>::Immortal();
}
FreeList<PropTransform2DObject>& ViewPool() {
    return FreeList<PropTransform2DObject>::Immortal();
}

// Ease lands exactly on the target within this distance, which lets the bitwise comparison in
// easeLimits succeed and the easing stop.
constexpr double LimitSnap = 0.0001;

// The current value: the base itself while no animation layer is on the property, which is
// what the frame pass meets for almost every object.
inline double Now(kestrel::NumberProperty& property) {
    return property.hasLayers() ? property.render() : property.base();
}

inline double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Moves by at most step towards the target and never past it: from 10 to 50 with a step of 15 the
// values are 25, 40 and 50.
double Ease(double current, double target, double step) {
    const double moved = current + std::clamp(target - current, -step, step);
    return std::abs(target - moved) < LimitSnap ? target : moved;
}

// The offset along one axis through its soft limit: 2/pi of a small offset, half the limit at
// an offset of the limit's length, never beyond the limit.
double Soften(double v, double length, double limit) {
    // A zero limit pins the axis and must return before the division by it. The caller keeps
    // length above zero. With limit 50 on both axes an offset of (30, 40) has length 50 and
    // becomes (15, 20), so its direction is kept.
    if (limit == 0)
        return 0;
    return v * (2 / std::numbers::pi) * limit * std::atan(length / limit) / length;
}

}  // namespace

// A transform without shear, as the values it is built from.
struct FieldObject::Placement {
    // Scales are factors and rotation is in radians; the defaults make an identity, which
    // viewPlacement relies on when it leaves x and y alone.
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;

    // The matrix of a Transform2D with these values: rotation and scales, then the position.
    void fill(kestrel::Matrix2D& m) const {
        // An unturned transform, the common case, gets by without the trigonometry. A quarter turn
        // with scales 2 and 3 gives a = 0, b = -3, c = 2 and d = 0, up to rounding.
        double sin = 0;
        double cos = 1;
        if (rotation != 0) {
            sin = std::sin(rotation);
            cos = std::cos(rotation);
        }
        m.a = scaleX * cos;
        m.b = -scaleY * sin;
        m.c = scaleX * sin;
        m.d = scaleY * cos;
        m.tx = x;
        m.ty = y;
    }
    void fill(Transform2D& t) const {
        // Clears what the caller's transform held before, including anything the five values below
        // do not set.
        t.makeIdentity();
        t.setPosition(x, y);
        t.setScaleX(scaleX);
        t.setScaleY(scaleY);
        t.setRotation(rotation);
    }
};

// The Lua arguments of one launch, in order.
class FieldObject::Launch {
public:
    enum class Kind { Transform, Number, Flag, Text };
    struct Arg {
        Kind kind = Kind::Number;
        PropTransform2D* transform = nullptr;
        // The pooled transform whose generation tells whether the argument still lives.
        PropTransform2D* lifeOf = nullptr;
        double number = 0;
        bool flag = false;
        bool objectView = false;
        // Points at the caller's string without copying it, so a Launch must be used up within the
        // call that built it.
        const std::string* text = nullptr;
    };
    // Set by the longest launch, runFXWithTwoPosAndNumber: two transforms and five numbers. next
    // does not check the index, so a longer chain needs a larger value here.
    static constexpr int MaxArgs = 7;

    // Adds the container and view transforms in the order the script expects. The objectView mark
    // goes with the view in either order, because push casts on the strength of it.
    Launch& transforms(FieldObject& object, bool viewFirst) {
        PropTransform2D* container = object.containerTransform_;
        PropTransform2D* view = object.viewTransform_;
        transform(viewFirst ? view : container, container, viewFirst);
        return transform(viewFirst ? container : view, container, !viewFirst);
    }
    Launch& view(FieldObject& object) {
        // The view's life is read from the container's generation: destroy hands both back
        // together, so one stands for the other.
        return transform(object.viewTransform_, object.containerTransform_, true);
    }
    // An object's view transform reaches Lua with the builder methods of its own type.
    Launch& transform(PropTransform2D* transform, PropTransform2D* lifeOf,
                      bool objectView = false) {
        Arg& arg = next(Kind::Transform);
        arg.transform = transform;
        arg.lifeOf = lifeOf;
        arg.objectView = objectView;
        return *this;
    }
    Launch& number(double value) {
        next(Kind::Number).number = value;
        return *this;
    }
    Launch& flag(bool value) {
        next(Kind::Flag).flag = value;
        return *this;
    }
    Launch& text(const std::string& value) {
        next(Kind::Text).text = &value;
        return *this;
    }
    // Set when an argument object has no transforms: the launch runs the empty animation.
    Launch& missingOther() {
        missingOther_ = true;
        return *this;
    }

    bool hasMissingOther() const { return missingOther_; }
    int count() const { return count_; }

    void push(LuaState& lua) const {
        for (int i = 0; i < count_; ++i) {
            const Arg& arg = args_[i];
            switch (arg.kind) {
                case Kind::Transform: {
                    PropTransform2D* life = arg.lifeOf;
                    // The generation is read now and kept in the handle. If a script holds the
                    // handle after the transform has gone back to the pool, the numbers differ and
                    // the handle counts as dead, even when the same memory serves another object.
                    const uint32_t generation = FreeList<PropTransform2D>::generationOf(life);
                    if (arg.objectView) {
                        // The cast holds because objectView is set only for an object's
                        // viewTransform_, which has this type.
                        LuaFieldActions::PushViewTransform(
                            lua, static_cast<PropTransform2DObject*>(arg.transform), life,
                            generation);
                        break;
                    }
                    lua.pushObjectAs(std::make_shared<kestrel::LuaPropTransform>(
                                         arg.transform,
                                         [life, generation] {
                                             return FreeList<PropTransform2D>::generationOf(life) ==
                                                    generation;
                                         },
                                         kestrel::luafx::PropTransform2DType),
                                     kestrel::luafx::PropTransform2DType);
                    break;
                }
                case Kind::Number:
                    lua.pushNumber(arg.number);
                    break;
                case Kind::Flag:
                    lua.pushBoolean(arg.flag);
                    break;
                case Kind::Text:
                    lua.pushString(arg.text->c_str());
                    break;
            }
        }
    }

private:
    Arg& next(Kind kind) {
        Arg& arg = args_[count_++];
        arg.kind = kind;
        return arg;
    }

    Arg args_[MaxArgs];
    int count_ = 0;
    bool missingOther_ = false;
};

// An object deleted without destroy leaves its effects running in the list: their ends must
// not call back into it.
FieldObject::~FieldObject() {
    for (FXWrap* wrap : fxes_)
        wrap->setCompletionCallback(nullptr);
}

void FieldObject::initializeFieldObject() {
    // Transforms are taken only when absent, so initializing twice without a destroy between
    // reuses the pair instead of losing it.
    if (!containerTransform_)
        containerTransform_ = ContainerPool().Take();
    if (!viewTransform_)
        viewTransform_ = ViewPool().Take();
    reserveEffectRoom();
    // Both references start held; the engine and the visual side drop theirs separately through
    // onEngineDropsRef and onVisualDropsRef.
    engineHoldsRef_ = true;
    visualHoldsRef_ = true;
    liveInDeadState_ = 0;
    orderToken_ = nullptr;
    containerTransform_->reset();
    viewTransform_->reset();
    // The view transform points back at its object from here on; destroy clears the link before
    // the transform returns to the pool.
    viewTransform_->bind(this);
}

void FieldObject::reserveEffectRoom() {
    // Room for the effects of a hit (a shake of every part, a leave, a delay) from the first
    // use on: pooled objects keep it, so launching on a warm object allocates nothing.
    if (fxes_.capacity() < EffectRoom)
        fxes_.reserve(EffectRoom);
}

void FieldObject::onAddedToField(GameField& field) {
    field_ = &field;
    const double offset = field.constants.MaxOffset;
    // The order is left, top, right, bottom, with left and top negative: an offset of 20 gives
    // -20, -20, 20, 20. The current limits start equal to the targets, so nothing eases at first.
    maxOffset_ = Limits{-offset, -offset, offset, offset};
    currentMaxOffset_ = maxOffset_;
    maxHeight_ = field.constants.MaxHeight;
    currentMaxHeight_ = maxHeight_;
    limitsEasing_ = false;
    // The limits may differ from those of an earlier field, and whoever compares this count has to
    // see that they were written.
    ++limitChanges_;
    orderToken_ = &field.ordering.take();
    // Told after the token is stored, so an override can already read orderToken_.
    onOrderTokenChanged(orderToken_);
}

void FieldObject::onRemovedFromField() {
    // A second removal finds no token and does nothing. field_ stays set, because destroy still
    // needs it to interrupt the running effects.
    if (!orderToken_)
        return;
    orderToken_->release();
    orderToken_ = nullptr;
    onOrderTokenChanged(nullptr);
}

// Calls each listener present at the start, in the order they joined. The loop goes by index and
// fixed count since a callback may call listen, which can move the vector's storage. Slots emptied
// by unlisten are skipped, and only the outermost of nested notifications removes them.
template <class F>
void FieldObject::eachListener(F f) {
    if (!listeners_)
        return;
    ++notifying_;
    // Listeners that join meanwhile are told from the next notification on.
    const size_t count = listeners_->size();
    for (size_t i = 0; i < count; ++i) {
        if (IFieldObjectListener* listener = (*listeners_)[i])
            f(*listener);
    }
    if (--notifying_ == 0)
        std::erase(*listeners_, nullptr);
}

void FieldObject::notifyPrimaryViewChanged(ObjectView* oldView, ObjectView* newView) {
    eachListener([&](IFieldObjectListener& listener) {
        listener.onPrimaryViewChanged(*this, oldView, newView);
    });
}

// A listener is held once however often it joins, so one unlisten is enough. The list is made on
// first use, which keeps objects without listeners small.
void FieldObject::listen(IFieldObjectListener& listener) {
    if (!listeners_)
        listeners_ = std::make_unique<std::vector<IFieldObjectListener*>>();
    if (std::find(listeners_->begin(), listeners_->end(), &listener) == listeners_->end())
        listeners_->push_back(&listener);
}

void FieldObject::unlisten(IFieldObjectListener& listener) {
    if (!listeners_)
        return;
    auto it = std::find(listeners_->begin(), listeners_->end(), &listener);
    if (it == listeners_->end())
        return;
    // During a notification the slot is only emptied: erasing would shift the later listeners down
    // and the running loop would skip one.
    if (notifying_ > 0)
        *it = nullptr;
    else
        listeners_->erase(it);
}

void FieldObject::destroy() {
    // Checked before anything is torn down, so a refused destroy leaves the object whole. Without
    // running effects it is allowed even while the list advances.
    if (!fxes_.empty())
        requireOutsideAdvance("destroy");
    // Listeners hear of the end first, while the transforms and the field are still there to be
    // read.
    eachListener([this](IFieldObjectListener& listener) { listener.onDisposed(*this); });
    if (listeners_)
        listeners_->clear();
    if (playbacks_) {
        for (auto& [tag, playback] : *playbacks_)
            kestrel::AudioEffectFadeOut::Apply(playback, TaggedSoundFadeSeconds);
        // The finish callbacks hold this map weakly, so a sound that ends after this point finds
        // no map and leaves the object alone.
        playbacks_.reset();
    }
    tags_.reset();
    // The effects end before the transforms they animate go back to their pools.
    while (!fxes_.empty()) {
        // Interrupting can call onFXCompleted, which takes the wrap out itself. The comparison
        // removes it here if it is still last, so each round shortens the list and the loop ends.
        FXWrap* wrap = fxes_.back();
        field_->fxList.interrupt(wrap);
        if (!fxes_.empty() && fxes_.back() == wrap)
            fxes_.pop_back();
    }
    deadFX_ = nullptr;
    if (containerTransform_) {
        containerTransform_->reset();
        ContainerPool().Give(containerTransform_);
        containerTransform_ = nullptr;
    }
    if (viewTransform_) {
        viewTransform_->reset();
        viewTransform_->bind(nullptr);
        ViewPool().Give(viewTransform_);
        viewTransform_ = nullptr;
    }
    // Cleared last: the interrupts above use it, and the end of a dead effect goes through
    // wakeOnField, which reads it.
    field_ = nullptr;
}

void FieldObject::update(double dt) {
    if (field_ && limitsEasing_)
        easeLimits(dt);
    // Counts seconds once the engine has let go. The step that reaches DeadReportSeconds reports,
    // and the counter then fails this test, so one life is reported at most once.
    if (!engineHoldsRef_ && liveInDeadState_ < DeadReportSeconds) {
        liveInDeadState_ += dt;
        if (liveInDeadState_ >= DeadReportSeconds)
            reportLostReference();
    }
}

// Sets only the goals; the limits in use move towards them in update. The object is woken because
// one that rests might otherwise not get the updates that do the easing.
void FieldObject::setLimitTargets(const Limits& offset, double height) {
    maxOffset_ = offset;
    maxHeight_ = height;
    limitsEasing_ = true;
    wakeOnField();
}

// Concerns objects that keep the base frame steps and are asleep; for others, or outside a field,
// this does nothing.
void FieldObject::wakeOnField() {
    if (keepsBaseFrameSteps_ && !awake_ && field_ != nullptr)
        field_->wakeAnchor(*this);
}

void FieldObject::easeLimits(double dt) {
    // Compared bit for bit, so limits that are not numbers (tunables not read) also settle.
    if (std::memcmp(&currentMaxOffset_, &maxOffset_, sizeof(Limits)) == 0 &&
        std::memcmp(&currentMaxHeight_, &maxHeight_, sizeof(double)) == 0) {
        // Reached on the update after the limits arrived, so the last step has still raised
        // limitChanges_.
        limitsEasing_ = false;
        return;
    }
    // One cell per second: with a cell of 50 and dt = 0.02 each limit moves by 1. The height uses
    // the same step.
    const double step = field_->constants.CellSize * dt;
    currentMaxOffset_.left = Ease(currentMaxOffset_.left, maxOffset_.left, step);
    currentMaxOffset_.top = Ease(currentMaxOffset_.top, maxOffset_.top, step);
    currentMaxOffset_.right = Ease(currentMaxOffset_.right, maxOffset_.right, step);
    currentMaxOffset_.bottom = Ease(currentMaxOffset_.bottom, maxOffset_.bottom, step);
    currentMaxHeight_ = Ease(currentMaxHeight_, maxHeight_, step);
    // Lets a prerender that skips unchanged objects notice that the softened offsets have changed.
    ++limitChanges_;
}

void FieldObject::reportLostReference() {
    // The transforms may already be back in their pools when this runs, hence the zeros in place
    // of a position.
    Log.error(LogSender, "$(code): $(message) ($(class) at $(x), $(y))",
              Record{{"code", "lost_object_reference"},
                     {"message", "Field Object outlives engine object for too long"},
                     {"class", className()},
                     {"x", containerTransform_ ? x() : 0.0},
                     {"y", containerTransform_ ? y() : 0.0}});
}

void FieldObject::placeAtCellPosition(int32_t row, int32_t column) {
    // Columns run along x and rows along y: row 2, column 3 with a cell of 50 is (150, 100).
    // Outside a field the default cell size stands in.
    const double cell = field_ ? field_->constants.CellSize : GameConstants::DefaultCellSize;
    placeAtPosition(column * cell, row * cell);
}

void FieldObject::placeAtPosition(double px, double py) {
    // Only the base values are written; an animation layer on x or y still has its say in what x()
    // and y() return.
    containerTransform_->x.setBase(px);
    containerTransform_->y.setBase(py);
}

void FieldObject::onEngineDropsRef() {
    engineHoldsRef_ = false;
    wakeOnField();
}

void FieldObject::onVisualDropsRef() {
    visualHoldsRef_ = false;
    wakeOnField();
}

double FieldObject::x() {
    return Now(containerTransform_->x);
}

double FieldObject::y() {
    return Now(containerTransform_->y);
}

double FieldObject::rotation() {
    // The property holds degrees, as scripts set them, while the matrices here need radians.
    return Radians(Now(containerTransform_->angle));
}

double FieldObject::alpha() {
    return Now(containerTransform_->alpha);
}

double FieldObject::concatenatedAlpha() {
    // Goes through the virtual container alpha, so a subclass can bring in that of its carrier.
    // Container 0.5 and view 0.5 give 0.25.
    return concatenatedContainerAlpha() * Now(viewTransform_->alpha);
}

double FieldObject::concatenatedContainerAlpha() {
    return Now(containerTransform_->alpha);
}

FieldObject::Placement FieldObject::containerPlacement() {
    return Placement{x(), y(), Now(containerTransform_->scaleX), Now(containerTransform_->scaleY),
                     rotation()};
}

void FieldObject::getContainerTransform(Transform2D& transform) {
    containerPlacement().fill(transform);
}

void FieldObject::viewPlacement(Placement& placement) {
    PropTransform2DObject& view = *viewTransform_;
    const double vx = Now(view.x);
    const double vy = Now(view.y);
    // A view at rest is skipped, since Soften would divide by a length of zero. x and y are then
    // not written, so the placement passed in must be a fresh one.
    if (vx != 0 || vy != 0) {
        const double length = std::sqrt(vx * vx + vy * vy);
        // Left and top limits are negative, so the sign is turned to get a positive length. For vx
        // = -30, vy = 0 and a left limit of -20 the view is drawn at about -12.5.
        const double limX = vx >= 0 ? currentMaxOffset_.right : -currentMaxOffset_.left;
        const double limY = vy >= 0 ? currentMaxOffset_.bottom : -currentMaxOffset_.top;
        placement.x = Soften(vx, length, limX);
        placement.y = Soften(vy, length, limY);
    }
    placement.scaleX = Now(view.scaleX);
    placement.scaleY = Now(view.scaleY);
    const double z = Now(view.z);
    // Height is shown as size: with a limit of 0.5 a z of 0.5 gives k = 1.25, and however large z
    // grows, k stays within 1.5. A limit of zero switches this off and avoids dividing by it.
    if (z != 0 && currentMaxHeight_ != 0) {
        const double h = currentMaxHeight_;
        const double k = 1 + (2 / std::numbers::pi) * h * std::atan(z / h);
        placement.scaleX *= k;
        placement.scaleY *= k;
    }
    placement.rotation = Radians(Now(view.angle));
}

void FieldObject::getViewTransform(Transform2D& transform) {
    Placement placement;
    viewPlacement(placement);
    placement.fill(transform);
}

void FieldObject::getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix) {
    // Written out rather than through a Placement: this runs for every object every frame.
    const double scaleX = Now(containerTransform_->scaleX);
    const double scaleY = Now(containerTransform_->scaleY);
    const double turn = rotation();
    matrix.tx = x();
    matrix.ty = y();
    // All six entries are written on this path too, because the caller's matrix may hold old
    // values.
    if (turn == 0) {
        matrix.a = scaleX;
        matrix.b = 0;
        matrix.c = 0;
        matrix.d = scaleY;
        return;
    }
    const double sin = std::sin(turn);
    const double cos = std::cos(turn);
    matrix.a = scaleX * cos;
    matrix.b = -scaleY * sin;
    matrix.c = scaleX * sin;
    matrix.d = scaleY * cos;
}

// False means that there is no key to compare, so the caller cannot conclude that the container
// stands still. BaseFieldObject answers with a real one.
bool FieldObject::containerKey(uint64_t&) {
    return false;
}

void FieldObject::getContainerMatrixOn(FieldObject& carrier, kestrel::Matrix2D& matrix) {
    kestrel::Matrix2D parent;
    carrier.getConcatenatedContainerMatrix(parent);
    // The qualified call reads this object's own container transform alone, whatever an override
    // adds for a carrier. The product with the carrier's matrix then replaces it in place.
    FieldObject::getConcatenatedContainerMatrix(matrix);
    parent.append(matrix, matrix);
}

void FieldObject::getConcatenatedMatrix(kestrel::Matrix2D& matrix) {
    getConcatenatedContainerMatrix(matrix);
    // Most views sit plainly in their container.
    if (viewTransform_->isPlain())
        return;
    Placement placement;
    viewPlacement(placement);
    kestrel::Matrix2D view;
    placement.fill(view);
    matrix.append(view, matrix);
}

void FieldObject::bringToFront() {
    if (!orderToken_)
        return;
    // Outside a field there is no token and so no order to change. After a change of token the
    // sort must be invalidated, or the views would keep their old place; the three methods below
    // follow the same steps.
    orderToken_->exchange();
    invalidateViewSorts();
}

void FieldObject::bringToBackground() {
    if (!orderToken_)
        return;
    orderToken_->exchangeForSmallest();
    invalidateViewSorts();
}

void FieldObject::putBefore(FieldObject& other) {
    if (!orderToken_ || !other.orderToken_)
        return;
    orderToken_->putBefore(*other.orderToken_);
    invalidateViewSorts();
}

void FieldObject::putAfter(FieldObject& other) {
    if (!orderToken_ || !other.orderToken_)
        return;
    orderToken_->putAfter(*other.orderToken_);
    invalidateViewSorts();
}

void FieldObject::invalidateViewSorts() {
    // Covers the primary view alone; a class with more views overrides this.
    if (ObjectView* view = primaryView())
        view->invalidateSort();
}

void FieldObject::allowRemove() {
    // The reference is dropped explicitly because setDeadFX forgets the dead effect before
    // interrupting it, so its end no longer does so.
    setDeadFX(nullptr);
    onVisualDropsRef();
}

void FieldObject::onOrderTokenChanged(OrderToken*) {}

// Interrupting changes the list that is being walked, so callers ask here first and get an
// exception instead.
void FieldObject::requireOutsideAdvance(const char* operation) const {
    if (field_ && field_->fxList.updating())
        throw kestrel::KestrelError("fx_list_updating",
                                    "FieldObject.$(operation) interrupts effects, which is refused "
                                    "while the field's animation list advances",
                                    std::make_shared<Record>(Record{{"operation", operation}}));
}

void FieldObject::setDeadFX(FXWrap* fx) {
    if (fx == deadFX_)
        return;
    // Only a wrap recorded in fxes_ reports its end to this object; with any other the visual
    // reference would wait for an end that never comes here.
    if (fx && std::find(fxes_.begin(), fxes_.end(), fx) == fxes_.end())
        throw kestrel::KestrelError("foreign_dead_fx",
                                    "FieldObject.deadFX: the wrap is not a running effect of this "
                                    "object ($(class))",
                                    std::make_shared<Record>(Record{{"class", className()}}));
    if (deadFX_) {
        requireOutsideAdvance("deadFX");
        FXWrap* old = deadFX_;
        // Forgotten before the interrupt, so that onFXCompleted treats the old wrap as an ordinary
        // effect. Otherwise replacing a dead effect would drop the visual reference early.
        deadFX_ = nullptr;
        field_->fxList.interrupt(old);
    }
    deadFX_ = fx;
}

void FieldObject::onFXCompleted(FXWrap* fx) {
    // The end of the dead effect is what releases the visual side; the end of any other effect
    // only shortens the list.
    if (fx == deadFX_) {
        deadFX_ = nullptr;
        onVisualDropsRef();
    }
    auto it = std::find(fxes_.begin(), fxes_.end(), fx);
    // The last wrap fills the gap, so removal is cheap but the list keeps no launch order.
    if (it != fxes_.end()) {
        *it = fxes_.back();
        fxes_.pop_back();
    }
}

FXWrap* FieldObject::runCustomFX(kestrel::FX* fx) {
    if (!field_) {
        Log.error(LogSender, "An effect was launched on $(class) outside a field",
                  Record{{"class", className()}});
        return nullptr;
    }
    FXWrap* wrap = field_->fxList.run(fx);
    fxes_.push_back(wrap);
    // The callback captures this object, which is why the destructor clears it on wraps that are
    // still running.
    wrap->setCompletionCallback([this](FXWrap* done) { onFXCompleted(done); });
    return wrap;
}

// The common path of the scripted effects: finds the function by reference or by name, calls it
// with the arguments and runs the node it returns. Inside a field a missing function, a failed
// call or a missing argument object still gives a wrap, on the empty animation, so callers can use
// the result alike. Outside a field the result is null.
FXWrap* FieldObject::launch(const std::string& name, const kestrel::LuaReference* ref,
                            const Launch& args) {
    if (!field_ || !containerTransform_) {
        Log.error(LogSender, "Effect $(name) was launched on $(class) outside a field",
                  Record{{"name", name}, {"class", className()}});
        return nullptr;
    }
    if (args.hasMissingOther()) {
        Log.warning(LogSender, "Effect $(name) was given an object without transforms",
                    Record{{"name", name}});
        return runCustomFX(&kestrel::FXZero::Instance);
    }
    LuaState& lua = *field_->resources.lua;
    // The stack height is noted here and restored on the ways out below, whatever the script or a
    // failed call left there.
    const int top = lua.getTop();
    bool found = true;
    if (ref)
        ref->push(lua);
    else
        found = field_->resources.fx.pushFunction(name, lua);
    if (!found || lua.isNil(-1)) {
        lua.setTop(top);
        // A board without its effect scripts meets this on every launch: the message's record
        // is built only when a handler takes warnings.
        if (Log.willAccept(kestrel::LogLevel::WARNING))
            Log.warning(LogSender, "Effect $(name) not found!", Record{{"name", name}});
        return runCustomFX(&kestrel::FXZero::Instance);
    }
    kestrel::FX* node = nullptr;
    try {
        args.push(lua);
        // A negative result is a script error: node stays null and the empty animation runs
        // instead.
        if (lua.pcall(args.count(), 1, "effect '" + name + "'") >= 0)
            node = kestrel::LuaFXTypes::ToNode(lua, -1);
    } catch (const std::exception& e) {
        lua.setTop(top);
        Log.error(LogSender, "Effect $(name) failed: $(e)",
                  Record{{"name", name}, {"e", std::string(e.what())}});
    }
    // Counted by the wrap before the result leaves the stack.
    FXWrap* wrap = runCustomFX(node ? node : &kestrel::FXZero::Instance);
    lua.setTop(top);
    return wrap;
}

FXWrap* FieldObject::runFX(const std::string& id) {
    return launch(id, nullptr, Launch().view(*this));
}

// The script gets the view first and the container second; the other launches that pass both use
// the opposite order.
FXWrap* FieldObject::runFXWithViewAndContainer(const std::string& id) {
    return launch(id, nullptr, Launch().transforms(*this, true));
}

FXWrap* FieldObject::runFXFunc(const kestrel::LuaReference& ref) {
    // The name only labels messages here, as the function comes from the reference and no lookup
    // is made.
    return launch(FunctionName, &ref, Launch().transforms(*this, false));
}

FXWrap* FieldObject::runFXWithContainer(const std::string& id) {
    return launch(id, nullptr, Launch().transforms(*this, false));
}

FXWrap* FieldObject::runFXWithTargetTransform(const std::string& id, PropTransform2D& transform) {
    // The handle lives as long as this object's container transform, not the one passed in. The
    // caller must keep that transform alive at least until this object is destroyed.
    return launch(id, nullptr, Launch().transform(&transform, containerTransform_));
}

FXWrap* FieldObject::runFXWithContainerAndNumber(const std::string& id, double value) {
    return launch(id, nullptr, Launch().transforms(*this, false).number(value));
}

FXWrap* FieldObject::runFXWithFlag(const std::string& id, bool flag) {
    return launch(id, nullptr, Launch().view(*this).flag(flag));
}

FXWrap* FieldObject::runFXWithNumber(const std::string& id, double value) {
    return launch(id, nullptr, Launch().view(*this).number(value));
}

FXWrap* FieldObject::runFXWithTwoNumbers(const std::string& id, double value1, double value2) {
    return launch(id, nullptr, Launch().view(*this).number(value1).number(value2));
}

FXWrap* FieldObject::runFXWithString(const std::string& id, const std::string& value) {
    return launch(id, nullptr, Launch().view(*this).text(value));
}

FXWrap* FieldObject::runFXWithContainerAndString(const std::string& id, const std::string& value) {
    return launch(id, nullptr, Launch().transforms(*this, false).text(value));
}

FXWrap* FieldObject::runFXWithNumberAndString(const std::string& id, double value1,
                                              const std::string& value2) {
    return launch(id, nullptr, Launch().view(*this).number(value1).text(value2));
}

FXWrap* FieldObject::runFXWithPos(const std::string& id, double px, double py) {
    return launch(id, nullptr, Launch().transforms(*this, false).number(px).number(py));
}

FXWrap* FieldObject::runFXWithTwoPos(const std::string& id, double x1, double y1, double x2,
                                     double y2) {
    return launch(id, nullptr,
                  Launch().transforms(*this, false).number(x1).number(y1).number(x2).number(y2));
}

FXWrap* FieldObject::runFXMovingTo(const std::string& id, double px, double py) {
    // Asked before the launch. When the field has no such effect nothing would animate the move,
    // so the object is put at its destination at once; an existing effect is left to do the moving
    // itself.
    const bool carried = field_ && field_->resources.fx.has(id);
    FXWrap* effect = runFXWithPos(id, px, py);
    if (!carried && containerTransform_)
        placeAtPosition(px, py);
    return effect;
}

FXWrap* FieldObject::runFXMovingBetween(const std::string& id, double x1, double y1, double x2,
                                        double y2) {
    const bool carried = field_ && field_->resources.fx.has(id);
    FXWrap* effect = runFXWithTwoPos(id, x1, y1, x2, y2);
    if (!carried && containerTransform_)
        placeAtPosition(x2, y2);
    return effect;
}

FXWrap* FieldObject::runFXWithTwoPosAndNumber(const std::string& id, double x1, double y1,
                                              double x2, double y2, double value) {
    return launch(id, nullptr,
                  Launch()
                      .transforms(*this, false)
                      .number(x1)
                      .number(y1)
                      .number(x2)
                      .number(y2)
                      .number(value));
}

FXWrap* FieldObject::runFXWithObject(const std::string& id, FieldObject& object) {
    Launch args;
    args.transforms(*this, false);
    // The script receives four transforms: this container and view, then the other's. Each pair is
    // tied to its own object's life, so destroying one leaves the handles of the other valid. An
    // object already destroyed has none to pass.
    if (object.containerTransform_)
        args.transforms(object, false);
    else
        args.missingOther();
    return launch(id, nullptr, args);
}

FXWrap* FieldObject::runFXWithObjectAndNumber(const std::string& id, FieldObject& object,
                                              double px) {
    Launch args;
    args.transforms(*this, false);
    if (object.containerTransform_)
        args.transforms(object, false).number(px);
    else
        args.missingOther();
    return launch(id, nullptr, args);
}

// Keeps a count per tag: set, inc, dec, dec on a new tag runs through 1, 2, 1, 0. The count is
// updated before the primary view and then the listeners are told, so they read the new state. An
// action outside the four known ones changes no count but is still passed on.
void FieldObject::notifyTag(const std::string& tag, const std::string& action) {
    if (!tags_)
        tags_ = std::make_unique<std::map<std::string, int32_t>>();
    auto it = tags_->find(tag);
    const int32_t count = it == tags_->end() ? 0 : it->second;
    if (action == "set") {
        (*tags_)[tag] = 1;
    } else if (action == "inc") {
        (*tags_)[tag] = count + 1;
    } else if (action == "dec") {
        // A tag that goes keeps its entry at 0 (absent to isTag), so that effects setting and
        // clearing it every round allocate nothing after the first.
        if (it != tags_->end())
            it->second = count - 1;
        else
            (*tags_)[tag] = -1;
    } else if (action == "unset") {
        if (it != tags_->end())
            it->second = 0;
    }
    if (ObjectView* view = primaryView())
        view->on_message(tag, action);
    eachListener(
        [&](IFieldObjectListener& listener) { listener.onTagNotified(*this, tag, action); });
}

bool FieldObject::isTag(const std::string& tag) const {
    if (!tags_)
        return false;
    auto it = tags_->find(tag);
    // Any count but zero means tagged, so a dec on an unknown tag, which stores -1, also answers
    // true until an inc brings it back to 0.
    return it != tags_->end() && it->second != 0;
}

void FieldObject::hideWaveSpawn() {
    // Hides the picture through the view alone; the container's alpha stays as it was.
    viewTransform_->alpha.setBase(0);
}

void FieldObject::dispose() {
    // Calls the virtual destroy, so subclass teardown runs too. A pooled class such as
    // BubbleObject extends this by giving itself back afterwards.
    destroy();
}

void FieldObject::onBounce(bool, double) {}

void FieldObject::preupdate(double) {}

void FieldObject::sound_play(const std::string& name, const std::string& tag) {
    // Other fields stay silent; only the primary one plays.
    if (!field_ || !field_->isPrimary())
        return;
    std::shared_ptr<kestrel::AudioPlayback> playback = field_->play_sound(name);
    // A sound without a tag is not recorded: it plays to its end, and neither sound_fade nor
    // destroy reaches it.
    if (tag.empty() || !playback)
        return;
    // A tag names one sound at a time, so the earlier one fades out before the new one takes its
    // entry.
    dropPlayback(tag, TaggedSoundFadeSeconds);
    if (!playbacks_)
        playbacks_ = std::make_shared<Playbacks>();
    (*playbacks_)[tag] = playback;
    // The callback may run after this object is gone, so it holds the map weakly and never touches
    // the object.
    std::weak_ptr<Playbacks> held = playbacks_;
    playback->setOnFinish([held, tag](kestrel::AudioPlayback& finished) {
        std::shared_ptr<Playbacks> playbacks = held.lock();
        if (!playbacks)
            return;
        auto it = playbacks->find(tag);
        // A sound that was replaced still finishes its fade later, when the tag already belongs to
        // its successor. Comparing the playback keeps that late end from erasing the new entry.
        if (it != playbacks->end() && it->second.get() == &finished) {
            // The entry may hold the last reference of the playback that is calling back.
            std::shared_ptr<kestrel::AudioPlayback> keep = std::move(it->second);
            playbacks->erase(it);
        }
    });
}

void FieldObject::sound_fade(const std::string& tag, double time) {
    dropPlayback(tag, time);
}

void FieldObject::dropPlayback(const std::string& tag, double fadeSeconds) {
    if (!playbacks_)
        return;
    auto it = playbacks_->find(tag);
    if (it == playbacks_->end())
        return;
    // Taken out of the map before the fade begins, so a finish reported during the call finds no
    // entry to erase.
    std::shared_ptr<kestrel::AudioPlayback> playback = std::move(it->second);
    playbacks_->erase(it);
    kestrel::AudioEffectFadeOut::Apply(std::move(playback), fadeSeconds);
}

void FieldObject::addMoving() {
    // Goes to whichever view is primary at the time of the call, and does nothing when there is
    // none; removeMoving works the same way.
    if (ObjectView* view = primaryView())
        view->addMoving();
}

void FieldObject::removeMoving() {
    if (ObjectView* view = primaryView())
        view->removeMoving();
}

}  // namespace match3
