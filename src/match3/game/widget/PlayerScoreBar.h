#pragma once
// The system's handle on one side's score bar, which the scripts draw and animate: the flying
// score pickups of its board end at the bar's "pickupTarget" (read once, when the bar is
// made), and every arriving score and every reset of the score goes to the table's "add_score"
// and "reset_score", called with the score alone, protected, with no results. A failing or
// missing function is logged by the Lua bridge and ignored.
//
// A table without "pickupTarget" gives a bar with no target: the pickups have nothing to fly
// to and their score is added at once.

#include <cstdint>
#include <memory>

#include "display/tree/DisplayObject.h"
#include "match3/game/screen/GameScreenParts.h"

namespace kestrel {
class LuaReference;
}

namespace match3 {

class PlayerScoreBar final : public IScoreBar {
public:
    static constexpr const char* AddContext = "add score to progress bar";
    static constexpr const char* ResetContext = "reset score on progress bar";

    // Reads "pickupTarget" from the table; a value that is neither nil nor a display object
    // handle raises the Lua bridge's type error ("expected value of type
    // kestrel::DisplayObject but got ...").
    explicit PlayerScoreBar(std::shared_ptr<kestrel::LuaReference> table);
    ~PlayerScoreBar() override;
    PlayerScoreBar(const PlayerScoreBar&) = delete;
    PlayerScoreBar& operator=(const PlayerScoreBar&) = delete;

    kestrel::DisplayObject* getPickupTarget() override { return target_.get(); }
    void addScoreFromPickup(PickupInstance* pickup, int32_t score) override;
    void addScore(int32_t score);
    void resetScore(int32_t score);
    void reset(int32_t score) override { resetScore(score); }
    // The bar's own shine and highlight are the scripts' business.
    void startShine(double) override {}
    void startHighlight(double) override {}
    // Releases the table reference and the target; later calls reach no script.
    void dispose();

private:
    void call(const char* key, const char* context, int32_t score);

    std::shared_ptr<kestrel::LuaReference> table_;
    kestrel::DisplayObjectRef target_;
};

}  // namespace match3
