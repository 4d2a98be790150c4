#pragma once
// Test rig of the board's themed content: an application context whose display collection
// holds a small bundle of plain and themed board symbols and whose scripts provide the
// effects module "fx.effects" with theme tables. The current theme is restored after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "async/Async.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "shell/ApplicationContext.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/ResourceBundleWriter.h"

namespace match3::testing {

class FieldContentRig : public ::testing::Test {
protected:
    class Context : public kestrel::ApplicationContext {
    public:
        std::shared_ptr<kestrel::testsupport::MemoryFileSystem> fs =
            std::make_shared<kestrel::testsupport::MemoryFileSystem>();

    protected:
        std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override { return fs; }
    };

    // Every effect function answers the text "<table>.<name>" of where it was defined.
    static constexpr const char* Effects = R"(
        local function named(n) return function() return n end end
        return {
            burst = named("top.burst"),
            spark = named("top.spark"),
            flag = true,
            count = 3,
            dark = { burst = named("dark.burst"), glow = named("dark.glow") },
            light = { shine = named("light.shine") },
            default = { wave = named("default.wave") },
        }
    )";

    void SetUp() override {
        context.initialize(nullptr);
        addBundle(true);
        useEffects(Effects);
    }
    void TearDown() override { kestrel::Async::Instance().resetForTesting(); }

    // Symbols: "Chip" plain only; "Plate" plain and dark; "Gem" plain, dark and diamonds;
    // "Lamp" light only; "Effects.Burst" plain and dark; the fallback when asked for.
    void addBundle(bool withFallback) {
        kestrel::testing::ResourceBundleWriter w;
        const char* names[] = {
            "GameField.Chip",       "GameField.Plate",         "GameField_dark.Plate",
            "GameField.Gem",        "GameField_dark.Gem",      "GameField_diamonds.Gem",
            "GameField_light.Lamp", "GameField.Effects.Burst", "GameField_dark.Effects.Burst"};
        for (const char* name : names)
            w.symbol(name, w.compound({}));
        if (withFallback)
            w.symbol("GameField.MissingObject", w.compound({}));
        kestrel::ResourceBundle::parse(
            kestrel::ResourceBundleContext{context.render_device(), *context.fs,
                                           *context.resourceRegistry(), *context.tags(),
                                           *context.display(), *context.textureManager(),
                                           *context.imageManager(), *context.audio()},
            w.content());
    }

    // The source answers the next require of "fx.effects".
    void useEffects(const std::string& source) {
        kestrel::luatest::Eval(lua(), "package.loaded['fx.effects'] = nil");
        context.scriptRegistry()->put("fx.effects", "@fx/effects.lua",
                                      std::vector<uint8_t>(source.begin(), source.end()));
    }

    kestrel::LuaState& lua() { return *context.mainLua(); }

    // The template stored under the full name (null when none).
    kestrel::DisplayTemplatePtr stored(const std::string& fullName) const {
        return context.display()->findTemplate(fullName);
    }

    // Lines of the log at the level from the sender, rendered.
    std::vector<std::string> logged(const std::string& level, const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : log.at(level))
            if (line.sender == sender)
                out.push_back(line.text);
        return out;
    }

    CurrentThemeGuard theme;
    Context context;
    testing_support::LogCapture log;
};

}  // namespace match3::testing
