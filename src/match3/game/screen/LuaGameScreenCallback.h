#pragma once
// The scripts' match screen as the controller sees it: the functions of the table the scripts
// hand over, each kept by its key at construction (a missing key keeps nil, so calling it
// fails) and the table itself released. Every call is protected and leaves the Lua stack as it
// found it: a Lua error is logged ("Lua error in <label>", sender "lua") and goes no further,
// since most of these calls come from the engine's reports, which must not unwind. Once
// disposed, or once the Lua context is gone, no script is reached: the results are the ones
// of a failed call.
//
// The primary field widget reaches "shootPrelevelBoost" as its Lua object, pushed by the push
// given at construction: "core.game.match3" gives the one of its registered type, tests give
// one of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "match3/game/screen/GameScreenParts.h"

namespace kestrel {
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

// The function under `key` of the table at idx, kept as a reference (to nil when missing).
std::shared_ptr<kestrel::LuaReference> KeepScriptFunction(kestrel::LuaState& lua, int idx,
                                                          const std::string& key);

// One protected call of the kept function on the state it belongs to: `push` pushes the
// arguments and answers their count; `read`, when given, reads the one result at the top.
// Answers whether the function ran without error; nothing is called (false) for a released
// reference or a context that is gone.
bool CallScriptFunction(const std::shared_ptr<kestrel::LuaReference>& function,
                        const std::string& label,
                        const std::function<int(kestrel::LuaState&)>& push,
                        const std::function<void(kestrel::LuaState&)>& read = {});

class LuaGameScreenCallback final : public IGameScreenCallback {
public:
    // Pushes the Lua object of a field widget.
    using WidgetPusher = std::function<void(kestrel::LuaState&, IGameFieldWidget&)>;

    // Reads the seven functions from the table on `lua` and releases `table`. Raises
    // std::invalid_argument without a table or a widget push.
    LuaGameScreenCallback(kestrel::LuaState& lua, std::shared_ptr<kestrel::LuaReference> table,
                          WidgetPusher pushWidget);

    void dispose() override;
    void showTutorial(std::string_view symbol, std::string_view text) override;
    void showSkipTutorial(bool active) override;
    // An empty id (no hint) and absent views reach the script as nil.
    void showHint(const std::string& hintId, kestrel::DisplayObject* first,
                  kestrel::DisplayObject* second, bool skippable) override;
    // The script gets one function (bought, count). Its first answer counts: true buys the
    // count cut to a whole number, false cancels. A purchase of less than one move (or of no
    // finite number) is refused with a warning and the dialog still waits; a call after the
    // answer is logged and ignored.
    void showBuyMoves(std::function<void(int32_t)> bought, std::function<void()> canceled) override;
    // The script's delay in seconds; 0 when it fails or answers anything but a finite number
    // of at least 0.
    double shootPrelevelBooster(IGameFieldWidget& widget, const PrelevelBoost& boost, double x,
                                double y) override;
    // The script gets one function that starts the boosts; they start at once when the script
    // fails before calling it. They start once: a later call is logged and ignored.
    void onPrelevelBoostersStart(std::function<void()> start) override;
    void hidePrelevelBoosters() override;

private:
    std::shared_ptr<kestrel::LuaReference> showTutorial_;
    std::shared_ptr<kestrel::LuaReference> showSkipTutorial_;
    std::shared_ptr<kestrel::LuaReference> showHint_;
    std::shared_ptr<kestrel::LuaReference> showBuyMoves_;
    std::shared_ptr<kestrel::LuaReference> shootPrelevelBoost_;
    std::shared_ptr<kestrel::LuaReference> hidePrelevelBoost_;
    std::shared_ptr<kestrel::LuaReference> onPrelevelBoostersStart_;
    WidgetPusher pushWidget_;
};

}  // namespace match3
