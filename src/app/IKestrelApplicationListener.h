#pragma once
// How the game plugs into the framework object: the per-run context it creates and the three
// moments of start-up and reload it is told of.

#include <cstdint>
#include <memory>

#include "app/ISceneContainer.h"
#include "platform/Stage.h"
#include "render/RenderDevice.h"

namespace kestrel {

class KestrelApplication;
class IScriptMachine;

// The per-run context as the framework drives it.
class IApplicationContext {
public:
    virtual ~IApplicationContext() = default;
    // Makes the scene container over the stage and the render device, once; the context owns
    // it. The device is initialised at the stage's drawable size.
    virtual ISceneContainer& createSceneContainer(platform::IStage& stage, int32_t antiAlias,
                                                  bool depthAndStencil) = 0;
    virtual void initialize(ISceneContainer* scene) = 0;
    virtual void reset() = 0;
    virtual void reload() = 0;
    virtual RenderDevice& render_device() = 0;
    // A new evaluator of developer commands over the context's scripts; none where the
    // context has none.
    virtual std::shared_ptr<IScriptMachine> createScriptMachine() { return nullptr; }
};

class IKestrelApplicationListener {
public:
    virtual ~IKestrelApplicationListener() = default;
    // Called once, from initialize; the listener owns the context.
    virtual IApplicationContext& createContext() = 0;
    // During the start-up sequence, before the system information is logged.
    virtual void onPreInit(KestrelApplication& application) = 0;
    // Once, when the GPU context is acquired for the first time.
    virtual void onInitialized(KestrelApplication& application, ISceneContainer* scene) = 0;
    // After the context has been reset and rebuilt.
    virtual void reset() = 0;
};

}  // namespace kestrel
