#pragma once
// The scripts' boosters panel as the controller sees it: the functions "select_booster" and
// "spend_booster" of the table the scripts hand over, kept at construction (a missing key
// keeps nil, so calling it fails) and the table itself released. Both calls are protected and
// leave the Lua stack as they found it; a Lua error is logged ("Lua error in <label>", sender
// "lua"). Once disposed, or once the Lua context is gone, no script is reached.

#include <memory>
#include <string>

#include "match3/game/screen/GameScreenParts.h"

namespace kestrel {
class LuaReference;
}

namespace match3 {

class BoostersPanelProxy final : public IBoostersPanel {
public:
    // Reads the two functions on the table's own state and releases `table`. Raises
    // std::invalid_argument without a table.
    explicit BoostersPanelProxy(std::shared_ptr<kestrel::LuaReference> table);

    void dispose() override;
    // An empty id (the selection cleared) reaches the script as nil. Answers the display
    // object the script gives; none when it gives anything else or fails.
    kestrel::DisplayObject* selectBooster(const std::string& booster) override;
    void spendBooster(const std::string& booster) override;

private:
    std::shared_ptr<kestrel::LuaReference> selectBooster_;
    std::shared_ptr<kestrel::LuaReference> spendBooster_;
};

}  // namespace match3
