#pragma once
// The application context of the game: the file system comes from its owner (the game
// application) and is made anew at every reset, the level provider is made on first use and
// forgotten at reset, and the game's "core.game." and host-service modules follow the
// framework's. Start-up progress and the end of preloading reach the main object through the
// two callbacks it sets.

#include <functional>
#include <memory>

#include "match3/editor/EditorHelpLoader.h"
#include "match3/level/collection/LevelProvider.h"
#include "match3/model/GameModel.h"
#include "platform/FileDialog.h"
#include "shell/ApplicationContext.h"
#include "shell/debug/HotkeyManager.h"

namespace match3 {

class IGemvaleContextOwner {
public:
    virtual ~IGemvaleContextOwner() = default;
    virtual std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() = 0;
};

class IEditorModule;

class GemvaleContext : public kestrel::ApplicationContext {
public:
    explicit GemvaleContext(IGemvaleContextOwner& owner) : owner_(owner) {}

    void setOnPreload(std::function<void()> callback) { onPreload_ = std::move(callback); }
    void setOnProgress(std::function<void(int64_t)> callback) { onProgress_ = std::move(callback); }
    // The scripts report that their start-up loading is done.
    void onPreloadingReady();
    // Bytes of content loaded so far, handed on as an integer.
    void onProgress(double bytesLoaded);

    // With the developer flag "project" the developer provider over that folder, else the
    // collections of the content store; the same object until the next reset.
    LevelProvider& levelProvider();

    // The framework's, then the hotkey manager over the scene's stage unless one exists.
    void initialize(kestrel::ISceneContainer* scene) override;
    void reset() override;

    // The developer hotkeys; emptied at every reset. Null before initialize.
    kestrel::HotkeyManager* hotkey() const { return hotkey_.get(); }
    // The native folder of the application itself (the host's), for the developer sounds.
    void setApplicationFolder(std::string folder) { applicationFolder_ = std::move(folder); }
    const std::string& applicationFolder() const { return applicationFolder_; }

    // The player-side hub of the current Lua context: a new one with every build of the
    // context, gone before the context is disposed.
    GameModel* gameModel() { return gameModel_.get(); }

    // The game's modules, in registration order after the framework's.
    static std::vector<kestrel::ModuleRow> GameModules();

    // The save service settings every game model is made with; ServiceClients configures
    // them at start-up with the other server clients.
    static SaveService::Settings& SaveSettings();
    // The help document of the level editor; ServiceClients configures it at start-up.
    static EditorHelpLoader::Settings& EditorHelpSettings();
    // The level editor of the current preload list; null outside developer builds.
    IEditorModule* editor() const { return editor_.get(); }
    // The file dialog of the developer tools in place of the desktop's (tests script one);
    // none: the desktop's.
    static kestrel::platform::IFileOpenDialog*& DeveloperFileDialog();

protected:
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override;
    // The framework's context, then a new game model over it, whose local account record is
    // isolated per host as its local save is (GameModel::UserStoreIsolation): on one site the
    // portals' accounts never share a record.
    std::shared_ptr<kestrel::LuaContext> createLua() override;
    void resetVFS() override;
    void populateLuaPreload(kestrel::LuaPreload& preload) override;
    // In developer builds, with the developer flag "audio_reload" a non-empty text, the samples
    // load from that project folder (DebugAudioLoader); otherwise from the content store.
    std::shared_ptr<kestrel::IAudioLoader> createAudioLoader() override;

private:
    IGemvaleContextOwner& owner_;
    std::unique_ptr<LevelProvider> levelProvider_;
    std::unique_ptr<GameModel> gameModel_;
    std::unique_ptr<kestrel::HotkeyManager> hotkey_;
    // The level editor of the current preload list (developer builds only).
    std::shared_ptr<IEditorModule> editor_;
    std::string applicationFolder_;
    std::function<void()> onPreload_;
    std::function<void(int64_t)> onProgress_;
};

}  // namespace match3
