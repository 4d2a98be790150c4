#pragma once
// One Lua interpreter instance: its main state, the handle table that lends integer handles
// to the application objects Lua holds (and keeps them alive while registered), the type map
// of userdata types with their method tables, metatables and finaliser chains, the call
// wrapper of application functions, the thread table, the module providers behind `require`,
// and the globals of the binding.
//
// openLibs in a release build leaves out process, file and native-library access (see
// openLuaLibs); a developer build (GEMVALE_DEVELOPER) keeps every standard library.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/IGCListener.h"
#include "lua/LuaEntryWatch.h"
#include "lua/LuaHandleIndex.h"
#include "lua/LuaPerfCounter.h"
#include "lua/LuaState.h"

namespace kestrel {

struct LuaType {
    std::string name;
    // The base type's name; empty for none.
    std::string base;
    // The place of the registration among the context's registrations, from 1.
    int order = 0;
    int typeTableRef = 0;
    int inheritMetatableRef = 0;
    int metatableRef = 0;
    int gcRef = 0;
    // The metatable without "__gc" for handles released by their list's anchor (see
    // LuaContext::listMetatableRef); made on first use.
    mutable int listMetatableRef = 0;
    bool hasSpecialIndex = false;
};

class LuaContext final : public LuaState {
public:
    static constexpr int InitialLimit = 1024;
#if defined(GEMVALE_DEVELOPER)
    static constexpr bool DeveloperLibraries = true;
#else
    static constexpr bool DeveloperLibraries = false;
#endif

    explicit LuaContext(const std::string& name);
    ~LuaContext() override;

    // openTypeLib, openLuaLibs, the globals cmodule, dofile, async and xasync, and the module
    // searcher.
    void openLibs();
    void openTypeLib();
    // Every standard library, then print replaced. Without DeveloperLibraries these are
    // removed: os.execute, os.exit, os.remove, os.rename, os.getenv, os.tmpname, io.popen,
    // io.open, io.lines, io.input, io.output, package.loadlib, loadfile, the debug library
    // except traceback; and load accepts text chunks only.
    void openLuaLibs();
    // "_G" (with print replaced), "string", "table", "math", "utf8", "coroutine", "os", "io",
    // "package", "debug".
    void openLib(const std::string& name);
    void addProvider(const std::shared_ptr<ILuaModuleProvider>& provider);

    void registerTypeMetatable(const std::string& name, const Record& typeTable,
                               const std::string& baseTypeName = "",
                               const LuaFunctionPtr& finalizer = nullptr,
                               const Record& metamethods = Record());
    int getTypeMetatableRef(const std::string& name) const;
    int getTypeTableRef(const std::string& name) const;
    const LuaType& getTypeRecord(const std::string& name) const;
    const LuaType* findTypeRecordByName(const std::string& name) const;
    const LuaType* findTypeRecordByClass(const std::string& className);

    int registerObject(const std::shared_ptr<Object>& object);
    void unregisterObject(const Object* object);
    // Drops one registration of the handle's object (a finaliser's case, which knows the
    // handle); nothing for an unknown or free handle.
    void releaseHandle(int handle);
    std::shared_ptr<Object> getHandleObject(int handle) const;
    // The object of the handle without taking a count, for the checks made on every call;
    // null for an unknown or free handle.
    Object* handleObjectPointer(int handle) const {
        return handle > 0 && static_cast<size_t>(handle) < handles_.size()
                   ? handles_[static_cast<size_t>(handle)].object.get()
                   : nullptr;
    }
    int liveCount() const {
        return live_;
    }
    int limit() const {
        return limit_;
    }
    // One past the highest handle ever given out.
    int handleEnd() const {
        return static_cast<int>(handles_.size());
    }
    // Names an entry of the host into the scripts that runs past its limit.
    LuaEntryWatch& entryWatch() {
        return *entryWatch_;
    }
    // The context's module timer, made on first request.
    LuaPerfCounter& perfCounter();
    // Registrations held by the object; 0 when it holds no handle.
    int registrationCount(const Object* object) const;
    int handleOf(const Object* object) const;

    void registerState(lua_State* thread, LuaState* state);
    void unregisterState(lua_State* thread);
    LuaState* getState(lua_State* thread) const;
    std::vector<LuaState*> get_states() const;
    std::vector<const LuaType*> getTypes() const;

    void pushGlobals();
    bool isUserdata(int idx) const;
    std::string getFunctionName(int idx);
    std::string dumpContextState();
    void disposeContext();
    bool disposed() const {
        return disposed_;
    }
    // Expires when the context is disposed.
    std::weak_ptr<bool> aliveToken() const {
        return alive_;
    }

    void onPreGC();
    void onPostGC() {}

    // Whether the metatable is one of ours, and which kind: Not, Own, or List for the metatable
    // of a list's handles (listMetatableRef), whose anchor says whether they are released.
    enum class MetatableKind { Not, Own, List };
    MetatableKind metatableKind(const void* metatable) const {
        if (metatable == lastOwnMetatable_)
            return lastOwnKind_;
        const auto found = ownMetatables_.find(metatable);
        if (found == ownMetatables_.end())
            return MetatableKind::Not;
        lastOwnMetatable_ = metatable;
        lastOwnKind_ = found->second;
        return lastOwnKind_;
    }
    int defaultMetatableRef() const {
        return defaultMetatableRef_;
    }
    int plainMetatableRef() const {
        return plainMetatableRef_;
    }
    int rawUnregisterObjectRef() const {
        return rawUnregisterObjectRef_;
    }
    // For a type without a finaliser of its own, a copy of its metatable without "__gc" (an
    // own metatable as well), for the handles of one list that share one finaliser: each
    // holds the list's anchor as its user value, and the anchor's finaliser releases them
    // all once none is reachable. 0 for a type with a finaliser, whose handles keep theirs.
    int listMetatableRef(const LuaType& type);
    // The metatable of a list's anchor (a luanative::ListAnchor block): its "__gc" releases
    // the anchor's handles and marks it released, so that a userdata of the list that a
    // script's finaliser revives holds no object (see luanative::OwnHandle).
    int listAnchorMetatableRef();

    static std::string GetAllStacks();
    static void DumpAll();

    static LuaContext* FromNative(lua_State* L);

private:
    struct Entry {
        std::shared_ptr<Object> object;
        int count = 0;
        // Registrations made by scripts through cmodule.registerObject; only these can be
        // dropped by cmodule.unregisterObject, so a script never frees what a userdata holds.
        int scriptCount = 0;
    };
    static int RawRelease(lua_State* L);
    static int ListRelease(lua_State* L);
    static int SafeLoad(lua_State* L);
    int searchModule(LuaState& lua);
    class GCListener;

    void openGlobals();
    void openSearcher();
    void restrictLibraries();
    void collectAtLimit();

    std::vector<Entry> handles_{1};
    LuaHandleIndex handleByObject_;
    std::vector<int> free_;
    int next_ = 1;
    int live_ = 0;
    int limit_ = InitialLimit;
    int defaultMetatableRef_ = 0;
    int plainMetatableRef_ = 0;
    int rawUnregisterObjectRef_ = 0;
    int listAnchorMetatableRef_ = 0;
    const void* listAnchorMetatable_ = nullptr;
    std::unordered_map<const void*, MetatableKind> ownMetatables_;
    // The metatable last found in the map, with its kind: method calls test the same one again
    // and again. The map only grows and holds its tables until the context closes, so it
    // stays true.
    mutable const void* lastOwnMetatable_ = nullptr;
    mutable MetatableKind lastOwnKind_ = MetatableKind::Not;
    std::unordered_map<lua_State*, LuaState*> states_;
    // Coroutines in creation order, owned until they are disposed.
    std::map<uint64_t, std::shared_ptr<LuaState>> coroutines_;
    std::unordered_map<const LuaState*, uint64_t> coroutineSeq_;
    uint64_t nextSeq_ = 0;
    std::vector<std::shared_ptr<ILuaModuleProvider>> providers_;
    std::map<std::string, std::shared_ptr<LuaType>> types_;
    int registrations_ = 0;
    std::shared_ptr<GCListener> gcListener_;
    std::unique_ptr<LuaPerfCounter> perfCounter_;
    std::unique_ptr<LuaEntryWatch> entryWatch_;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    friend class LuaState;
};

}  // namespace kestrel
