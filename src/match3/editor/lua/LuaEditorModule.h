#pragma once
// The Lua module "core.game.editor": the scripts open the one editor context with GetContext,
// change the level through its methods and learn of every change through observers of the
// event names (the context's change names, "reload", "error", "startEditGenerator",
// "startEditColorWeight", "startEditSnailData", "prompt.ok", "prompt.yesno").
//
// Observers are called in registration order; one added while an event is delivered sees
// the later events only. A level part handed to an observer stays readable during the call
// even when the event removed it from the level; afterwards it reads as nil once it is gone.
// reset() drops the context (its pending record written, its timer and registrations gone,
// answers still out doing nothing) and every observer.
//
// Besides the context's operations the scripts' bar has undo and redo.
//
// CreateEditorCanvas makes a canvas widget on the context (after GetContext only); the
// canvases live at most as long as the context: a reset disposes them first. RunTest plays the
// stepped play test in the calling coroutine, which it suspends until the test settles; a
// reset cancels the tests still running. OpenHelpLink opens the help document's edit page
// through the host's opener, only at an https address of the settings; otherwise it warns and
// opens nothing. The load requires the widget type of "core.adaptive.ui" to be registered.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "lua/LuaInterfaces.h"
#include "match3/editor/context/IContextListener.h"
#include "match3/editor/lua/EditorHost.h"

namespace kestrel {
class LuaContext;
class LuaReference;
class LuaState;
}  // namespace kestrel

namespace match3 {

class CanvasWidget;
class Context;

class LuaEditorModule : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.editor";
    static constexpr const char* ContextType = "match3::editor/Context";
    static constexpr const char* ScriptFileType = "match3::EditorScriptFile";
    static constexpr const char* TestRunResultType = "match3::TestRunResult";
    static constexpr const char* TestResultsType = "match3::TestResults";
    static constexpr const char* CanvasWidgetType = "match3::CanvasWidget";
    static constexpr const char* ToolDescriptorType = "match3::ToolDescriptor";

    explicit LuaEditorModule(EditorHost host);
    ~LuaEditorModule() override;
    LuaEditorModule(const LuaEditorModule&) = delete;
    LuaEditorModule& operator=(const LuaEditorModule&) = delete;

    int load(kestrel::LuaState& lua) override;
    void reset();

    // Null until the scripts' first GetContext.
    Context* context() const { return context_.get(); }

private:
    class Bridge;
    struct RunningTest;
    using Observer = std::shared_ptr<kestrel::LuaReference>;
    using PushArgs = std::function<int(kestrel::LuaState&, const std::weak_ptr<bool>& delivery)>;

    Context& getContext();
    void registerTypes(kestrel::LuaContext& lua);
    void deliver(const std::string& name, const PushArgs& push);
    void pushArg(kestrel::LuaState& lua, const ChangeArg& arg, const std::weak_ptr<bool>& delivery);
    void pushContext(kestrel::LuaState& lua);
    int playTest(kestrel::LuaState& lua);
    int createCanvas(kestrel::LuaState& lua);
    int runTest(kestrel::LuaState& lua);
    int openHelpLink(kestrel::LuaState& lua);
    void registerCanvasTypes(kestrel::LuaContext& lua);
    void pushPart(kestrel::LuaState& lua, const ChangeArg& arg);

    EditorHost host_;
    std::shared_ptr<Bridge> bridge_;
    std::shared_ptr<Context> context_;
    std::map<std::string, std::vector<Observer>> observers_;
    std::vector<kestrel::DisplayRef<CanvasWidget>> canvases_;
    std::vector<std::shared_ptr<RunningTest>> tests_;
    kestrel::LuaContext* lua_ = nullptr;
};

}  // namespace match3
