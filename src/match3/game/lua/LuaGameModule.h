#pragma once
// The Lua module "core.game.match3": the scripts' one door to the match screen. Its load
// requires "core.fx", registers the Lua types of the screen's objects (goal tasks, field
// widgets, the overlay, the pickup layer, match results, the field transforms' builders, the
// screen controller, goal widgets and icons, the fortune wheel) and pushes the table of its
// twelve functions. The field widgets, the controller, the overlay and the pickup layer share
// one screen context, made and prepared by the first of them and disposed at the application
// context's reset.
//
// Every base type must be registered before the load (the widget type of "core.adaptive.ui",
// the display object type of "core.display"); otherwise the load raises the binding's
// "invalid type" error and registers nothing.
//
// "CreateGameController" refreshes the image-backed field resources for the current image
// manager. "TranslateNickname" asks the game model's profile translator.

#include <functional>
#include <memory>

#include "lua/LuaInterfaces.h"

namespace kestrel {
class LuaContext;
class ApplicationContext;
namespace platform {
class IClipboard;
class IFileOpenDialog;
}  // namespace platform
}  // namespace kestrel

namespace match3 {

class GameScreenContext;
class IReplaySubmit;
class IEngineConstantsSource;
class INicknameTranslator;
struct GameResultPVEData;
struct GameResultPVPData;

class LuaGameModule : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.match3";
    static constexpr const char* LogSender = "game";

    // The registered type names, the qualified names of the classes.
    static constexpr const char* GoalTaskType = "match3::GoalTask";
    static constexpr const char* GameFieldWidgetType = "match3::GameFieldWidget";
    static constexpr const char* GameScreenOverlayType = "match3::GameScreenOverlay";
    static constexpr const char* PickupControllerType = "match3::PickupController";
    static constexpr const char* GameResultDataType = "match3::GameResultData";
    static constexpr const char* GameResultPVPDataType = "match3::GameResultPVPData";
    static constexpr const char* GameResultPVEDataType = "match3::GameResultPVEData";
    static constexpr const char* GameScreenControllerType = "match3::GameScreenController";
    static constexpr const char* TaskInfoWidgetType = "match3::TaskInfoWidget";
    static constexpr const char* FortuneWheelType = "match3::FortuneWheel";
    static constexpr const char* TaskIconType = "match3::TaskIcon";

    // What the developer tools reach on the host; each may be absent (the tool then logs that
    // the host has none).
    struct Desktop {
        std::function<kestrel::platform::IClipboard*()> clipboard;
        std::function<kestrel::platform::IFileOpenDialog*()> fileDialog;
    };

    // `constants` answers the engine constants' source of the moment (the game model, which
    // the application context makes anew with every Lua context); it may answer null, and the
    // first creating call then fails with the screen context's "no_engine_constants".
    // `nicknames` answers the profile translator of the moment (the same model's); without one
    // TranslateNickname is refused by name. `replays` answers the replay uploader of the
    // moment (the same model's), which the game controllers made then hand the player's
    // finished plays; none: nothing is uploaded.
    LuaGameModule(kestrel::ApplicationContext& context,
                  std::function<IEngineConstantsSource*()> constants, Desktop desktop = {},
                  std::function<const INicknameTranslator*()> nicknames = {},
                  std::function<IReplaySubmit*()> replays = {});
    ~LuaGameModule() override;
    LuaGameModule(const LuaGameModule&) = delete;
    LuaGameModule& operator=(const LuaGameModule&) = delete;

    int load(kestrel::LuaState& lua) override;
    // Disposes the shared screen context and forgets it; nothing when there is none.
    void dispose();

    // The shared screen context, made and prepared on the first request.
    GameScreenContext& screen();
    bool hasScreen() const { return screen_ != nullptr; }

    // The three result types, once per context (the module's load registers them among the
    // others, in their order).
    static void RegisterResultTypes(kestrel::LuaContext& context);
    // A result as the object of its registered type (the module must be loaded).
    static void PushResult(kestrel::LuaState& lua, const GameResultPVEData& result);
    static void PushResult(kestrel::LuaState& lua, const GameResultPVPData& result);

private:
    kestrel::Record functions();
    kestrel::Record controllerMethods();
    // The host's clipboard; logs and answers null when there is none.
    kestrel::platform::IClipboard* clipboard() const;

    kestrel::ApplicationContext& context_;
    std::function<IEngineConstantsSource*()> constants_;
    Desktop desktop_;
    std::function<const INicknameTranslator*()> nicknames_;
    std::function<IReplaySubmit*()> replays_;
    std::unique_ptr<GameScreenContext> screen_;
};

}  // namespace match3
