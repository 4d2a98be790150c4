#pragma once
// Chip object test helpers: a field over the test's own effects, where every chip effect notes
// its name and its number of arguments in the global `launched` and lasts one second; chips made
// by the factory from a look; a cover that notes the chips it is attached to; and fixed board
// tunables for the wobble limits.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/chip/CellLayerView.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3::chiptesting {

constexpr const char* Effects = R"(
local fx = require("core.fx")
launched = ""
local function noting(name)
    return function(...)
        local note = name .. "/" .. select("#", ...)
        launched = launched == "" and note or launched .. "," .. note
        return fx.wait(1)
    end
end
-- Notes "name=number" for effects called with a number after the transform.
local function numbered(name)
    return function(_, number)
        local note = name .. "=" .. string.format("%g", number)
        launched = launched == "" and note or launched .. "," .. note
        return fx.wait(1)
    end
end
return {
    FoodLevelDestroy = numbered("FoodLevelDestroy"),
    FoodLevelDestroyEaten = numbered("FoodLevelDestroyEaten"),
    ChipFall = noting("ChipFall"),
    GumChipInstant = noting("GumChipInstant"),
    UngumChipInstant = noting("UngumChipInstant"),
    GumSlow = noting("GumSlow"),
    UngumSlow = noting("UngumSlow"),
    OmniPassive = noting("OmniPassive"),
    TintPassive = noting("TintPassive"),
    ActivateOmni = noting("ActivateOmni"),
}
)";

// A cover that rides on chips (its view drawn on theirs) and notes every attachment (the chip,
// or null when detached). Its view draws nothing and lives as long as the cover.
class NotingCover final : public CellLayerObject {
public:
    NotingCover() { initializeTile(blank_, FLAG_ATTACHABLE); }
    ~NotingCover() override {
        if (containerTransform())
            FieldObject::destroy();
    }
    void attach_to_chip(ChipObject* chip) override {
        CellLayerObject::attach_to_chip(chip);
        attachments.push_back(chip);
    }
    void dispose() override { FieldObject::destroy(); }

    std::vector<ChipObject*> attachments;

private:
    class BlankView final : public CellLayerView {
    public:
        BlankView() { initializeTileView(0); }
    };
    BlankView blank_;
};

class ChipFieldTest : public ::testing::Test {
protected:
    static constexpr double MaxOffset = 20;
    static constexpr double CoveredMaxOffset = 10;
    static constexpr double PlatedMaxOffset = 6;
    static constexpr double MaxHeight = 0.3;
    static constexpr double CoveredMaxHeight = 0.1;

    static testsupport::FieldHarness::OwnContent Content() {
        testsupport::FieldHarness::OwnContent content;
        content.bundle = kestrel::testing::ResourceBundleWriter().content();
        content.effects = Effects;
        return content;
    }

    void SetUp() override {
        harness.start();
        GameConstants& constants = harness.resources().gameConstants;
        constants.MaxOffset = MaxOffset;
        constants.CoveredMaxOffset = CoveredMaxOffset;
        constants.PlatedMaxOffset = PlatedMaxOffset;
        constants.MaxHeight = MaxHeight;
        constants.CoveredMaxHeight = CoveredMaxHeight;
    }

    GameField& field() { return harness.field(); }

    // A chip of the look, on the field.
    ChipObject& chip(const ChipLook& look = ChipLook{}) {
        ChipObject* object = ChipFactory::createChipFromLook(look);
        field().addObject(*object);
        return *object;
    }

    // The effects launched so far, as "name/argument count", comma separated.
    std::string launched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.getGlobal("launched");
        std::string text = lua.toString(-1).value_or("<none>");
        lua.pop();
        return text;
    }
    void clearLaunched() {
        kestrel::LuaState& lua = *harness.resources().lua;
        lua.loadString("launched = ''");
        lua.call(0, 0);
    }

    testsupport::FieldHarness harness{Content()};
};

}  // namespace match3::chiptesting
