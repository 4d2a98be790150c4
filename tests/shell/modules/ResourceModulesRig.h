#pragma once
// Test rig of the resource modules: an application context over an in-memory content tree and
// a render device on a recording GPU context, with the Lua helpers the tests share.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/texture/ResourceLoadingSemaphore.h"
#include "lua/LuaTestSupport.h"
#include "platform/headless/RecordingGpuContext.h"
#include "shell/ApplicationContext.h"
#include "support/AtlasTableWriter.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"
#include "support/ResourceBundleWriter.h"

namespace kestrel::resmod_testing {

using luatest::Drain;
using luatest::Eval;

class ModuleContext : public ApplicationContext {
public:
    std::shared_ptr<IVirtualFileSystem> fs;
    // Set: the file system a reset puts in place of the current one.
    std::shared_ptr<IVirtualFileSystem> next;

protected:
    std::shared_ptr<IVirtualFileSystem> createVFS() override { return fs; }
    void resetVFS() override {
        if (next)
            setVirtualFileSystem(std::move(next));
    }
};

class ResourceModulesRig : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
        files->namesAddresses = true;
        context.fs = fileSystem();
        context.initialize(nullptr);
        context.render_device().on_context_acquired(gpu);
        Promise::ProcessAll();
        // Every result of a call as one text: "true, nil"; a list as {a|b}.
        Eval(lua(),
             "function show(...) local t, s = table.pack(...), {} for i = 1, t.n do local v = "
             "t[i] if type(v) == 'table' then local parts = {} for j, p in ipairs(v) do "
             "parts[j] = tostring(p) end v = '{' .. table.concat(parts, '|') .. '}' end "
             "s[i] = tostring(v) end return table.concat(s, ', ') end "
             "resmgr = require('core.resmgr') bundle = require('core.bundle')");
    }
    void TearDown() override {
        Async::Instance().resetForTesting();
        ResourceLoadingSemaphore::Set(Semaphore::Create(16));
    }

    // The content the context reads: the in-memory tree unless a test says otherwise.
    virtual std::shared_ptr<IVirtualFileSystem> fileSystem() { return files; }

    LuaState& lua() { return *context.mainLua(); }

    // Runs the body in a coroutine of the context, then frames of the host (its timers) and
    // drains, and gives the global "out".
    Value run(const std::string& body) {
        Eval(lua(), "out = nil async(function() " + body + " end)");
        for (int i = 0; i < 10; ++i) {
            host.tick(16);
            Drain();
        }
        return Eval(lua(), "return out");
    }

    // The table and a w × h opaque white image of the atlas "/bundle/<reference>".
    void addAtlas(int32_t w, int32_t h, const std::vector<testing::AtlasTablePiece>& pieces,
                  const std::string& reference) {
        files->files["/bundle/" + reference + ".atlas"] = testing::WriteAtlasTable(w, h, pieces);
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h) * 4, 255);
        files->files["/bundle/" + reference + ".png"] = ByteArray(
            testing_support::WritePng(static_cast<uint32_t>(w), static_cast<uint32_t>(h), pixels));
    }

    // A bundle at /bundle/ui.res: the atlas "ui" with the piece "button", the group
    // "GameUI.Task" over it, the sprite "GameUI.Task.Button", the format "GameUI.Title" and
    // the text field "GameUI.Task.Label" in it; the
    // atlas "combo" with its group "GameUI.TaskComboPlus" and the sprite
    // "GameUI.TaskComboPlus.TaskComboPlus"; and the group "GameUI" over both atlases.
    void addUiBundle() {
        addAtlas(64, 32, {{"button", 0, 0, 64, 32}}, "ui");
        addAtlas(16, 16, {{"combo", 0, 0, 16, 16}}, "combo");
        testing::ResourceBundleWriter w;
        testing::BundleRef atlas = w.atlas("ui");
        testing::BundleRef combo = w.atlas("combo");
        w.symbol("GameUI.Task", w.group({atlas}));
        w.symbol("GameUI.Task.Button",
                 w.sprite({-32, -16, 32, 16}, {-32, -16, 32, 16}, atlas, "button"));
        testing::BundleRef title = w.textFormat("DejaVu Sans", 20, 0x336699);
        w.symbol("GameUI.Title", title);
        w.symbol("GameUI.Task.Label", w.textField(title, "Go", 100, 20, false, false));
        w.symbol("GameUI.TaskComboPlus", w.group({combo}));
        w.symbol("GameUI.TaskComboPlus.TaskComboPlus",
                 w.sprite({-8, -8, 8, 8}, {-8, -8, 8, 8}, combo, "combo"));
        w.symbol("GameUI", w.group({atlas, combo}));
        files->files["/bundle/ui.res"] = w.file();
    }

    // Lines of the log at the level whose template is the given one.
    size_t logged(const std::string& level, const std::string& tmpl) const {
        size_t n = 0;
        for (const auto& line : log.at(level))
            n += line.tmpl == tmpl ? 1 : 0;
        return n;
    }

    platform::HeadlessHost host;
    platform::RecordingGpuContext gpu;
    std::shared_ptr<testsupport::MemoryFileSystem> files =
        std::make_shared<testsupport::MemoryFileSystem>();
    testing_support::LogCapture log;
    ModuleContext context;
};

}  // namespace kestrel::resmod_testing
