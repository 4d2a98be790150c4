#pragma once
// The shoutouts of a field: short screen-wide messages ("MovesFive", "WellDone", ...) that
// the presenter starts by id. A modal one holds the engine while it runs. The field's player
// sees every configured shoutout; the opponent's field shows only those configured for it.
// The pictures come with the shoutout resources; this keeps the configuration, the running
// shoutouts and their time.
// Issue 71 builds the rest.

#include <map>
#include <string>
#include <vector>

namespace match3 {

class GameFieldView;

class ShoutoutController {
public:
    struct Shoutout {
        double seconds = 1;
        bool modal = true;
        bool onOpponentField = false;
    };

    // The ids the presenter starts, each modal for one second, on the player's field only.
    ShoutoutController();

    void initialize(GameFieldView* view) { view_ = view; }
    void configure(const std::string& id, Shoutout shoutout) { config_[id] = shoutout; }
    // Whether the shoutouts are the player's (every one shows) or the opponent's.
    void setInteractive(bool interactive) { interactive_ = interactive; }

    // Starts the shoutout and answers true, or answers false when it does not show on this
    // field. An id without configuration logs a warning and shows nothing.
    bool startShoutout(const std::string& id);
    void update(double dt);
    void prerender() {}
    // A modal shoutout runs.
    bool isBlocking() const;
    void reset() { running_.clear(); }
    void clearAll() { running_.clear(); }

    // Every shoutout started since construction, in order.
    const std::vector<std::string>& started() const { return started_; }

private:
    struct Running {
        std::string id;
        double left = 0;
        bool modal = false;
    };

    GameFieldView* view_ = nullptr;
    bool interactive_ = false;
    std::map<std::string, Shoutout> config_;
    std::vector<Running> running_;
    std::vector<std::string> started_;
};

}  // namespace match3
