/*
 * Buffers input as pooled records and turns them into display-tree events in a single pass. Moves,
 * presses, releases and sent events go into pending_ without firing anything. process applies each
 * record through processRecord, and validate hit-tests the position and fires the resulting events
 * into queued_. Those events are dispatched only after the records are released. Ids index
 * inputs_, and an id is reused only once its end record is processed or reset starts over. resize
 * must come before moves, because the scale factors start as NaN.
 */
#include "display/events/UserInputController.h"

#include <cmath>
#include <limits>

#include "debug/Profiler.h"
#include "display/events/EventDispatcher.h"
#include "display/events/UIEvent.h"
#include "error/Error.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A taken object may have been used before, so beginInput assigns the fields itself rather than
// relying on defaults.
FreeList<TouchInput>& Inputs() {
    return FreeList<TouchInput>::Shared();
}

FreeList<TouchInputEvent>& Records() {
    return FreeList<TouchInputEvent>::Shared();
}

// Two positions are the same only when both coordinates are equal numbers.
bool SamePosition(const TouchInput& touch, double x, double y) {
    return touch.x == x && touch.y == y;
}

// Checked before the dispatcher is taken, which a refused construction would never give back.
DisplayObject* RequireRoot(DisplayObject* root) {
    if (!root)
        throw Error("UserInputController needs a root");
    return root;
}

}  // namespace

UserInputController::UserInputController(DisplayObject* root)
    : root_(RequireRoot(root)),
      dispatcher_(EventDispatcher::Take()),
      xFactor_(NaN),
      yFactor_(NaN) {}

UserInputController::~UserInputController() {
    reset();
    dispatcher_->dispose();
}

TouchInput* UserInputController::liveInput(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= inputs_.size())
        return nullptr;
    return inputs_[static_cast<size_t>(id)];
}

const TouchInput* UserInputController::input(int32_t id) const {
    return liveInput(id);
}

int32_t UserInputController::beginInput() {
    int32_t id;
    if (!freeIds_.empty()) {
        // The last released id goes out first: after 0 and then 1 are released, the next two
        // inputs get 1 and then 0. Reuse keeps inputs_ from growing with each new touch.
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = nextId_++;
    }
    TouchInput* touch = Inputs().Take();
    touch->id = id;
    touch->x = touch->y = NaN;
    touch->active = false;
    touch->updated = false;
    touch->ending = false;
    touch->relatedObject = root_;
    if (static_cast<size_t>(id) >= inputs_.size())
        inputs_.resize(static_cast<size_t>(id) + 1, nullptr);
    inputs_[static_cast<size_t>(id)] = touch;
    return id;
}

void UserInputController::appendRecord(TouchInput* touch, TouchInputEvent::Type type, double x,
                                       double y, UIEvent* event) {
    TouchInputEvent* r = Records().Take();
    r->touch = touch;
    r->type = type;
    r->x = x;
    r->y = y;
    r->event = event;
    pending_.push_back(r);
}

void UserInputController::record(int32_t id, TouchInputEvent::Type type, double x, double y) {
    TouchInput* touch = liveInput(id);
    if (!touch || touch->ending)
        return;
    // Later records for this input are refused from here on, so its end is its last entry in
    // pending_ and nothing after it points at the input once it is back in the pool.
    if (type == TouchInputEvent::END_INPUT)
        touch->ending = true;
    if (!pending_.empty()) {
        TouchInputEvent* last = pending_.back();
        // Only the newest record can absorb another, which keeps the order between inputs: moves
        // of input 0, input 1 and input 0 again stay three records.
        if (last->touch == touch && last->type == TouchInputEvent::MOVE) {
            last->type = type;
            // Begin, end, cancel and end of input arrive with NaN and so keep the move's
            // coordinates: a move to (10, 20) followed by beginTouch becomes one BEGIN at (10,
            // 20).
            if (type == TouchInputEvent::MOVE || (!std::isnan(x) && !std::isnan(y))) {
                last->x = x;
                last->y = y;
            }
            return;
        }
    }
    appendRecord(touch, type, x, y, nullptr);
}

void UserInputController::moveTouch(int32_t id, double x, double y) {
    // Scaled when recorded, so a later resize leaves pending moves alone. With a stage 800 wide
    // and a scene 400 wide the factor is 0.5, and x = 100 is recorded as 50.
    double sx = x * xFactor_;
    double sy = y * yFactor_;
    if (std::isnan(sx) || std::isnan(sy))
        sx = sy = NaN;
    record(id, TouchInputEvent::MOVE, sx, sy);
}

void UserInputController::beginTouch(int32_t id) {
    record(id, TouchInputEvent::BEGIN, NaN, NaN);
}

void UserInputController::endTouch(int32_t id) {
    record(id, TouchInputEvent::END, NaN, NaN);
}

void UserInputController::cancelTouch(int32_t id) {
    record(id, TouchInputEvent::CANCEL, NaN, NaN);
}

void UserInputController::endInput(int32_t id) {
    record(id, TouchInputEvent::END_INPUT, NaN, NaN);
}

void UserInputController::sendEvent(int32_t id, UIEvent* event) {
    TouchInput* touch = liveInput(id);
    if (!touch || touch->ending || !event)
        return;
    event->addRef();
    appendRecord(touch, TouchInputEvent::USER_EVENT, NaN, NaN, event);
}

void UserInputController::resize(double stageWidth, double stageHeight, double sceneWidth,
                                 double sceneHeight) {
    xFactor_ = sceneWidth / stageWidth;
    yFactor_ = sceneHeight / stageHeight;
}

void UserInputController::queue(UIEvent* event) {
    event->addRef();
    queued_.push_back(event);
}

void UserInputController::fire(std::string_view type, bool chain, DisplayObject* node,
                               const TouchInput& touch) {
    UIEvent* event = UIEvent::Make(type, chain);
    // Node, position and id are passed at firing time, because by dispatch the input may have
    // moved on or gone back to the pool.
    event->prepareDispatch(node, touch.x, touch.y, touch.id);
    queue(event);
}

// Compares the node now under the input with the remembered relatedObject and fires the
// difference, then a move event whenever there is a position, even an unchanged one. With no
// position or no hit, the root stands in.
void UserInputController::validate(TouchInput& touch) {
    DisplayObject* root = root_.get();
    DisplayObject* pointed = touch.hasPosition() ? root->hitTest(touch.x, touch.y) : nullptr;
    if (!pointed)
        pointed = root;
    DisplayObject* old = touch.relatedObject.get();
    if (pointed != old) {
        const bool pressed = touch.active;
        fire(pressed ? UIEvent::TouchChange : UIEvent::TouchChangePassive, true, pointed, touch);
        // Shared ancestors get neither leave nor enter: going from B to C, both children of A,
        // leaves B and enters C. A null common lets both walks run to the top.
        DisplayObject* common = old ? old->getCommonAncestor(pointed) : nullptr;
        for (DisplayObject* n = old; n && n != common; n = n->parent())
            fire(pressed ? UIEvent::TouchLeave : UIEvent::TouchLeavePassive, false, n, touch);
        // Parent links lead outwards, so the path is collected first and fired backwards: outer
        // nodes are entered before the nodes inside them.
        enterPath_.clear();
        for (DisplayObject* n = pointed; n && n != common; n = n->parent())
            enterPath_.push_back(n);
        for (size_t i = enterPath_.size(); i-- > 0;)
            fire(pressed ? UIEvent::TouchEnter : UIEvent::TouchEnterPassive, false, enterPath_[i],
                 touch);
        touch.relatedObject = DisplayObjectRef(pointed);
    }
    if (touch.hasPosition())
        fire(touch.active ? UIEvent::TouchMove : UIEvent::TouchMovePassive, true,
             touch.relatedObject.get(), touch);
}

void UserInputController::validateUnlessUpdated(TouchInput& touch) {
    if (touch.updated)
        return;
    validate(touch);
    touch.updated = true;
}

void UserInputController::releaseInput(TouchInput* touch) {
    inputs_[static_cast<size_t>(touch->id)] = nullptr;
    freeIds_.push_back(touch->id);
    touch->relatedObject.reset();
    Inputs().Give(touch);
}

void UserInputController::processRecord(TouchInputEvent& r) {
    TouchInput& touch = *r.touch;
    // NaN equals nothing, so a move to no position always gets through and validate falls back to
    // the root. A move to the unchanged position is not tested here but later in the pass.
    if ((r.type == TouchInputEvent::MOVE || r.carriesCoordinates()) &&
        !SamePosition(touch, r.x, r.y)) {
        touch.x = r.x;
        touch.y = r.y;
        validate(touch);
        touch.updated = true;
    }
    switch (r.type) {
        case TouchInputEvent::CANCEL:
            validateUnlessUpdated(touch);
            fire(UIEvent::TouchCancel, true, touch.relatedObject.get(), touch);
            touch.active = false;
            break;
        case TouchInputEvent::BEGIN:
            validateUnlessUpdated(touch);
            fire(UIEvent::TouchBegin, true, touch.relatedObject.get(), touch);
            // Set only after validation, so change, enter and move events caused by this begin are
            // still passive. END and CANCEL clear the flag last, so theirs keep the pressed kind.
            touch.active = true;
            break;
        case TouchInputEvent::END:
            validateUnlessUpdated(touch);
            fire(UIEvent::TouchEnd, true, touch.relatedObject.get(), touch);
            touch.active = false;
            break;
        case TouchInputEvent::MOVE:
            break;
        case TouchInputEvent::END_INPUT:
            if (touch.active) {
                fire(UIEvent::TouchCancel, true, touch.relatedObject.get(), touch);
                touch.active = false;
            }
            // Dropping the position and the updated mark forces another validate, which falls back
            // to the root and fires the leave events. The input is no longer active by now, so
            // they are passive.
            if (touch.hasPosition()) {
                touch.x = touch.y = NaN;
                touch.updated = false;
            }
            validateUnlessUpdated(touch);
            releaseInput(&touch);
            r.touch = nullptr;
            break;
        case TouchInputEvent::USER_EVENT: {
            validateUnlessUpdated(touch);
            UIEvent* event = r.event;
            r.event = nullptr;
            event->prepareDispatch(touch.relatedObject.get(), touch.x, touch.y, touch.id);
            queue(event);
            // queue holds its own reference by now, so the event outlives the record's.
            event->removeRef();
            break;
        }
    }
}

void UserInputController::releaseRecords() {
    for (TouchInputEvent* r : pending_) {
        UIEvent* event = r->event;
        r->event = nullptr;
        r->touch = nullptr;
        Records().Give(r);
        if (event)
            event->removeRef();
    }
    pending_.clear();
}

void UserInputController::releaseEvents(std::vector<UIEvent*>& events) {
    // Emptied before the releases: when one raises ("double free"), the events already
    // released must not be released again by the next pass. The capacity is kept.
    std::vector<UIEvent*> releasing;
    releasing.swap(events);
    for (UIEvent* event : releasing)
        event->removeRef();
    releasing.clear();
    if (events.empty())
        events.swap(releasing);
}

void UserInputController::process() {
    // A nested pass would swap delivering_ while the dispatch loop is walking it.
    if (processing_)
        throw Error("UserInputController.process cannot run inside its own pass");
    processing_ = true;
    ProfilerSection section("ui-process");
    try {
        root_->precomputeTree();
        for (TouchInput* touch : inputs_) {
            if (touch)
                touch->updated = false;
        }
        for (TouchInputEvent* r : pending_)
            processRecord(*r);
        for (TouchInput* touch : inputs_) {
            if (touch && !touch->updated) {
                validate(*touch);
                touch->updated = true;
            }
        }
    } catch (...) {
        // A failed pass drops its records and fired events undispatched, but inputs it already
        // changed keep their new state.
        releaseRecords();
        releaseEvents(queued_);
        processing_ = false;
        throw;
    }
    // Done before dispatch so that records added by listeners land in an emptied pending_ and
    // survive until the next pass.
    releaseRecords();
    // Listeners run against delivering_, so one that calls reset clears queued_ without disturbing
    // the events being walked.
    delivering_.swap(queued_);
    try {
        for (UIEvent* event : delivering_)
            dispatcher_->dispatch(*event, root_.get());
    } catch (...) {
        releaseEvents(delivering_);
        processing_ = false;
        throw;
    }
    releaseEvents(delivering_);
    processing_ = false;
}

// Inputs can go back before the records that point at them, because releaseRecords only nulls
// those pointers and does not follow them.
void UserInputController::reset() {
    for (TouchInput*& touch : inputs_) {
        if (!touch)
            continue;
        touch->relatedObject.reset();
        Inputs().Give(touch);
        touch = nullptr;
    }
    inputs_.clear();
    freeIds_.clear();
    nextId_ = 0;
    releaseRecords();
    releaseEvents(queued_);
}

}  // namespace kestrel
