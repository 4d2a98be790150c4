#pragma once
// The owner of everything that lives for one run of the game scripts: the render device (for
// the whole process), the scene container's place, the file system, the Lua preload table,
// the script registry, the data registry and the Lua context "application" in which the game
// scripts run. initialize builds the run once; every reload is a reset followed by reload.
//
//   part              created         on reset            on reload
//   render device     with the object kept                kept
//   scene container   createScene-    reset (emptied)     initialize again
//                     Container
//   resource registry initialize      reset               kept
//   texture manager   initialize      reset               kept
//   image manager     initialize      reset               kept
//   tag set           initialize      emptied             kept
//   display collection initialize     emptied             kept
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
// request, so they follow every resetVFS. The resource registry unloads only on mobile
// platforms (never on the desktop and the web), or under the developer flag "force-unload".
// A reset empties the managers, the tag set, the display collection and the audio collection
// before it resets the resource registry. The scene container's loaders are the loading
// overlays of LoaderFactory over the loading pictures the host hands over (setLoadingArt,
// before the container is made); its context states are logged. The framework modules that are not
// built yet are named in FrameworkModules.
//
// A require is answered by the preload table when it holds the name, otherwise by the script
// registry (the modules of the loaded script packs).

#include <memory>
#include <vector>

#include "app/IKestrelApplicationListener.h"
#include "app/ISceneContainer.h"
#include "audio/AudioCollection.h"
#include "display/atlas/DisplayCollection.h"
#include "display/resource/ResourceRegistry.h"
#include "display/resource/ResourceTagSet.h"
#include "display/scene/SceneContainer.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureManager.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/LuaScriptRegistry.h"
#include "render/RenderDevice.h"
#include "shell/ModuleTable.h"
#include "shell/loading/LoaderFactory.h"
#include "shell/loading/LoadingArt.h"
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

    // A second call fails with "the scene container exists already".
    ISceneContainer& createSceneContainer(platform::IStage& stage, int32_t antiAlias,
                                          bool depthAndStencil) override;
    // Builds the run; scene may be null (a context tested without a stage).
    void initialize(ISceneContainer* scene) override;
    void reset() override;
    void reload() override;
    bool initialized() const { return initialized_; }
    // The pictures of the scene container's loading overlays; none given: the overlays warn
    // that they are missing.
    void setLoadingArt(std::shared_ptr<const LoadingArt> art) { loadingArt_ = std::move(art); }

    RenderDevice& render_device() override { return renderDevice_; }
    // A LuaScriptMachine over the main Lua context (developer builds; none otherwise).
    std::shared_ptr<IScriptMachine> createScriptMachine() override;
    ISceneContainer* sceneContainer() const { return scene_; }
    // The container createSceneContainer made; null before.
    SceneContainer* container() const { return container_.get(); }
    // The display parts of the run; null before initialize.
    ResourceRegistry* resourceRegistry() const { return resources_.get(); }
    ResourceTagSet* tags() const { return tags_.get(); }
    TextureManager* textureManager() const { return textures_.get(); }
    ImageManager* imageManager() const { return images_.get(); }
    DisplayCollection* display() const { return display_.get(); }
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
    std::shared_ptr<const LoadingArt> loadingArt_;
    std::unique_ptr<LoaderFactory> loaderFactory_;
    std::unique_ptr<SceneContainer> container_;
    ISceneContainer* scene_ = nullptr;
    std::unique_ptr<ResourceRegistry> resources_;
    std::unique_ptr<ResourceTagSet> tags_;
    std::unique_ptr<TextureManager> textures_;
    std::unique_ptr<ImageManager> images_;
    std::unique_ptr<DisplayCollection> display_;
    std::shared_ptr<IVirtualFileSystem> vfs_;
    std::shared_ptr<LuaPreload> preload_;
    std::shared_ptr<LuaScriptRegistry> scripts_;
    std::shared_ptr<DataRegistry> data_;
    std::unique_ptr<AudioCollection> audio_;
    std::shared_ptr<LuaContext> lua_;
    bool initialized_ = false;
};

}  // namespace kestrel
