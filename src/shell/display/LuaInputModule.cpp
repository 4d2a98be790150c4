#include "shell/display/LuaInputModule.h"

#include "app/Device.h"
#include "display/scene/SceneContainer.h"
#include "lua/LuaState.h"
#include "platform/headless/HeadlessStage.h"
#include "shell/ApplicationContext.h"

namespace kestrel {

int LuaInputModule::load(LuaState& lua) {
    ApplicationContext* context = &context_;
    Record table{
        {"IsShiftDown", LuaFunction::Make([](LuaState& l) {
             l.pushBoolean(GlobalKeyState::Instance().shift());
             return 1;
         })},
        // Asked at the call: the scene container is made after the module may be loaded.
        {"IsHeadless", LuaFunction::Make([context](LuaState& l) {
             auto* scene = dynamic_cast<SceneContainer*>(context->sceneContainer());
             l.pushBoolean(scene && dynamic_cast<platform::HeadlessStage*>(&scene->nativeStage()));
             return 1;
         })},
        // Ends the run after this frame, headless or in a window.
        {"RequestClose", LuaFunction::Make([context](LuaState&) {
             auto* scene = dynamic_cast<SceneContainer*>(context->sceneContainer());
             if (!scene)
                 throw Error("core.input.RequestClose: there is no stage to close");
             scene->nativeStage().requestClose();
             return 0;
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
