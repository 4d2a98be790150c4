/*
 * Builds the table for loading script packs, prefetching files, importing texts and preloading
 * modules. Arguments and the file system are checked first, so bad calls raise an error in the
 * script; the work itself then runs in a start function given to WaitFor. Reads that go through
 * the file system are wrapped by Keeping, which holds it until they settle. Text imports send
 * their failures to TextsFailed and finish normally, while the other waits pass a rejection on to
 * the coroutine.
 */
#include "shell/modules/LuaResourceModule.h"

#include <algorithm>
#include <string_view>

#include "log/Logger.h"
#include "lua/LuaScriptLoading.h"
#include "lua/modules/LuaModuleSupport.h"
#include "shell/ApplicationContext.h"
#include "shell/modules/LuaWait.h"
#include "text/TextManager.h"
#include "vfs/promise/VFSPrefetchPath.h"

namespace kestrel {

using luamodule::TextArg;
using luamodule::WaitFor;

namespace {

// The file system of the context, kept alive by the caller until its read settles.
std::shared_ptr<IVirtualFileSystem> FileSystem(LuaState& lua, const ApplicationContext& context,
                                               const std::string& function) {
    std::shared_ptr<IVirtualFileSystem> vfs = context.virtualFileSystem();
    if (!vfs)
        lua.error(function + ": no file system to read from");
    return vfs;
}

// The promise, holding the file system until it settles.
PromisePtr Keeping(const PromisePtr& promise, std::shared_ptr<IVirtualFileSystem> vfs) {
    // Both handlers capture the file system, so it lives until either outcome. The second must
    // return a new rejection: a handler that returns an ordinary value would turn the failure into
    // a success, and the coroutine would resume with true.
    return promise->then([vfs](const Value& value) { return value; },
                         [vfs](const Value& reason) { return Value(Promise::Reject(reason)); });
}

// Shared by the three ways an import can fail: the request throws, the read is rejected, or the
// parsing throws.
void TextsFailed(const Value& reason) {
    Log.warning("texts", "Error while loading texts: $(err)", Record{{"err", reason}});
}

// Empty when the pack name is a file of the script folder or of a folder below it, else why it
// is not: every part between slashes is a name, so no path leaves the folder.
std::string CheckPackName(const std::string& name) {
    // Walks the parts one by one. For "ui/menu" the first part is 0 to 2, "ui"; begin becomes 3,
    // no further slash is found, and the second part ends at size 7, so the name passes.
    size_t begin = 0;
    for (;;) {
        // Without another slash find gives npos, the largest size_t, and min cuts it down to the
        // end of the name.
        const size_t end = std::min(name.find('/', begin), name.size());
        const std::string_view part = std::string_view(name).substr(begin, end - begin);
        // Refuses the empty name, a leading or trailing slash and a double slash. For "ui/" the
        // second round has begin and end both at 3, which is still a valid position for substr and
        // gives an empty part.
        if (part.empty())
            return "a pack name has no empty part";
        // Only whole parts are compared, so a name such as "..a" is accepted.
        if (part == "." || part == "..")
            return "a pack name has no part '.' or '..'";
        if (end == name.size())
            return "";
        begin = end + 1;
    }
}

}  // namespace

int LuaResourceModule::load(LuaState& lua) {
    ApplicationContext* context = &context_;
    Record table{
        {"LoadFont", LuaFunction::Make([](LuaState& l) {
             // Gives true and nil, the same pair of status and value that a successful wait
             // resumes with.
             l.pushBoolean(true);
             l.pushNil();
             return 2;
         })},
        {"SetFontAlias", LuaFunction::Make([](LuaState&) { return 0; })},
        {"LoadScripts", LuaFunction::Make([context](LuaState& l) {
             std::string name = TextArg(l, 1);
             // The name is checked before it is joined to the script folder, and before any file
             // system is asked for.
             std::string refused = CheckPackName(name);
             if (!refused.empty())
                 l.error("LoadScripts refuses the pack name '" + name + "': " + refused);
             std::shared_ptr<IVirtualFileSystem> vfs = FileSystem(l, *context, "LoadScripts");
             // The calling state is captured by reference, which works because the start function
             // runs while that state is attaching its resumer.
             return WaitFor(l, "LoadScripts", [context, vfs, name, &l] {
                 auto loader = LuaScriptPackLoader::Start(*vfs, context->scriptRegistry(), l,
                                                          "/scripts/" + name);
                 return Keeping(loader->completed(), vfs);
             });
         })},
        {"FetchFile", LuaFunction::Make([context](LuaState& l) {
             std::string path = TextArg(l, 1);
             std::shared_ptr<IVirtualFileSystem> vfs = FileSystem(l, *context, "FetchFile");
             return WaitFor(l, "FetchFile",
                            [vfs, path] { return Keeping(VFSPrefetchPath::Run(*vfs, path), vfs); });
         })},
        {"LoadTexts", LuaFunction::Make([context](LuaState& l) {
             std::string path = TextArg(l, 1);
             std::weak_ptr<bool> run = l.getContext().aliveToken();
             return WaitFor(l, "LoadTexts", [context, path, run] {
                 PromisePtr bytes;
                 try {
                     // The request may throw before there is a promise to attach handlers to, so
                     // this case is caught apart and answered with a resolved promise.
                     bytes = context->dataRegistry()->request(path);
                 } catch (...) {
                     TextsFailed(Value(std::current_exception()));
                     return Promise::Resolve(Value());
                 }
                 return bytes->then(
                     [run](const Value& data) {
                         // Texts read after a reload belong to the run that asked: the new
                         // run imports its own, and would find these ids taken.
                         if (run.expired())
                             return Value();
                         // A parsing error is caught here because a rejection handler given in the
                         // same then call does not see errors thrown by its sibling.
                         try {
                             TextManager::Instance().parseCSV(*data.asBytes());
                         } catch (...) {
                             TextsFailed(Value(std::current_exception()));
                         }
                         return Value();
                     },
                     [](const Value& reason) {
                         TextsFailed(reason);
                         return Value();
                     });
             });
         })},
        {"PrepareScripts", LuaFunction::Make([](LuaState& l) {
             Value list = l.toArray(1);
             // Without a list nothing is waited for, so this answer is also available to a main
             // state, where WaitFor would raise an error.
             if (list.isNull()) {
                 l.pushBoolean(true);
                 l.pushBoolean(true);
                 return 2;
             }
             // The value is captured by copy, so the list is still held when the start function
             // runs.
             return WaitFor(l, "PrepareScripts",
                            [list, &l] { return LuaScriptPreloader::Preload(*list.asArray(), l); });
         })},
    };
    lua.pushTable(table);
    return 1;
}

}  // namespace kestrel
