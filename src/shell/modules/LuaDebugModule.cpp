/*
 * Builds the table of debugging functions that Lua receives as the module: a base set for every
 * build and, under GEMVALE_DEVELOPER, a second record merged into it before the push. Each
 * function reads its arguments from the calling Lua state and leaves results on that state's
 * stack; the integer it returns is the number of results. The base functions work from that state
 * and global services, while the developer functions for speed, stepping and the stage go through
 * Container, which throws when the run has no scene container.
 */
#include "shell/modules/LuaDebugModule.h"

#include "app/GC.h"
#include "app/WeakFinalizer.h"
#include "debug/Profiler.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "shell/ApplicationContext.h"

#if defined(GEMVALE_DEVELOPER)
#include "app/Platform.h"
#include "app/WindowResizer.h"
#include "lua/modules/LuaModuleSupport.h"
#include "platform/StorageFolder.h"
#include "promise/Promise.h"
#include "text/TextManager.h"
#include "utils/ByteArray.h"
#include "vfs/file/SaveFile.h"
#endif

namespace kestrel {
namespace {

// The first argument converted from Lua, or null without one.
Value ArgumentValue(LuaState& l) {
    return l.getTop() >= 1 ? l.toValue(1) : Value(nullptr);
}

#if defined(GEMVALE_DEVELOPER)
// Looks the container up afresh at each call, so the developer functions can be registered before
// a container exists; one called without it ends in this error instead of a null dereference.
SceneContainer& Container(ApplicationContext& context) {
    SceneContainer* container = context.container();
    if (!container)
        throw Error("no scene container in this run");
    return *container;
}
#endif

}  // namespace

int LuaDebugModule::load(LuaState& lua) {
    Record table{
        {"gc", LuaFunction::Make([](LuaState& l) {
             // The order matters. Lua runs an object's finalizer in one cycle and frees the object
             // only in a later one, so two Lua collections come before the application's own
             // collector. The sweep of the weak finalizers follows that collection, and the last
             // one can then pick up what the sweep let go.
             l.getContext().gc();
             l.getContext().gc();
             GC::Instance().forceCollection();
             WeakFinalizer::Sweep();
             GC::Instance().forceCollection();
             return 0;
         })},
        // The heap breakdown belongs to another runtime; here there is nothing to print.
        {"heapBreakdown", LuaFunction::Make([](LuaState&) { return 0; })},
        {"luagc", LuaFunction::Make([](LuaState& l) {
             // Collects on the Lua side alone, without the application's collector or the
             // finalizer sweep that gc also runs.
             l.getContext().gc();
             return 0;
         })},
        {"state", LuaFunction::Make([](LuaState& l) {
             ValueArray states;
             // Gathers one dump per state of the context and logs them as a single entry, so they
             // stay together in the log; the script itself gets no result.
             for (LuaState* state : l.getContext().get_states())
                 states.push_back(Value(state->dumpState()));
             Log.debug("lua", "$(state)", Record{{"state", Value(std::move(states))}});
             return 0;
         })},
        {"traceback", LuaFunction::Make([](LuaState& l) {
             l.pushString(l.tracebacks());
             return 1;
         })},
        {"format", LuaFunction::Make([](LuaState& l) {
             // Without an argument this formats null, because ArgumentValue does not read index 1
             // of an empty stack.
             l.pushString(DebugFormat::Format(ArgumentValue(l)));
             return 1;
         })},
        {"dumps", LuaFunction::Make([](LuaState& l) {
             // Makes sure that index 1 exists: dumps() starts with a top of 0, the nil becomes
             // index 1 and is what gets dumped. The text then lies above it, and returning 1 hands
             // over the text alone.
             if (l.getTop() < 1)
                 l.pushNil();
             l.pushString(l.dumps(1));
             return 1;
         })},
        {"profile", LuaFunction::Make([](LuaState& l) {
             l.pushString(Profiler::Encode());
             return 1;
         })},
        {"frametime", LuaFunction::Make([](LuaState& l) {
             l.pushNumber(static_cast<double>(Profiler::GetFrameTime()));
             return 1;
         })},
        {"totaltime", LuaFunction::Make([](LuaState& l) {
             l.pushNumber(static_cast<double>(Profiler::GetTotalTime()));
             return 1;
         })},
    };
#if defined(GEMVALE_DEVELOPER)
    // The functions capture this pointer and not the module, so they don't need the module object
    // after load, but the context must outlive them.
    ApplicationContext* context = &context_;
    Record developer{
        {"scale", LuaFunction::Make([](LuaState& l) {
             DPI::OverrideScaleFactor = l.toNumber(1);
             return 0;
         })},
        {"speedUp", LuaFunction::Make([context](LuaState&) {
             Container(*context).speedUp();
             return 0;
         })},
        {"speedDown", LuaFunction::Make([context](LuaState&) {
             Container(*context).speedDown();
             return 0;
         })},
        {"singleStep", LuaFunction::Make([context](LuaState&) {
             Container(*context).singleStep();
             return 0;
         })},
        {"err", LuaFunction::Make([](LuaState&) {
             // Nothing handles it on purpose: it shows how an unhandled rejection surfaces.
             Promise::Reject(Value("error"));
             return 0;
         })},
        {"screen", LuaFunction::Make([context](LuaState& l) {
             // The stage is fetched before the arguments are counted, so even a plain size query
             // raises an error without a scene container.
             platform::IStage& stage = Container(*context).nativeStage();
             const int count = l.getTop();
             if (count == 2) {
                 WindowResizer::Resize(stage, luamodule::ToInt32(l.toNumber(1)),
                                       luamodule::ToInt32(l.toNumber(2)));
                 return 0;
             }
             if (count == 1) {
                 const std::string shape = luamodule::TextArg(l, 1);
                 if (shape == "l")
                     WindowResizer::Resize(stage, 820, 540);
                 else if (shape == "p")
                     WindowResizer::Resize(stage, 540, 820);
                 else
                     l.error("invalid screen size");
                 return 0;
             }
             // Reached with no argument and also with three or more, since only counts of two and
             // one are handled above.
             l.pushNumber(stage.width());
             l.pushNumber(stage.height());
             return 2;
         })},
        {"saveTexts", LuaFunction::Make([](LuaState&) {
             WindowResizer::SetClipboardText(TextManager::Instance().exportCSV().toString());
             return 0;
         })},
        {"roots", LuaFunction::Make([](LuaState& l) {
             const std::string path = (platform::StorageFolder::path() / RootsFile).string();
             // The report is taken now, while the write settles later, so the script returns
             // without waiting and learns of a failure only through the log. The handler holds its
             // own copy of the path because this function's locals are gone by then, and it
             // returns an empty value so that the rejection counts as handled.
             SaveFile::RunPromise(path, ByteArray::fromString(l.dump_roots()))
                 ->then({}, [path](const Value& reason) {
                     Log.warning("debug", "Could not write $(path): $(reason)",
                                 Record{{"path", path}, {"reason", DebugFormat::Format(reason)}});
                     return Value();
                 });
             return 0;
         })},
        {"resetgpu", LuaFunction::Make([context](LuaState&) {
             context->render_device().debug_reset();
             return 0;
         })},
    };
    // The names of the two records don't overlap, so merging adds functions and replaces none.
    for (const auto& [name, value] : developer)
        table.set(name, value);
#endif
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
