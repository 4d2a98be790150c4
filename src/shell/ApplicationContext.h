#pragma once
// The owner of everything that lives for one run of the game scripts: the render device (for
// the whole process), the scene container's place, the file system, the Lua preload table,
// the script registry, the data registry and the Lua context "application" in which the game
// scripts run. initialize builds the run once; every reload is a reset followed by reload.
//
//   part              created         on reset            on reload
//   render device     with the object kept                kept
//   scene container   initialize      reset (emptied)     initialize again
//   file system       createVFS       resetVFS            kept
//   preload table     initialize      dropped             new
//   script registry   initialize      emptied             kept
//   data registry     initialize      kept                kept
//   audio collection  initialize      sounds stopped,     kept
//                                     emptied
//   Lua context       initialize      disposed, dropped   new
//   texts             (process-wide)  reset               the localisations come again
//                                                         with the game's restart
//
// The data registry and the audio collection's loader read the file system current at each
// request, so they follow every resetVFS. The registries of the renderer and display
// (resources, images, textures, tags, display collection) come with those subsystems; the
// framework modules that are not built yet are named in FrameworkModules.
//
// A require is answered by the preload table when it holds the name, otherwise by the script
// registry (the modules of the loaded script packs).

#include <memory>
#include <vector>

#include "app/IKestrelApplicationListener.h"
#include "app/ISceneContainer.h"
#include "audio/AudioCollection.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/LuaScriptRegistry.h"
#include "render/RenderDevice.h"
#include "shell/ModuleTable.h"
#include "vfs/IVirtualFileSystem.h"
#include "vfs/promise/DataRegistry.h"

namespace kestrel {

class ApplicationContext : public IApplicationContext {
public:
    static constexpr const char* LuaName = "application";

    ApplicationContext() = default;
    ~ApplicationContext() override;
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // Builds the run; scene may be null while no scene container exists.
    void initialize(ISceneContainer* scene) override;
    void reset() override;
    void reload() override;
    bool initialized() const { return initialized_; }

    RenderDevice& render_device() override { return renderDevice_; }
    ISceneContainer* sceneContainer() const { return scene_; }
    const std::shared_ptr<IVirtualFileSystem>& virtualFileSystem() const { return vfs_; }
    const std::shared_ptr<LuaScriptRegistry>& scriptRegistry() const { return scripts_; }
    const std::shared_ptr<DataRegistry>& dataRegistry() const { return data_; }
    // The run's samples; null before initialize.
    AudioCollection* audio() const { return audio_.get(); }
    // The context "application"; null between a reset and the reload.
    const std::shared_ptr<LuaContext>& mainLua() const { return lua_; }

    // The module object registered under the name; null when none is, or between a reset and
    // the reload.
    std::shared_ptr<ILuaCModule> module(const std::string& name) const;

    // The framework modules, in registration order.
    static std::vector<ModuleRow> FrameworkModules();

protected:
    // Base: fails with KestrelError "vfs_not_implemented".
    virtual std::shared_ptr<IVirtualFileSystem> createVFS();
    // Base: keeps the file system.
    virtual void resetVFS() {}
    // Base: a VFSAudioLoader over the current file system.
    virtual std::shared_ptr<IAudioLoader> createAudioLoader();
    virtual std::shared_ptr<LuaContext> createLua();
    virtual void populateLuaPreload(LuaPreload& preload);

    void setVirtualFileSystem(std::shared_ptr<IVirtualFileSystem> vfs) { vfs_ = std::move(vfs); }

private:
    RenderDevice renderDevice_;
    ISceneContainer* scene_ = nullptr;
    std::shared_ptr<IVirtualFileSystem> vfs_;
    std::shared_ptr<LuaPreload> preload_;
    std::shared_ptr<LuaScriptRegistry> scripts_;
    std::shared_ptr<DataRegistry> data_;
    std::unique_ptr<AudioCollection> audio_;
    std::shared_ptr<LuaContext> lua_;
    bool initialized_ = false;
};

}  // namespace kestrel
