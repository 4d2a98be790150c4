#pragma once
// Turns pointer and touch input into user-interface events on the display tree under one root
// (the scene). Each input (a touch point or the mouse pointer) is hit-tested against the tree,
// the node under it is tracked, and begin, move, end, cancel, change, enter and leave events,
// and the events a sender puts through an input (wheel, right button), are fired at it.
//
// Input is recorded first and acted on by process(): consecutive moves of one input collapse
// into one record, and a move followed by a begin, end, cancel or end of input becomes that
// record at the move's position. A pass recomputes the tree's bounds once, works through the
// records, re-tests every input not yet tested (a node may have moved under a still pointer),
// then dispatches the events it fired, in firing order. Records and events made by listeners
// wait for the next pass.
//
// Records for an id without a live input are ignored; an input whose end of input is already
// recorded counts as gone.

#include <cstdint>
#include <string_view>
#include <vector>

#include "display/events/TouchInput.h"
#include "display/tree/DisplayObject.h"

namespace kestrel {

class EventDispatcher;
class UIEvent;

class UserInputController {
public:
    explicit UserInputController(DisplayObject* root);
    ~UserInputController();
    UserInputController(const UserInputController&) = delete;
    UserInputController& operator=(const UserInputController&) = delete;

    // A new input: no position, not pressed, under the root. Its id is the last one released,
    // or the next never used.
    int32_t beginInput();
    // A move to the stage position (x, y), scaled into scene units; NaN is no position.
    void moveTouch(int32_t id, double x, double y);
    void beginTouch(int32_t id);
    void endTouch(int32_t id);
    void cancelTouch(int32_t id);
    void endInput(int32_t id);
    // Fires event at the node under the input in the next pass; holds a reference until then.
    void sendEvent(int32_t id, UIEvent* event);

    // The processing pass. Raises when called from a listener of its own pass.
    void process();
    void resize(double stageWidth, double stageHeight, double sceneWidth, double sceneHeight);
    // Forgets every input, free id, pending record and queued event; ids start at 0 again.
    void reset();

    DisplayObject* root() const { return root_.get(); }
    // The live input of the id (an ended one included until its record is processed), or null.
    const TouchInput* input(int32_t id) const;

private:
    TouchInput* liveInput(int32_t id) const;
    void record(int32_t id, TouchInputEvent::Type type, double x, double y);
    void appendRecord(TouchInput* touch, TouchInputEvent::Type type, double x, double y,
                      UIEvent* event);
    void processRecord(TouchInputEvent& record);
    void validate(TouchInput& touch);
    void validateUnlessUpdated(TouchInput& touch);
    void fire(std::string_view type, bool chain, DisplayObject* node, const TouchInput& touch);
    void queue(UIEvent* event);
    void releaseInput(TouchInput* touch);
    void releaseRecords();
    void releaseEvents(std::vector<UIEvent*>& events);

    DisplayObjectRef root_;
    int32_t nextId_ = 0;
    std::vector<int32_t> freeIds_;
    // Indexed by id; null where no input is live.
    std::vector<TouchInput*> inputs_;
    std::vector<TouchInputEvent*> pending_;
    std::vector<UIEvent*> queued_;
    std::vector<UIEvent*> delivering_;
    std::vector<DisplayObject*> enterPath_;
    EventDispatcher* dispatcher_;
    double xFactor_;
    double yFactor_;
    bool processing_ = false;
};

}  // namespace kestrel
