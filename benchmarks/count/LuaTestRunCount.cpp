// The scripts' play test in one process, for counting instructions under callgrind:
//   gemvale_lua_test_run_count CONSTANTS LEVEL MODE N
// MODE is "lua" (the editor module's RunTest called from a Lua coroutine, its progress
// function told of every game and answering whether N games are not yet played) or "stepped"
// (SteppedTestRun alone with the same runner, preset, level copy and a native progress
// callback answering the same; its table made by TestResults::toCSV as copyCSV makes the
// scripts'), both stepped between the frames of a headless host, 10 ms
// apart. Both make the same Lua context, editor module and level first, so measure.sh
// subtracts the same program playing none. Prints the mode, the games played and the result
// table's hash.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "adaptive/ui/Widget.h"
#include "async/Async.h"
#include "async/GreenThreadScheduler.h"
#include "count/SteppedRunTable.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "match3/editor/lua/EditorModule.h"
#include "match3/editor/test/SteppedTestRun.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Level.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/play/PlayFiles.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MemoryClipboard.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayTypes.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CONSTANTS LEVEL lua|stepped N\n", argv[0]);
        return 2;
    }
    const std::shared_ptr<const match3::EngineConstants> constants =
        match3::PlayFiles::ReadConstants(argv[1]);
    std::shared_ptr<match3::Level> level = match3::PlayFiles::ReadLevel(argv[2]);
    const std::string mode = argv[3];
    const int32_t games = std::atoi(argv[4]);

    kestrel::platform::HeadlessHost host;
    kestrel::Async::Instance().registerPermanent([] { return kestrel::Promise::Process(); });
    host.setFrameHandler([] {
        kestrel::GreenThreadScheduler::Instance().processFrame();
        kestrel::Async::Instance().process();
    });
    kestrel::platform::MemoryClipboard clipboard;
    match3::EditorHost editorHost;
    editorHost.constants = [constants] { return constants; };
    editorHost.clipboard = [&clipboard] { return &clipboard; };
    auto editor = std::static_pointer_cast<match3::EditorModule>(match3::CreateEditor(editorHost));
    kestrel::LuaContext lua("count");
    lua.openLibs();
    auto preload = std::make_shared<kestrel::LuaPreload>();
    preload->registerModule("core.game.level", std::make_shared<kestrel::LuaLevelModule>());
    preload->registerModule("core.game.editor", editor->get_lua_module());
    lua.addProvider(preload);
    // The canvas's base types, as "core.display" and "core.adaptive.ui" list them.
    kestrel::LuaDisplayTypes::RegisterClass<kestrel::Widget>(
        kestrel::luaui::WidgetType, kestrel::luadisplay::DisplayObjectType);
    lua.registerTypeMetatable(kestrel::luadisplay::DisplayObjectType, kestrel::Record{});
    lua.registerTypeMetatable(kestrel::luaui::WidgetType, kestrel::Record{});
    lua.loadString("editor = require('core.game.editor')");
    lua.call(0, 0);
    kestrel::LuaLevelModule::PushLevel(lua, level);
    lua.setGlobal("level");

    std::string table;
    int32_t played = 0;
    if (games > 0 && mode == "lua") {
        lua.loadString(
            "local n = ... done, played = false, 0 async(function() ok, results = "
            "editor.RunTest('', level, function(r) played = r:getDoneRuns() return played < n "
            "end) done = true end)");
        lua.pushNumber(games);
        lua.call(1, 0);
        for (bool done = false; !done;) {
            host.tick(10);
            lua.loadString("return done");
            lua.call(0, 1);
            done = lua.toBoolean(-1);
            lua.pop(1);
        }
        lua.loadString("results:copyCSV() return played");
        lua.call(0, 1);
        played = static_cast<int32_t>(lua.toNumber(-1));
        lua.pop(1);
        table = clipboard.getText().value_or("");
    } else if (games > 0 && mode == "stepped") {
        auto runner = std::make_unique<match3::TestRunner>(
            *constants, match3::EnginePresetRegistry::GetEditorPreset(std::nullopt));
        auto run = match3::SteppedTestRun::Start(std::move(runner), "", *level,
                                                 [&](const match3::TestRunResult& r) {
                                                     played = r.runsDone;
                                                     return played < games;
                                                 });
        table = SteppedRunTable(host, *run);
    }
    std::printf("%s %d %zu\n", mode.c_str(), played, std::hash<std::string>()(table));
    editor->reset();
    return 0;
}
