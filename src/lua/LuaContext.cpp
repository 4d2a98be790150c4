/*
 * Runs one Lua state for the host: application objects are lent to Lua as integer handles, and
 * each registration is dropped by a finaliser, by an unregister call or at disposal. The
 * constructor stores the context pointer in the state's extra space before it builds metatables,
 * because the static C callbacks find their context there. Registered types form chains: a derived
 * type copies its base's metatable, falls back to the base's method table, and ends its finaliser
 * in the base's chain, so a base must be registered first. Modules come from the providers,
 * through the searcher and through dofile alike. Disposal closes the Lua state before it empties
 * the handle table, since closing runs finalisers that still release handles.
 */
#include "lua/LuaContext.h"

#include <algorithm>
#include <string_view>

#include "app/GC.h"
#include "app/pellucid/Shims.h"
#include "log/Logger.h"
#include "lua/LuaNative.h"
#include "lua/LuaReference.h"

namespace kestrel {
namespace {

// Holds raw pointers: a context adds itself at construction and erases itself in disposeContext,
// so the stack dump only walks contexts not yet disposed.
std::vector<LuaContext*>& LiveContexts() {
    static std::vector<LuaContext*> contexts;
    return contexts;
}

}  // namespace

// Keeps a plain pointer back to the context, which stays valid because disposeContext removes the
// listener from GC.
class LuaContext::GCListener : public IGCListener {
public:
    explicit GCListener(LuaContext* context) : context_(context) {}
    void onPreGC() override { context_->onPreGC(); }
    void onPostGC() override { context_->onPostGC(); }

private:
    LuaContext* context_;
};

// Works on coroutines too, as Lua starts a new thread's extra space as a copy of the main
// thread's.
LuaContext* LuaContext::FromNative(lua_State* L) {
    return *static_cast<LuaContext**>(lua_getextraspace(L));
}

LuaContext::LuaContext(const std::string& name) : LuaState(this, luaL_newstate(), name) {
    if (!L_)
        throw Error("cannot create a Lua state");
    static std::shared_ptr<pellucid::CrashDebug::Listener> crashListener;
    // One listener serves the whole process: the first context adds it, and its dump covers every
    // live context.
    if (!crashListener) {
        crashListener =
            std::make_shared<pellucid::CrashDebug::Listener>([](const std::string&) { DumpAll(); });
        pellucid::CrashDebug::Instance().addListener(crashListener);
    }
    gcListener_ = std::make_shared<GCListener>(this);
    GC::Instance().addListener(gcListener_);
    LiveContexts().push_back(this);

    *static_cast<LuaContext**>(lua_getextraspace(L_)) = this;
    entryWatch_ = std::make_unique<LuaEntryWatch>(L_);
    registerState(L_, this);
    lua_pushcfunction(L_, &LuaContext::RawRelease);
    // This reference is the end of every finaliser chain, and listMetatableRef compares against it
    // to tell whether a type has a finaliser.
    rawUnregisterObjectRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_createtable(L_, 0, 2);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, rawUnregisterObjectRef_);
    lua_setfield(L_, -2, "__gc");
    protectMetatable(LockedMetatable);
    // The address is taken while the table is still on the stack, since luaL_ref pops it. The
    // registry reference then keeps the table alive, so the address cannot pass to another table
    // while the map holds it.
    ownMetatables_.emplace(lua_topointer(L_, -1), MetatableKind::Own);
    defaultMetatableRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    // No "__gc" here: collecting a userdata with this metatable does not release a handle.
    lua_createtable(L_, 0, 1);
    protectMetatable(LockedMetatable);
    ownMetatables_.emplace(lua_topointer(L_, -1), MetatableKind::Own);
    plainMetatableRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
}

LuaContext::~LuaContext() {
    disposeContext();
}

// ---- handle table ----

int LuaContext::registerObject(const std::shared_ptr<Object>& object) {
    if (!object)
        throw Error("cannot register a null object");
    // An object has one handle however often it is registered. Registering it twice returns the
    // same number with a count of 2, and two releases are then needed to free it.
    if (const int known = handleByObject_.find(object.get())) {
        ++handles_[static_cast<size_t>(known)].count;
        return known;
    }
    // Room everywhere first, so that nothing is half-recorded when an allocation fails.
    handleByObject_.reserveOne();
    int handle;
    if (free_.empty()) {
        // Slot 0 stays unused so that 0 can mean "no handle". For the first object next_ is 1, the
        // table grows to 2 slots and the handle is 1. The resize comes before next_ moves, so a
        // failed allocation leaves the counter as it was.
        handles_.resize(static_cast<size_t>(next_) + 1);
        handle = next_++;
    } else {
        handle = free_.back();
        free_.pop_back();
    }
    handles_[static_cast<size_t>(handle)] = Entry{object, 1, 0};
    handleByObject_.insert(object.get(), handle);
    ++live_;
    // Tested only after the entry is complete, so a collection started here sees the new object
    // with its own count.
    if (live_ >= limit_)
        collectAtLimit();
    return handle;
}

// Runs a full Lua collection so that unreachable userdata give their handles back, then decides
// whether the limit was too low. With a limit of 1024, 716 live handles keep it (7160 < 7168) and
// 717 double it to 2048 (7170 >= 7168). The products are 64-bit so that they cannot overflow an
// int.
void LuaContext::collectAtLimit() {
    int old = limit_;
    // Raised during the collection, so that a finaliser which registers an object does not at once
    // start another one from registerObject.
    limit_ = old * 2;
    lua_gc(L_, LUA_GCCOLLECT, 0);
    limit_ = old;
    if (static_cast<int64_t>(live_) * 10 >= static_cast<int64_t>(limit_) * 7)
        limit_ = old * 2;
}

// Unlike releaseHandle, which ignores an unknown handle, this reports an object without a
// registration as an error.
void LuaContext::unregisterObject(const Object* object) {
    const int handle = handleByObject_.find(object);
    if (!handle)
        throw Error("Unbalanced register/unregister");
    releaseHandle(handle);
}

void LuaContext::releaseHandle(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) >= handles_.size())
        return;
    Entry& entry = handles_[static_cast<size_t>(handle)];
    if (!entry.object)
        return;
    if (--entry.count > 0) {
        // Keeps scriptCount at or below count. With both at 2, a release from elsewhere leaves
        // count 1, and scripts may then drop one registration, not two.
        entry.scriptCount = std::min(entry.scriptCount, entry.count);
        return;
    }
    // The index is keyed by the object's address, so it is erased before the move below empties
    // the pointer.
    handleByObject_.erase(entry.object.get());
    // The object goes last: its destructor may reach the handle table again.
    std::shared_ptr<Object> released = std::move(entry.object);
    // All work through `entry` has to end before the object dies: it refers into handles_, and a
    // destructor that registers something may grow the vector and leave the reference dangling.
    entry = Entry{};
    free_.push_back(handle);
    --live_;
}

// The caller shares ownership, so the object outlives a release of the handle for as long as the
// result is held. The registration count does not change.
std::shared_ptr<Object> LuaContext::getHandleObject(int handle) const {
    if (handle <= 0 || static_cast<size_t>(handle) >= handles_.size())
        return nullptr;
    return handles_[static_cast<size_t>(handle)].object;
}

int LuaContext::registrationCount(const Object* object) const {
    const int handle = handleByObject_.find(object);
    return handle ? handles_[static_cast<size_t>(handle)].count : 0;
}

int LuaContext::handleOf(const Object* object) const {
    return handleByObject_.find(object);
}

int LuaContext::RawRelease(lua_State* L) {
    LuaContext* context = FromNative(L);
    // Only a userdata of the binding, and each once: the block is cleared, so a finaliser
    // that a script calls by hand cannot drop the registration again (nor, once the handle is
    // reused, another object's).
    int handle = luanative::OwnHandle(L, 1, *context);
    if (handle == 0)
        return 0;
    static_cast<luanative::HandleBlock*>(lua_touserdata(L, 1))->handle = 0;
    context->releaseHandle(handle);
    return 0;
}

int LuaContext::ListRelease(lua_State* L) {
    LuaContext* context = FromNative(L);
    // Only an anchor (its metatable and a block of its count), and each once.
    auto* anchor = static_cast<luanative::ListAnchor*>(lua_touserdata(L, 1));
    // The size test comes before any field is read: a light userdata has raw length 0 and is
    // turned away here. lua_getmetatable pushes nothing when it fails, so the stack is balanced on
    // this return.
    if (!anchor || lua_rawlen(L, 1) < sizeof(luanative::ListAnchor) || !lua_getmetatable(L, 1))
        return 0;
    const bool ours = lua_topointer(L, -1) == context->listAnchorMetatable_;
    lua_pop(L, 1);
    // The block has room for every entry of the list; those that held no object have none.
    if (!ours || anchor->released || anchor->count < 0 ||
        lua_rawlen(L, 1) < luanative::ListAnchor::SizeFor(static_cast<size_t>(anchor->count)))
        return 0;
    // Set before the loop, so a call that arrives while the objects are being destroyed finds the
    // anchor used up and does not release the handles twice.
    anchor->released = 1;
    const int* handles = anchor->handles();
    for (int32_t i = 0; i < anchor->count; ++i)
        context->releaseHandle(handles[i]);
    return 0;
}

int LuaContext::listMetatableRef(const LuaType& type) {
    // A type without a finaliser takes over its base's gcRef, so equality here means that no type
    // in the chain has one.
    if (type.gcRef != rawUnregisterObjectRef_)
        return 0;
    if (type.listMetatableRef)
        return type.listMetatableRef;
    luanative::CheckStack(L_, 4);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, type.metatableRef);
    lua_createtable(L_, 0, 8);
    lua_pushnil(L_);
    while (lua_next(L_, -3)) {
        // The key's type is checked first because lua_tostring turns a number key into a string in
        // place, which would confuse lua_next.
        const bool finaliser =
            lua_type(L_, -2) == LUA_TSTRING && std::string_view(lua_tostring(L_, -2)) == "__gc";
        if (finaliser) {
            lua_pop(L_, 1);
            continue;
        }
        // The key is doubled because lua_rawset consumes one copy and lua_next needs the other to
        // go on. At the rawset the stack is source, copy, key, key, value, which puts the copy at
        // -4.
        lua_pushvalue(L_, -2);
        lua_insert(L_, -2);
        lua_rawset(L_, -4);
    }
    ownMetatables_.emplace(lua_topointer(L_, -1), MetatableKind::List);
    // The reference is cached in the record, so later lists of this type share one table.
    type.listMetatableRef = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_pop(L_, 1);
    return type.listMetatableRef;
}

// The table is not entered in ownMetatables_, so metatableKind answers Not for an anchor.
// ListRelease recognises it by the address stored here.
int LuaContext::listAnchorMetatableRef() {
    if (listAnchorMetatableRef_)
        return listAnchorMetatableRef_;
    luanative::CheckStack(L_, 2);
    lua_createtable(L_, 0, 2);
    lua_pushcfunction(L_, &LuaContext::ListRelease);
    lua_setfield(L_, -2, "__gc");
    protectMetatable(LockedMetatable);
    listAnchorMetatable_ = lua_topointer(L_, -1);
    listAnchorMetatableRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    return listAnchorMetatableRef_;
}

// ---- thread table ----

void LuaContext::registerState(lua_State* thread, LuaState* state) {
    states_[thread] = state;
}

void LuaContext::unregisterState(lua_State* thread) {
    states_.erase(thread);
}

LuaState* LuaContext::getState(lua_State* thread) const {
    auto found = states_.find(thread);
    return found == states_.end() ? nullptr : found->second;
}

// The main state comes first, then the valid coroutines in the order of their sequence numbers.
std::vector<LuaState*> LuaContext::get_states() const {
    std::vector<LuaState*> out{const_cast<LuaContext*>(this)};
    for (const auto& [seq, state] : coroutines_) {
        (void)seq;
        if (state->isValid())
            out.push_back(state.get());
    }
    return out;
}

// ---- types ----

int LuaContext::getTypeMetatableRef(const std::string& name) const {
    const LuaType* t = findTypeRecordByName(name);
    return t ? t->metatableRef : 0;
}

int LuaContext::getTypeTableRef(const std::string& name) const {
    const LuaType* t = findTypeRecordByName(name);
    return t ? t->typeTableRef : 0;
}

const LuaType& LuaContext::getTypeRecord(const std::string& name) const {
    const LuaType* t = findTypeRecordByName(name);
    if (!t)
        throw Error("invalid type '" + name + "'");
    return *t;
}

// Null can mean an unknown name or one that findTypeRecordByClass recorded as having no type. A
// class name recorded there may also yield an ancestor's record, whose own name differs from the
// one asked for.
const LuaType* LuaContext::findTypeRecordByName(const std::string& name) const {
    auto found = types_.find(name);
    return found == types_.end() ? nullptr : found->second.get();
}

// With only A registered and D derived from C derived from A, asking for D walks D and C, finds A
// and stores A's record under both names. Registering C afterwards throws, as the name is taken,
// so types should be registered before classes below their base are looked up.
const LuaType* LuaContext::findTypeRecordByClass(const std::string& className) {
    std::vector<std::string> walked;
    std::string name = className;
    std::shared_ptr<LuaType> result;
    // Walks up the base classes until a recorded entry or the root; records every class
    // walked under the result, so each chain is walked once.
    for (size_t steps = 0;; ++steps) {
        auto found = types_.find(name);
        if (found != types_.end()) {
            result = found->second;
            break;
        }
        std::string base = pellucid::ClassUtils::GetSuperclassOf(name);
        // The step limit ends a superclass chain that runs in a circle. A name without a base
        // stops the walk before it is added to `walked`, so the root itself is not recorded.
        if (base.empty() || steps > 256)
            break;
        walked.push_back(name);
        name = base;
    }
    for (const std::string& w : walked)
        types_[w] = result;
    return result.get();
}

// A record stored under several class names appears once for each of them, while names recorded
// without a type are left out.
std::vector<const LuaType*> LuaContext::getTypes() const {
    std::vector<const LuaType*> out;
    for (const auto& [name, type] : types_) {
        (void)name;
        if (type)
            out.push_back(type.get());
    }
    return out;
}

// Builds the method table, the finaliser, the userdata metatable and the metatable for derived
// method tables, in that order, as the later ones refer to the earlier. The record enters types_
// last, so a call that throws on the way leaves no half-built type under the name.
void LuaContext::registerTypeMetatable(const std::string& name, const Record& typeTable,
                                       const std::string& baseTypeName,
                                       const LuaFunctionPtr& finalizer, const Record& metamethods) {
    // An empty entry is no obstacle: it only notes that an earlier class lookup found nothing, and
    // the assignment at the end replaces it.
    auto existing = types_.find(name);
    if (existing != types_.end() && existing->second)
        throw Error("type '" + name + "' already registered");
    const LuaType* base = baseTypeName.empty() ? nullptr : &getTypeRecord(baseTypeName);
    auto type = std::make_shared<LuaType>();
    type->name = name;
    type->base = baseTypeName;
    type->order = ++registrations_;
    int top = getTop();
    lua_checkstack(L_, 8);

    pushTable(typeTable);
    if (base) {
        // A method missing from this type is looked up in the base's method table, and from there
        // further up the chain.
        lua_rawgeti(L_, LUA_REGISTRYINDEX, base->inheritMetatableRef);
        lua_setmetatable(L_, -2);
    }
    type->typeTableRef = luaL_ref(L_, LUA_REGISTRYINDEX);

    // Let A have a finaliser, B derive from A without one, and C derive from B with one. B then
    // reuses A's gcRef, and collecting a C runs C's finaliser, A's finaliser and RawRelease in
    // turn.
    int previousChain = base ? base->gcRef : rawUnregisterObjectRef_;
    if (finalizer) {
        std::string typeName = name;
        pushCFunction([finalizer, previousChain, typeName](LuaState& lua) {
            // A userdata released already (its finaliser called by hand before) holds no
            // object any more: nothing is left to finalise.
            if (lua.toUserData(1) == 0)
                return 0;
            int height = lua.getTop();
            try {
                (*finalizer)(lua);
            } catch (const std::exception& e) {
                // Logged and not passed on, so the steps below still run and the object's
                // registration is dropped although its finaliser failed.
                Log.warning("lua", "finaliser of $(type) failed: $(error)",
                            Record{{"type", typeName}, {"error", std::string(e.what())}});
            }
            // Whatever the finaliser left on the stack is cut off, so the next function in the
            // chain gets the userdata alone. After the insert that function is at 1 and the
            // userdata at 2, which makes the result -2.
            lua.setTop(height);
            lua.getRegistry(previousChain);
            lua.insert(1);
            return -lua.getTop();
        });
        type->gcRef = luaL_ref(L_, LUA_REGISTRYINDEX);
    } else {
        type->gcRef = previousChain;
    }

    lua_createtable(L_, 0, 4);
    // Lua looks metamethods up in the metatable itself without following "__index", so inheriting
    // them takes a copy. Entries set after this replace the copied ones.
    if (base) {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, base->metatableRef);
        lua_pushnil(L_);
        while (lua_next(L_, -2)) {
            lua_pushvalue(L_, -2);
            lua_insert(L_, -2);
            lua_rawset(L_, -5);
        }
        lua_pop(L_, 1);
    }
    lua_rawgeti(L_, LUA_REGISTRYINDEX, type->gcRef);
    lua_setfield(L_, -2, "__gc");
    // When an ancestor supplied its own "__index", the copied one must stay. Writing the method
    // table here would cut derived types off from it.
    if (!(base && base->hasSpecialIndex)) {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, type->typeTableRef);
        lua_setfield(L_, -2, "__index");
    }
    pushCFunction([](LuaState& lua) {
        lua.pushBoolean(lua.toUserData(1) == lua.toUserData(2));
        return 1;
    });
    lua_setfield(L_, -2, "__eq");
    lua_pushlstring(L_, name.data(), name.size());
    lua_setfield(L_, -2, "__class");
    extendTable(metamethods);
    protectMetatable(name);
    // Passed on from the base as well, so the types below a derived type also keep the copied
    // "__index".
    type->hasSpecialIndex = (base && base->hasSpecialIndex) || metamethods.has("__index");
    ownMetatables_.emplace(lua_topointer(L_, -1), MetatableKind::Own);
    type->metatableRef = luaL_ref(L_, LUA_REGISTRYINDEX);

    // Goes onto the method tables of derived types, not onto userdata, and so is not entered in
    // ownMetatables_.
    lua_createtable(L_, 0, 2);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, type->typeTableRef);
    lua_setfield(L_, -2, "__index");
    protectMetatable(name);
    type->inheritMetatableRef = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_settop(L_, top);
    types_[name] = type;
}

// ---- libraries and globals ----

void LuaContext::openLibs() {
    openTypeLib();
    // Must precede the two steps below: the base library brings its own dofile, which openGlobals
    // replaces, and openSearcher does nothing without the package table.
    openLuaLibs();
    openGlobals();
    openSearcher();
}

namespace {

// Arguments travel as record fields beside a template that only names them: print(1, "x") logs
// "$(a1), $(a2)" with a1 and a2 holding the dumped values.
int Print(LuaState& lua) {
    int n = lua.getTop();
    Record data;
    std::string tmpl;
    for (int i = 1; i <= n; ++i) {
        std::string key = "a" + std::to_string(i);
        data.set(key, lua.dumps(i));
        tmpl += (i > 1 ? ", $(" : "$(") + key + ")";
    }
    Log.trace("lua-print", tmpl, Value(std::move(data)));
    return 0;
}

}  // namespace

void LuaContext::openTypeLib() {
    pushCFunction([](LuaState& lua) {
        // A value without a metatable gives no result. The raw read below takes "__class" from the
        // metatable itself and triggers no "__index".
        if (!lua_getmetatable(lua.native(), 1))
            return 0;
        lua_pushstring(lua.native(), "__class");
        lua_rawget(lua.native(), -2);
        return 1;
    });
    setGlobal("class");
    pushCFunction([](LuaState& lua) {
        lua.pushBoolean(lua.toUserData(1) == lua.toUserData(2));
        return 1;
    });
    setGlobal("ref_eq");
    // Scripts get the method table itself and not a copy, so what they add to it becomes visible
    // to existing userdata that index through it. An unknown name gives nil.
    pushCFunction([this](LuaState& lua) {
        std::optional<std::string> name = lua.toString(1);
        const LuaType* type = name ? findTypeRecordByName(*name) : nullptr;
        if (type)
            lua.getRegistry(type->typeTableRef);
        else
            lua.pushNil();
        return 1;
    });
    setGlobal("gettypetable");
}

// Forwards to the original load, held as upvalue 1, with the mode forced to "t". For load(s) the
// stack is padded to three values and the third becomes "t".
int LuaContext::SafeLoad(lua_State* L) {
    int n = lua_gettop(L);
    lua_settop(L, std::max(n, 3));
    lua_pushstring(L, "t");
    lua_replace(L, 3);
    // A missing environment must stay missing: load takes an explicit nil in fourth place as the
    // chunk's environment, and the chunk would run without globals.
    if (n < 4)
        lua_settop(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

void LuaContext::restrictLibraries() {
    // The fields are removed from the library table itself, which package.loaded shares, so
    // `require "os"` returns the reduced table as well. A library that is not loaded is skipped.
    auto clear = [this](const char* library, std::initializer_list<const char*> names) {
        lua_getglobal(L_, library);
        if (lua_type(L_, -1) == LUA_TTABLE) {
            for (const char* name : names) {
                lua_pushnil(L_);
                lua_setfield(L_, -2, name);
            }
        }
        lua_pop(L_, 1);
    };
    clear("os", {"execute", "exit", "remove", "rename", "getenv", "tmpname"});
    clear("io", {"popen", "open", "lines", "input", "output", "tmpfile"});
    clear("package", {"loadlib", "searchpath"});
    lua_pushnil(L_);
    lua_setglobal(L_, "loadfile");
    lua_getglobal(L_, "load");
    lua_pushcclosure(L_, &LuaContext::SafeLoad, 1);
    lua_setglobal(L_, "load");
    // The debug library could forge the binding's metatables; only traceback stays.
    lua_getglobal(L_, "debug");
    if (lua_type(L_, -1) == LUA_TTABLE) {
        lua_createtable(L_, 0, 1);
        lua_getfield(L_, -2, "traceback");
        lua_setfield(L_, -2, "traceback");
        lua_pushvalue(L_, -1);
        lua_setglobal(L_, "debug");
        // Replacing the global is not enough, because package.loaded would still hand the full
        // table to `require "debug"`.
        lua_getfield(L_, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
        lua_insert(L_, -2);
        lua_setfield(L_, -2, "debug");
        lua_pop(L_, 1);
    }
    lua_pop(L_, 1);
}

void LuaContext::openLuaLibs() {
    luaL_openlibs(L_);
    if (!DeveloperLibraries)
        restrictLibraries();
    pushCFunction(Print);
    setGlobal("print");
}

void LuaContext::openLib(const std::string& name) {
    static const std::pair<const char*, lua_CFunction> libraries[] = {
        {"_G", luaopen_base},     {"string", luaopen_string}, {"table", luaopen_table},
        {"math", luaopen_math},   {"utf8", luaopen_utf8},     {"coroutine", luaopen_coroutine},
        {"os", luaopen_os},       {"io", luaopen_io},         {"package", luaopen_package},
        {"debug", luaopen_debug},
    };
    for (const auto& [libName, open] : libraries) {
        if (name == libName) {
            luaL_requiref(L_, libName, open, 1);
            lua_pop(L_, 1);
            // The base library installs its own print, so the logging one has to be set again
            // after it.
            if (name == "_G") {
                pushCFunction(Print);
                setGlobal("print");
            }
            return;
        }
    }
    throw Error("unknown Lua library '" + name + "'");
}

void LuaContext::addProvider(const std::shared_ptr<ILuaModuleProvider>& provider) {
    providers_.push_back(provider);
}

// Asks the providers in the order they were added, and the first that answers true wins. It then
// leaves a loader and the provider and returns 2, as `require` expects of a searcher. Otherwise it
// returns 1, with the joined string answers as the message, or nil if there were none.
int LuaContext::searchModule(LuaState& lua) {
    std::string name = lua.toString(1).value_or("");
    std::string missed;
    for (const std::shared_ptr<ILuaModuleProvider>& provider : providers_) {
        Value answer = provider->canLoadModule(name);
        if (answer.isBool() && answer.asBool()) {
            // The loader captures nothing. It receives the module name and the provider as its
            // arguments, which is how both `require` and dofile call it.
            lua.pushCFunction([](LuaState& l) {
                std::string module = l.toString(1).value_or("");
                auto p = std::dynamic_pointer_cast<ILuaModuleProvider>(l.toUserdataObject(2));
                if (!p)
                    l.error("module provider is gone");
                return p->loadModule(l, module);
            });
            lua.pushObjectWithDefaultMT(provider);
            return 2;
        }
        if (answer.isString())
            missed += (missed.empty() ? "" : ", ") + answer.asString();
    }
    if (missed.empty())
        lua.pushNil();
    else
        lua.pushString(missed);
    return 1;
}

void LuaContext::openSearcher() {
    lua_getglobal(L_, "package");
    if (lua_type(L_, -1) != LUA_TTABLE) {
        lua_pop(L_, 1);
        return;
    }
    // The standard searchers are replaced, not extended, so `require` no longer looks for
    // preloaded, Lua or C modules. Modules already in package.loaded are still found first.
    lua_createtable(L_, 1, 0);
    pushCFunction([this](LuaState& lua) { return searchModule(lua); });
    lua_rawseti(L_, -2, 1);
    lua_setfield(L_, -2, "searchers");
    lua_pop(L_, 1);
}

void LuaContext::openGlobals() {
    lua_createtable(L_, 0, 2);
    pushCFunction([this](LuaState& lua) {
        std::shared_ptr<Object> object = lua.toUserdataObject(1);
        if (object) {
            registerObject(object);
            // Counted separately from the registrations that userdata hold. With a userdata's one,
            // count is now 2 and scriptCount 1, so one cmodule.unregisterObject succeeds and a
            // second throws.
            ++handles_[static_cast<size_t>(handleOf(object.get()))].scriptCount;
        }
        return 0;
    });
    lua_setfield(L_, -2, "registerObject");
    pushCFunction([this](LuaState& lua) {
        std::shared_ptr<Object> object = lua.toUserdataObject(1);
        if (!object)
            return 0;
        // An object without a handle lands on slot 0, whose scriptCount stays 0, and so ends in
        // the same error.
        Entry& entry = handles_[static_cast<size_t>(handleOf(object.get()))];
        if (entry.scriptCount <= 0)
            throw Error("Unbalanced register/unregister");
        // Lowered before the release, as that may free the entry and give its slot to another
        // object.
        --entry.scriptCount;
        unregisterObject(object.get());
        return 0;
    });
    lua_setfield(L_, -2, "unregisterObject");
    lua_setglobal(L_, "cmodule");

    pushCFunction([this](LuaState& lua) {
        std::string name = lua.toString(1).value_or("");
        // Extra arguments are dropped so that searchModule's results land at 2 and 3, where the
        // code below expects them.
        lua.setTop(1);
        int found = searchModule(lua);
        if (found != 2 || !lua.isFunction(2))
            lua.error(name);
        lua.pushString(name);
        // Puts the name between loader and provider, giving the loader its (name, provider)
        // arguments. package.loaded is not consulted, so each call loads the module anew.
        lua.insert(3);
        return lua.call(2, LUA_MULTRET);
    });
    lua_setglobal(L_, "dofile");

    // async(fn, ...): fn(...) in a new coroutine at the next drain; errors are logged.
    pushCFunction([](LuaState& lua) {
        int n = lua.getTop();
        if (n < 1 || !lua.isFunction(1))
            lua.error("async expects a function to run");
        std::shared_ptr<LuaState> co = lua.newThread("async");
        lua.pop();
        // Function and arguments move together: async(f, 1, 2) has n = 3, moves three values and
        // resumes with two arguments. The thread value that newThread pushed has to be popped
        // first, or it would be moved along.
        lua.xmove(*co, n);
        co->setCompletionCallback(
            [](LuaState& s) { s.disposeThread(); },
            [](LuaState& s, const LuaError& e) {
                Log.error("lua", "Error while executing lua thread: $(what):\n$(why)",
                          Record{{"what", e.getWhat()}, {"why", std::string(e.what())}});
                s.disposeThread();
            });
        co->scheduleResume(n - 1);
        return 0;
    });
    lua_setglobal(L_, "async");

    // xasync(callback, fn, ...): fn(...) in a new coroutine, then callback(true) or
    // callback(false, message) on the main state.
    pushCFunction([](LuaState& lua) {
        int n = lua.getTop();
        if (n < 2 || !lua.isFunction(2))
            lua.error("xasync expects a callback and a function to run");
        std::string name = "xasync";
        if (lua.getType(3) == LUA_TSTRING || lua.getType(3) == LUA_TNUMBER) {
            // The name is read from a copy, so a conversion to text leaves the argument for the
            // function as it was.
            lua.pushValue(3);
            name = "xasync[" + lua.toString(-1).value_or("") + "]";
            lua.pop();
        }
        std::shared_ptr<LuaState> co = lua.newThread(name);
        lua.pop();
        // The callback is kept as a reference because it runs after this call has returned. For
        // xasync(cb, f, 7), two of the three values then move to the coroutine, one of them an
        // argument, and the last pop removes the callback.
        std::shared_ptr<LuaReference> callback = lua.toReference(1);
        lua.xmove(*co, n - 1);
        lua.pop();
        auto report = [callback](bool ok, const std::string& message) {
            if (!callback->isValid())
                return;
            LuaState& main = callback->getLua();
            callback->push(main);
            main.pushBoolean(ok);
            int nargs = 1;
            if (!ok) {
                main.pushString(message);
                nargs = 2;
            }
            main.pcall(nargs, 0, "xasync result");
            // The reference serves one report. Disposing it lets Lua collect the callback.
            callback->dispose();
        };
        co->setCompletionCallback(
            [report](LuaState& s) {
                report(true, "");
                s.disposeThread();
            },
            [report](LuaState& s, const LuaError& e) {
                report(false, e.what());
                s.disposeThread();
            });
        co->scheduleResume(n - 2);
        return 0;
    });
    lua_setglobal(L_, "xasync");
}

void LuaContext::pushGlobals() {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
}

bool LuaContext::isUserdata(int idx) const {
    return lua_isuserdata(L_, idx) != 0;
}

std::string LuaContext::getFunctionName(int idx) {
    lua_Debug ar{};
    lua_pushvalue(L_, idx);
    // The ">" option takes the function off the stack, so the copy pushed above needs no pop. A C
    // function is reported as "[C]:-1".
    if (!lua_getinfo(L_, ">S", &ar))
        return "";
    return std::string(ar.short_src) + ":" + std::to_string(ar.linedefined);
}

std::string LuaContext::dumpContextState() {
    std::string text;
    for (LuaState* state : get_states())
        text += (text.empty() ? "" : "\n") + state->dumpState();
    return text;
}

// A full Lua collection ahead of the application's own lets dead userdata give up their objects
// first. After disposal there is no state left to collect.
void LuaContext::onPreGC() {
    if (L_)
        lua_gc(L_, LUA_GCCOLLECT, 0);
}

void LuaContext::disposeContext() {
    if (disposed_)
        return;
    // Set first, so a nested call, or the destructor after an explicit disposal, returns at once.
    disposed_ = true;
    // Disposal works on a copy, since disposing a coroutine may take it out of coroutines_ during
    // the walk.
    std::vector<std::shared_ptr<LuaState>> coroutines;
    for (const auto& [seq, state] : coroutines_) {
        (void)seq;
        coroutines.push_back(state);
    }
    for (const std::shared_ptr<LuaState>& co : coroutines)
        co->disposeThread(true);
    disposeThread(false);
    // Closing runs the remaining "__gc" functions, which reach this context and its handle table,
    // so the tables below can be cleared only afterwards.
    lua_close(L_);
    L_ = nullptr;
    alive_.reset();
    coroutines_.clear();
    coroutineSeq_.clear();
    states_.clear();
    // The objects leave the table in one swap and die when this function ends. A destructor that
    // asks for a handle then finds a cleared table, not one in the middle of being emptied.
    std::vector<Entry> released;
    released.swap(handles_);
    handleByObject_.clear();
    free_.clear();
    live_ = 0;
    providers_.clear();
    types_.clear();
    GC::Instance().removeListener(gcListener_);
    std::erase(LiveContexts(), this);
}

std::string LuaContext::GetAllStacks() {
    std::vector<std::string> lines;
    for (LuaContext* context : LiveContexts()) {
        lines.push_back("LUA CONTEXT " + context->getName());
        std::string state = context->dumpContextState();
        size_t start = 0;
        // The "<=" keeps the last piece: "a\nb" gives two lines, and an empty dump still gives one
        // blank line.
        while (start <= state.size()) {
            size_t end = state.find('\n', start);
            if (end == std::string::npos)
                end = state.size();
            lines.push_back("\t" + state.substr(start, end - start));
            start = end + 1;
        }
        lines.push_back("@");
        for (const std::string& line : context->dumpStackAsArray())
            lines.push_back("\t" + line);
        lines.push_back("----");
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\n" : "") + lines[i];
    return out;
}

void LuaContext::DumpAll() {
    Log.trace("lua", "$(dump)", Record{{"dump", GetAllStacks()}});
}

LuaPerfCounter& LuaContext::perfCounter() {
    if (!perfCounter_)
        perfCounter_ = std::make_unique<LuaPerfCounter>();
    return *perfCounter_;
}

}  // namespace kestrel
