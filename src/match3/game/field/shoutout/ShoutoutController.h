#pragma once
// The shoutouts of a field: short announcements in the middle of the board ("MovesFive",
// "WellDone", ...) that the presenter starts by id, made from the templates of the field
// resources' shoutout resources. Their layer sits in the field view's centre node: above the
// board, placed from the middle of the widget and not scaled by the board's zoom.
//
// A modal shoutout holds the engine while it runs and makes later shoutouts wait in a queue,
// oldest first; the queue drains at the update after the modal one has ended, up to and
// including the next modal one. A modal shoutout still running after MaxModalSeconds of field
// time is ended with an error in the log, so that a long or endless animation cannot hold the
// engine for good.

#include <deque>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace match3 {

class GameField;
class GameFieldView;
class Shoutout;
class ShoutoutResources;

class ShoutoutController {
public:
    static constexpr double MaxModalSeconds = 20;
    static constexpr const char* LogSender = "shoutouts";

    explicit ShoutoutController(GameField& field);
    // Every shoutout, running or waiting, goes.
    ~ShoutoutController();
    ShoutoutController(const ShoutoutController&) = delete;
    ShoutoutController& operator=(const ShoutoutController&) = delete;

    // Puts the layer in the view's centre node (none: takes it out) and takes the resources
    // from the field resources.
    void initialize(GameFieldView* view);

    // False when no template has the id, or the field is not the player's own and the
    // template does not show on the opponent's; else makes the shoutout, starts it at once
    // unless a modal one runs (it waits then) and answers true.
    bool startShoutout(const std::string& id);
    // Once per frame with the field time.
    void update(double dt);
    // Copies the nodes' animated transforms into their views.
    void prerender();
    // A running shoutout is modal; waiting ones do not count.
    bool isBlocking() const;
    // End every running shoutout at once; the waiting ones start at the next update.
    void reset() { endRunning(); }
    void clearAll() { endRunning(); }
    void dispose() { endRunning(); }

    kestrel::DisplayObject& layer() const { return *layer_; }
    const std::vector<Shoutout*>& running() const { return running_; }
    size_t queued() const { return queue_.size(); }
    // Every shoutout started since construction (startShoutout answered true), in order.
    const std::vector<std::string>& started() const { return started_; }

private:
    void endRunning();
    // Starts the shoutout and lists it as running.
    void run(Shoutout& shoutout);

    GameField& field_;
    ShoutoutResources* resources_ = nullptr;
    kestrel::DisplayObjectRef layer_;
    std::vector<Shoutout*> running_;
    std::deque<Shoutout*> queue_;
    std::vector<std::string> started_;
};

}  // namespace match3
