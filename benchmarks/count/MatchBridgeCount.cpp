// The match module's method bridge in one process, for counting instructions under callgrind:
//   gemvale_match_bridge_count MODE N   with a single-player match of the demo level waiting
//                                        for the first move, N rounds of a field widget's
//                                        "getProgress" and the controller's "isSafeToLeave":
//                                        MODE "lua" calls them from a Lua loop, MODE "native"
//                                        does their native work alone
// Prints what it did; measure.sh subtracts the same program doing none, and the native rounds
// from the Lua ones, which leaves the bridges (the Lua call, the self check, the results).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/game/EngineConstantsSource.h"
#include "match3/game/field/GameField.h"
#include "match3/game/lua/LuaGameModule.h"
#include "match3/game/lua/LuaMatchObjects.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/game/widget/GameFieldWidget.h"
#include "match3/level/Level.h"
#include "match3/level/Match3Level.h"
#include "match3/play/PlayFiles.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"

namespace {

// Adjacent literals join at compile time, so GEMVALE_TEST_DATA must be defined by the build as a
// string literal, not as a variable.
constexpr const char* DemoLevel = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";

class Constants final : public match3::IEngineConstantsSource {
public:
    // Calls ReadConstants again on each request and keeps nothing, so the caller's shared pointer
    // decides how long the result lives.
    std::shared_ptr<const match3::EngineConstants> engine_constants() override {
        return match3::PlayFiles::ReadConstants(match3::testsupport::FieldHarness::ConstantsFile);
    }
};

// Runs a chunk that takes no arguments and leaves no results, so the Lua stack is as high after it
// as before. What a chunk makes has to be stored in globals to be reached later.
void Run(kestrel::LuaState& lua, const std::string& source) {
    lua.loadString(source);
    lua.call(0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "lua") != 0 && std::strcmp(argv[1], "native") != 0)) {
        std::fprintf(stderr, "usage: %s lua|native COUNT\n", argv[0]);
        return 2;
    }
    const bool viaLua = std::strcmp(argv[1], "lua") == 0;
    // Text that is not a number gives 0, which is the same as asking for the baseline run: the
    // whole set-up and no rounds.
    const int count = std::atoi(argv[2]);
    Constants constants;
    match3::testsupport::FieldHarness harness;
    harness.load();
    kestrel::LuaContext& lua = *harness.context().mainLua();
    // The module gets a callback that returns the address of the local constants object. That
    // object is declared before the harness and the module, so it is destroyed after both.
    auto module = std::make_shared<match3::LuaGameModule>(harness.context(),
                                                          [&constants] { return &constants; });
    auto preload = std::make_shared<kestrel::LuaPreload>();
    preload->registerModule(match3::LuaGameModule::Name, module);
    lua.addProvider(preload);
    for (const char* type : {match3::Match3LevelTypeName, match3::Match3EnginePresetTypeName,
                             match3::Match3ControllerTypeName})
        lua.registerTypeMetatable(type, kestrel::Record{});
    auto level = std::make_shared<match3::Match3Level>();
    level->level = std::shared_ptr<match3::Level>(match3::PlayFiles::ReadLevel(DemoLevel));
    // A fixed seed, so that runs in either mode start from the same level and seed and their
    // counts can be subtracted.
    level->seed = 7;
    lua.pushObject(std::make_shared<match3::Match3LevelObject>(level));
    lua.setGlobal("LEVEL");
    // The registry hands out a reference to a preset it owns. The empty deleter lets a shared
    // pointer carry it without freeing it when the last Lua reference goes.
    lua.pushObject(std::make_shared<match3::Match3EnginePresetObject>(
        std::shared_ptr<const match3::Match3EnginePreset>(&match3::EnginePresetRegistry::Default(),
                                                          [](const auto*) {})));
    lua.setGlobal("PRESET");
    lua.pushObject(std::make_shared<match3::Match3ControllerObject>(
        std::make_shared<match3::InteractiveMatch3Controller>()));
    lua.setGlobal("DRIVER");
    // W and C are globals on purpose: they keep the widget and the controller reachable after this
    // chunk returns, for the lookups below and for the counted loop.
    Run(lua,
        "require 'core.display' require 'core.adaptive.ui' m3 = require 'core.game.match3' "
        "W = m3.CreateGameFieldWidget('primary', {}) C = m3.CreateGameController() "
        "C:attach('primary', W) C:attachInfo({}) C:attachPickup(m3.CreateGameScreenPickupLayer()) "
        "C:playMatch(LEVEL, PRESET, false, DRIVER) C:initialize() C:startPlay()");

    lua.getGlobal("W");
    // A plain pointer that owns nothing: the widget stays alive through the global W, so neither
    // it nor the field taken from it may be used once W is cleared.
    auto* widget =
        dynamic_cast<match3::GameFieldWidget*>(kestrel::LuaDisplayTypes::ToHandleNode(lua, -1));
    lua.getGlobal("C");
    auto controller =
        std::dynamic_pointer_cast<match3::LuaScreenController>(lua.toUserdataObject(-1));
    lua.pop(2);
    match3::GameField& field = widget->presenter();
    // Steps the match by hand, 1/30 s at a time, until it waits for a move, so the start of the
    // match falls equally on both modes. The cap of 20000 steps, about 667 s of game time, ends
    // the loop even if that state never comes.
    for (int i = 0; i < 20000 && field.state() != match3::GameField::StateReadyForMove; ++i)
        controller->controller.updateGame(1.0 / 30);

    double sum = 0;
    if (viaLua) {
        // Each round adds current, target and 1 if leaving is safe, as the native branch does.
        // With progress 0 of 500 and a safe controller, 3 rounds give 3 * 501 = 1503. Equal sums
        // in both modes show that they did the same work.
        lua.loadString(
            "local n, sum = ... for i = 1, n do local current, target = W:getProgress() "
            "if C:isSafeToLeave() then sum = sum + 1 end sum = sum + current + target end "
            "return sum");
        lua.pushNumber(count);
        lua.pushNumber(0);
        lua.call(2, 1);
        sum = lua.toNumber(-1);
        lua.pop();
    } else {
        for (int i = 0; i < count; ++i) {
            // Looked up inside the loop, so that its cost is part of each round.
            match3::GoalTaskList& tasks = field.requireEngine().taskList();
            sum += tasks.getTotalScore() + tasks.getTotalTarget();
            if (controller->controller.isSafeToLeave())
                sum += 1;
        }
    }
    std::printf("%s rounds %d sum %.0f\n", argv[1], count, sum);
    // The controller is disposed while Lua still holds it, then the C++ reference is dropped, and
    // only then are the globals cleared, which leaves the collector free to release the objects.
    controller->controller.dispose();
    controller.reset();
    Run(lua, "W = nil C = nil LEVEL = nil PRESET = nil DRIVER = nil");
    lua.gc();
    // Lua runs an object's finalizer in one collection and frees its memory in a later one, hence
    // a second pass.
    lua.gc();
    module->dispose();
    return 0;
}
