/*
 * Builds, empties and rebuilds the parts that one run of the game scripts needs. initialize
 * creates them all, reset clears most in place but drops the Lua context and the preload table,
 * and reload makes those two anew. Derived classes shape the run through the virtual create and
 * populate methods, which initialize and reload call in a fixed order. Parts that need the file
 * system fetch it through a closure at each use, so it can be replaced without rebuilding them.
 */
#include "shell/ApplicationContext.h"

#include <functional>

#include "app/Platform.h"
#include "app/WorldTime.h"
#include "audio/AudioContext.h"
#include "audio/VFSAudioLoader.h"
#include "config/UserPrefs.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "lua/modules/LuaAudio.h"
#include "lua/modules/LuaDevModule.h"
#include "lua/modules/LuaLog.h"
#include "lua/modules/LuaText.h"
#include "lua/modules/LuaTimeModule.h"
#include "lua/modules/LuaUtils.h"
#include "lua/script/LuaScriptMachine.h"
#include "shell/adaptive/LuaAdaptiveLayout.h"
#include "shell/adaptive/LuaAdaptiveRX.h"
#include "shell/adaptive/LuaAdaptiveUI.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/display/LuaInputModule.h"
#include "shell/fx/LuaFX.h"
#include "shell/modules/LuaDebugModule.h"
#include "shell/modules/LuaResourceBundle.h"
#include "shell/modules/LuaResourceModule.h"
#include "text/TextManager.h"

namespace kestrel {
namespace {

// The module object of a process-wide service: the same object in every run.
template <class Module, class... Args>
std::shared_ptr<ILuaCModule> ProcessWide(Args... args) {
    // One static exists per combination of template arguments, and the arguments count on the
    // first call alone. They are taken by value, so a service that must not be copied is passed
    // with std::ref.
    static const std::shared_ptr<ILuaCModule> module = std::make_shared<Module>(args...);
    return module;
}

}  // namespace

ApplicationContext::~ApplicationContext() {
    // The context is disposed while the other members still exist. It is null here if a reset was
    // not followed by a reload.
    if (lua_)
        lua_->disposeContext();
    // The scene's widgets (a match still running at exit) use what the modules own: the owned
    // scene is emptied while the module table is still there.
    if (container_)
        container_->reset();
}

// Each row pairs a name with a factory that receives the context, so listing the rows creates no
// module. Rows without ProcessWide make a new object each time their factory runs, so modules from
// before a reload are not reused.
std::vector<ModuleRow> ApplicationContext::FrameworkModules() {
    return {
        {"core.dev", [](ApplicationContext&) { return ProcessWide<LuaDevModule>(); }},
        {LuaDebugModule::Name,
         [](ApplicationContext& c) { return std::make_shared<LuaDebugModule>(c); }},
        {LuaDisplayModule::Name,
         [](ApplicationContext& c) { return std::make_shared<LuaDisplayModule>(c); }},
        {LuaResourceModule::Name,
         [](ApplicationContext& c) { return std::make_shared<LuaResourceModule>(c); }},
        {LuaFX::Name, [](ApplicationContext&) { return std::make_shared<LuaFX>(); }},
        {"core.utils", [](ApplicationContext&) { return std::make_shared<LuaUtils>(); }},
        {LuaResourceBundle::Name,
         [](ApplicationContext& c) { return std::make_shared<LuaResourceBundle>(c); }},
        {LuaLog::Name, [](ApplicationContext&) { return std::make_shared<LuaLog>(); }},
        {"core.time",
         [](ApplicationContext&) {
             return std::make_shared<LuaTimeModule>(WorldTime::Instance());
         }},
        {LuaText::Name, [](ApplicationContext&) { return std::make_shared<LuaText>(); }},
        {LuaInputModule::Name,
         [](ApplicationContext& c) { return std::make_shared<LuaInputModule>(c); }},
        {"core.localstorage",
         [](ApplicationContext&) {
             return ProcessWide<LuaLocalStorage>(std::ref(UserPrefs::Instance()));
         }},
        {LuaAudio::Name,
         [](ApplicationContext& c) {
             // The closures ask the context at each use, so the module sees a file system set
             // later. They hold a reference, so the context must outlive them.
             return std::make_shared<LuaAudio>(LuaAudio::Host{
                 [&c] { return c.audio(); }, [&c] { return c.virtualFileSystem(); }});
         }},
        {LuaAdaptiveRX::Name,
         [](ApplicationContext&) { return std::make_shared<LuaAdaptiveRX>(); }},
        {LuaAdaptiveLayout::Name,
         [](ApplicationContext& c) { return std::make_shared<LuaAdaptiveLayout>(c); }},
        // Its widget types build on the display types: a script requires "core.display" first.
        {LuaAdaptiveUI::Name,
         [](ApplicationContext&) { return std::make_shared<LuaAdaptiveUI>(); }},
    };
}

// Must be overridden for initialize to succeed: the base version raises halfway through it, and
// initialized_ then stays false.
std::shared_ptr<IVirtualFileSystem> ApplicationContext::createVFS() {
    throw KestrelError("vfs_not_implemented",
                       "ApplicationContext doesn't implement createVFS method");
}

std::shared_ptr<IAudioLoader> ApplicationContext::createAudioLoader() {
    // Captures this, so the loader must not be used after the context is gone.
    return std::make_shared<VFSAudioLoader>([this] { return vfs_; });
}

std::shared_ptr<LuaContext> ApplicationContext::createLua() {
    auto lua = std::make_shared<LuaContext>(LuaName);
    lua->openLibs();
    // preload_ and scripts_ must exist by now. The table may still be empty, since
    // populateLuaPreload fills the same shared object afterwards.
    lua->addProvider(preload_);
    lua->addProvider(scripts_);
    return lua;
}

void ApplicationContext::populateLuaPreload(LuaPreload& preload) {
    RegisterModules(FrameworkModules(), *this, preload);
}

ISceneContainer& ApplicationContext::createSceneContainer(platform::IStage& stage,
                                                          int32_t antiAlias, bool depthAndStencil) {
    if (container_)
        throw Error("the scene container exists already");
    // Made before the container, which receives a reference to it. The member is also declared
    // earlier, so it is destroyed after the container.
    loaderFactory_ = std::make_unique<LoaderFactory>(stage, loadingArt_);
    container_ = std::make_unique<SceneContainer>(stage, renderDevice_, antiAlias, depthAndStencil,
                                                  *loaderFactory_);
    container_->setContextListener([](const std::string& state) {
        Log.info("app", "GPU context $(state)", Record{{"state", state}});
    });
    return *container_;
}

// Separate from the constructor because virtual calls made there would not reach a derived class's
// createVFS, createLua or populateLuaPreload.
void ApplicationContext::initialize(ISceneContainer* scene) {
    scene_ = scene;
    resources_ = std::make_unique<ResourceRegistry>(Platform::Current().isMobile());
    tags_ = std::make_unique<ResourceTagSet>();
    textures_ = std::make_unique<TextureManager>();
    images_ = std::make_unique<ImageManager>();
    display_ = std::make_unique<DisplayCollection>();
    vfs_ = createVFS();
    preload_ = std::make_shared<LuaPreload>();
    scripts_ = std::make_shared<LuaScriptRegistry>();
    data_ = std::make_shared<DataRegistry>([this] { return vfs_; });
    audio_ = std::make_unique<AudioCollection>(createAudioLoader());
    // Comes after preload_ and scripts_, which createLua reads. The modules follow last, so their
    // factories receive a context whose parts are all in place.
    lua_ = createLua();
    populateLuaPreload(*preload_);
    initialized_ = true;
}

// Needs a completed initialize: the scene and the Lua context may be null, but the managers are
// used unchecked. initialized_ stays true afterwards.
void ApplicationContext::reset() {
    if (scene_)
        scene_->reset();
    AudioContext::Instance().stopAll();
    if (lua_) {
        // Disposed explicitly because others, such as a LuaScriptMachine, may share the pointer,
        // and dropping this one would not end the context then.
        lua_->disposeContext();
        lua_.reset();
    }
    scripts_->reset();
    preload_.reset();
    textures_->reset();
    images_->reset();
    tags_->reset();
    display_->reset();
    audio_->reset();
    // Runs after the managers, tags, display and audio have been emptied; keep it behind them when
    // adding a part.
    resources_->reset();
    resetVFS();
    TextManager::Instance().reset();
}

std::shared_ptr<ILuaCModule> ApplicationContext::module(const std::string& name) const {
    // preload_ is null before initialize and between a reset and the reload.
    return preload_ ? preload_->find(name) : nullptr;
}

std::shared_ptr<IScriptMachine> ApplicationContext::createScriptMachine() {
#if defined(GEMVALE_DEVELOPER)
    if (lua_)
        return std::make_shared<LuaScriptMachine>(lua_);
#endif
    return nullptr;
}

// Expects a reset first, since that is what disposes the old context; here lua_ is simply
// replaced. The new table is assigned before createLua, which would otherwise register the old one
// as provider.
void ApplicationContext::reload() {
    preload_ = std::make_shared<LuaPreload>();
    lua_ = createLua();
    populateLuaPreload(*preload_);
    // The scene starts last, when the new context and its modules are ready.
    if (scene_)
        scene_->initialize();
}

}  // namespace kestrel
