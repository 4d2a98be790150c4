#include "lua/LuaState.h"

#include <cmath>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "async/Async.h"
#include "data/JsonText.h"
#include "data/NumberText.h"
#include "error/KestrelError.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaChunk.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"
#include "lua/LuaTraceRoots.h"

namespace kestrel {

using luanative::HandleBlock;

namespace {

constexpr int kMaxDumpDepth = 100;

void CheckStack(lua_State* L, int n) {
    if (!lua_checkstack(L, n))
        throw Error("Lua stack overflow");
}

std::string NumberTextOf(lua_State* L, int idx) {
    if (lua_isinteger(L, idx))
        return std::to_string(lua_tointeger(L, idx));
    return NumberText::format(lua_tonumber(L, idx));
}

std::string ErrorValueText(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER) {
        size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        return std::string(s, len);
    }
    return std::string("(error object is a ") + luaL_typename(L, idx) + " value)";
}

std::string ExceptionText(const std::exception& e) {
    if (auto* k = dynamic_cast<const KestrelError*>(&e))
        return k->toString();
    if (auto* l = dynamic_cast<const LuaError*>(&e))
        return l->what();
    if (auto* k = dynamic_cast<const Error*>(&e))
        return k->toString();
    return e.what();
}

}  // namespace

LuaState::LuaState(LuaContext* context, lua_State* L, std::string name)
    : context_(context), L_(L), name_(std::move(name)) {}

LuaState::~LuaState() = default;

bool LuaState::isMain() const {
    return static_cast<const LuaState*>(context_) == this;
}

int LuaState::getTop() const {
    return lua_gettop(L_);
}
void LuaState::setTop(int idx) {
    lua_settop(L_, idx);
}
void LuaState::pop(int n) {
    lua_pop(L_, n);
}
void LuaState::insert(int idx) {
    lua_insert(L_, idx);
}
void LuaState::remove(int idx) {
    lua_remove(L_, idx);
}
void LuaState::pushValue(int idx) {
    lua_pushvalue(L_, idx);
}
int LuaState::getAbsIndex(int idx) const {
    return lua_absindex(L_, idx);
}
void LuaState::xmove(LuaState& to, int n) {
    CheckStack(to.L_, n);
    lua_xmove(L_, to.L_, n);
}
void LuaState::pushNil() {
    lua_pushnil(L_);
}
void LuaState::pushNumber(double n) {
    // Integral numbers cross as Lua integers, so that their text has no fraction part.
    // Within the bounds the conversion is exact, so it tests integrality without a floor call.
    if (n >= -9007199254740992.0 && n <= 9007199254740992.0 &&
        static_cast<double>(static_cast<lua_Integer>(n)) == n && !(n == 0 && std::signbit(n)))
        lua_pushinteger(L_, static_cast<lua_Integer>(n));
    else
        lua_pushnumber(L_, n);
}
void LuaState::pushBoolean(bool b) {
    lua_pushboolean(L_, b ? 1 : 0);
}
void LuaState::pushString(const std::optional<std::string>& s) {
    if (s)
        lua_pushlstring(L_, s->data(), s->size());
    else
        lua_pushnil(L_);
}
void LuaState::pushString(const char* s) {
    if (s)
        lua_pushstring(L_, s);
    else
        lua_pushnil(L_);
}
void LuaState::createTable(int narr, int nrec) {
    lua_createtable(L_, narr, nrec);
}
void LuaState::setTable(int idx) {
    lua_settable(L_, idx);
}
void LuaState::getTable(int idx) {
    lua_gettable(L_, idx);
}
void LuaState::getField(int idx, const std::string& name) {
    lua_getfield(L_, idx, name.c_str());
}
void LuaState::setField(int idx, const std::string& name) {
    lua_setfield(L_, idx, name.c_str());
}
bool LuaState::next(int idx) {
    return lua_next(L_, idx) != 0;
}
void LuaState::setMetatable(int idx) {
    lua_setmetatable(L_, idx);
}
void LuaState::rawSetIndex(int idx, int64_t n) {
    lua_rawseti(L_, idx, static_cast<lua_Integer>(n));
}
void LuaState::setGlobal(const std::string& name) {
    lua_setglobal(L_, name.c_str());
}
void LuaState::getGlobal(const std::string& name) {
    lua_getglobal(L_, name.c_str());
}
int LuaState::putRegistry() {
    return luaL_ref(L_, LUA_REGISTRYINDEX);
}
void LuaState::getRegistry(int ref) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
}
void LuaState::removeRegistry(int ref) {
    luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}
int LuaState::getType(int idx) const {
    return lua_type(L_, idx);
}
std::string LuaState::getTypeName(int idx) const {
    return lua_typename(L_, lua_type(L_, idx));
}
int LuaState::getStatus() const {
    return lua_status(L_);
}
bool LuaState::isString(int idx) const {
    return lua_isstring(L_, idx) != 0;
}
bool LuaState::isNumber(int idx) const {
    return lua_isnumber(L_, idx) != 0;
}
bool LuaState::isCFunction(int idx) const {
    return lua_iscfunction(L_, idx) != 0;
}
bool LuaState::isBoolean(int idx) const {
    return lua_type(L_, idx) == LUA_TBOOLEAN;
}
bool LuaState::isFunction(int idx) const {
    return lua_type(L_, idx) == LUA_TFUNCTION;
}
bool LuaState::isTable(int idx) const {
    return lua_type(L_, idx) == LUA_TTABLE;
}
bool LuaState::isNil(int idx) const {
    return lua_type(L_, idx) <= LUA_TNIL;
}
double LuaState::toNumber(int idx) const {
    return lua_tonumberx(L_, idx, nullptr);
}
bool LuaState::toBoolean(int idx) const {
    return lua_toboolean(L_, idx) != 0;
}
uintptr_t LuaState::toPointer(int idx) const {
    return reinterpret_cast<uintptr_t>(lua_topointer(L_, idx));
}

int LuaState::toUserData(int idx) const {
    // Only a full userdata has both a block and a size: a light one has size 0.
    const auto* block = static_cast<const HandleBlock*>(lua_touserdata(L_, idx));
    if (!block || lua_rawlen(L_, idx) != sizeof(HandleBlock))
        return 0;
    if (!lua_getmetatable(L_, idx))
        return 0;
    const void* metatable = lua_topointer(L_, -1);
    lua_pop(L_, 1);
    if (!context_->isOwnMetatable(metatable))
        return 0;
    return static_cast<int>(block->handle);
}

std::string LuaState::getUpValue(int idx, int n) {
    const char* name = lua_getupvalue(L_, idx, n);
    return name ? name : "";
}

bool LuaState::setUpValue(int funcIdx, int n) {
    return lua_setupvalue(L_, funcIdx, n) != nullptr;
}

void LuaState::gc() {
    lua_gc(L_, LUA_GCCOLLECT, 0);
}

std::shared_ptr<LuaState> LuaState::newThread(const std::string& name) {
    CheckStack(L_, 2);
    lua_State* thread = lua_newthread(L_);
    std::shared_ptr<LuaState> state(new LuaState(context_, thread, name));
    state->self_ = state;
    lua_pushvalue(L_, -1);
    state->anchor_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    context_->registerState(thread, state.get());
    uint64_t seq = context_->nextSeq_++;
    context_->coroutines_[seq] = state;
    context_->coroutineSeq_[state.get()] = seq;
    return state;
}

void LuaState::disposeThread(bool coroutine) {
    if (disposing_)
        return;
    disposing_ = true;
    std::shared_ptr<LuaState> keep = self_.lock();
    if (resumer_) {
        std::shared_ptr<ILuaResumer> r = std::move(resumer_);
        resumer_.reset();
        r->detach();
    }
    ErrorCallback onError = std::move(onError_);
    onError_ = nullptr;
    onCompleted_ = nullptr;
    if (onError)
        onError(*this, LuaError(LuaError::Runtime, "terminated"));
    if (!coroutine)
        return;
    scheduled_ = false;
    context_->unregisterState(L_);
    if (context_->L_)
        luaL_unref(context_->L_, LUA_REGISTRYINDEX, anchor_);
    anchor_ = 0;
    L_ = nullptr;
    auto it = context_->coroutineSeq_.find(this);
    if (it != context_->coroutineSeq_.end()) {
        context_->coroutines_.erase(it->second);
        context_->coroutineSeq_.erase(it);
    }
}

// ---- application values to Lua ----

void LuaState::pushUserdataHandle(int handle) {
    auto* block = static_cast<HandleBlock*>(lua_newuserdata(L_, sizeof(HandleBlock)));
    block->handle = handle;
}

void LuaState::pushCFunction(const LuaFunctionPtr& fn) {
    CheckStack(L_, 3);
    int handle = context_->registerObject(fn);
    pushUserdataHandle(handle);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, context_->defaultMetatableRef());
    lua_setmetatable(L_, -2);
    lua_pushcclosure(L_, &LuaState::CallWrapper, 1);
}

void LuaState::pushCFunction(LuaFunction::Body body) {
    pushCFunction(LuaFunction::Make(std::move(body)));
}

void LuaState::push(const Value& value) {
    pushAt(value, 0);
}

void LuaState::pushAt(const Value& value, int depth) {
    if (depth > MaxConversionDepth)
        throw Error("can't push values nested deeper than " + std::to_string(MaxConversionDepth) +
                    " levels");
    CheckStack(L_, 3);
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            lua_pushnil(L_);
            return;
        case Value::Type::Boolean:
            lua_pushboolean(L_, value.asBool());
            return;
        case Value::Type::Number:
            pushNumber(value.asNumber());
            return;
        case Value::Type::String:
            lua_pushlstring(L_, value.asString().data(), value.asString().size());
            return;
        case Value::Type::Array: {
            const ValueArray& a = *value.asArray();
            lua_createtable(L_, static_cast<int>(a.size()), 0);
            for (size_t i = 0; i < a.size(); ++i) {
                if (a[i].isNullish())
                    continue;
                pushAt(a[i], depth + 1);
                lua_rawseti(L_, -2, static_cast<lua_Integer>(i + 1));
            }
            return;
        }
        case Value::Type::Record: {
            const Record& r = *value.asRecord();
            lua_createtable(L_, 0, static_cast<int>(r.size()));
            for (const auto& [key, v] : r) {
                if (v.isNullish())
                    continue;
                lua_pushlstring(L_, key.data(), key.size());
                pushAt(v, depth + 1);
                lua_rawset(L_, -3);
            }
            return;
        }
        case Value::Type::Error: {
            std::string text = DebugFormat::Format(value);
            lua_pushlstring(L_, text.data(), text.size());
            return;
        }
        case Value::Type::Bytes:
            throw Error("unregistered type 'kestrel::ByteArray'");
        case Value::Type::Object:
            if (auto fn = std::dynamic_pointer_cast<LuaFunction>(value.asObject()))
                pushCFunction(fn);
            else
                pushObject(value.asObject());
            return;
    }
}

void LuaState::pushArray(const ValueArray& array) {
    pushAt(Value(array), 0);
}

void LuaState::pushTable(const std::shared_ptr<Record>& table) {
    if (!table) {
        lua_pushnil(L_);
        return;
    }
    pushAt(Value(table), 0);
}

void LuaState::pushTable(const Record& table) {
    lua_createtable(L_, 0, static_cast<int>(table.size()));
    extendTable(table);
}

void LuaState::extendTable(const Record& table) {
    for (const auto& [key, v] : table) {
        if (v.isNullish())
            continue;
        CheckStack(L_, 2);
        lua_pushlstring(L_, key.data(), key.size());
        pushAt(v, 1);
        lua_rawset(L_, -3);
    }
}

void LuaState::pushObject(const std::shared_ptr<Object>& object) {
    if (!object) {
        lua_pushnil(L_);
        return;
    }
    pushObjectAs(object, "");
}

void LuaState::pushObjectAs(const std::shared_ptr<Object>& object, const std::string& typeName) {
    if (!object) {
        lua_pushnil(L_);
        return;
    }
    const std::string name = typeName.empty() ? object->className() : typeName;
    const LuaType* type = typeName.empty() ? context_->findTypeRecordByClass(name)
                                           : context_->findTypeRecordByName(name);
    if (!type)
        throw Error("unregistered type '" + name + "'");
    CheckStack(L_, 2);
    int metatableRef = type->metatableRef;
    int handle = context_->registerObject(object);
    pushUserdataHandle(handle);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, metatableRef);
    lua_setmetatable(L_, -2);
}

void LuaState::pushUserdata(const std::shared_ptr<Object>& object) {
    CheckStack(L_, 2);
    int handle = context_->registerObject(object);
    pushUserdataHandle(handle);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, context_->plainMetatableRef());
    lua_setmetatable(L_, -2);
}

void LuaState::pushObjectWithDefaultMT(const std::shared_ptr<Object>& object) {
    CheckStack(L_, 2);
    int handle = context_->registerObject(object);
    pushUserdataHandle(handle);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, context_->defaultMetatableRef());
    lua_setmetatable(L_, -2);
}

// ---- Lua values to the application ----

std::optional<std::string> LuaState::toString(int idx) {
    int t = lua_type(L_, idx);
    if (t == LUA_TNIL)
        return std::string();
    if (t != LUA_TSTRING && t != LUA_TNUMBER)
        return std::nullopt;
    size_t len = 0;
    const char* s = lua_tolstring(L_, idx, &len);
    return std::string(s, len);
}

std::optional<std::string> LuaState::toStringOrNull(int idx) {
    if (isNil(idx))
        return std::nullopt;
    return toString(idx);
}

std::shared_ptr<Object> LuaState::toUserdataObject(int idx) const {
    if (isNil(idx))
        return nullptr;
    std::shared_ptr<Object> object = context_->getHandleObject(toUserData(idx));
    if (auto borrowed = std::dynamic_pointer_cast<LuaBorrowed>(object);
        borrowed && !borrowed->alive())
        return nullptr;
    return object;
}

std::string LuaState::getExtendedTypeName(int idx) const {
    if (std::shared_ptr<Object> o = toUserdataObject(idx))
        return o->className();
    return lua_typename(L_, lua_type(L_, idx));
}

Value LuaState::toValue(int idx) {
    std::vector<const void*> path;
    return toValueAt(getAbsIndex(idx), 0, path);
}

Value LuaState::toObject(int idx) {
    std::vector<const void*> path;
    return toObjectAt(getAbsIndex(idx), 0, path);
}

Value LuaState::toArray(int idx) {
    std::vector<const void*> path;
    return toArrayAt(getAbsIndex(idx), 0, path);
}

Value LuaState::toValueAt(int idx, int depth, std::vector<const void*>& path) {
    switch (lua_type(L_, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return Value(nullptr);
        case LUA_TNUMBER:
            return Value(lua_tonumber(L_, idx));
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L_, idx) != 0);
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L_, idx, &len);
            return Value(std::string(s, len));
        }
        case LUA_TLIGHTUSERDATA:
            return Value(0);
        case LUA_TUSERDATA:
            return Value(toUserdataObject(idx));
        case LUA_TTABLE:
            return toObjectAt(idx, depth, path);
        case LUA_TFUNCTION:
            throw Error("can't convert function");
        case LUA_TTHREAD:
            throw Error("can't convert thread");
        default:
            throw Error("can't convert unknown type");
    }
}

namespace {
// Enters a table into the conversion path: refuses a table met again on its own path (a
// cycle) and nesting beyond the bound.
struct PathEntry {
    PathEntry(std::vector<const void*>& path, const void* table, int depth) : path_(path) {
        if (depth >= LuaState::MaxConversionDepth)
            throw Error("can't convert tables nested deeper than " +
                        std::to_string(LuaState::MaxConversionDepth) + " levels");
        for (const void* p : path)
            if (p == table)
                throw Error("can't convert a table that contains itself");
        path_.push_back(table);
    }
    ~PathEntry() { path_.pop_back(); }
    std::vector<const void*>& path_;
};

bool IsListKey(lua_State* L, int idx, double& position) {
    if (lua_type(L, idx) != LUA_TNUMBER &&
        !(lua_type(L, idx) == LUA_TSTRING && lua_isnumber(L, idx)))
        return false;
    double d = lua_tonumber(L, idx);
    position = d;
    return d >= 1 && d <= 2147483647.0 && std::floor(d) == d;
}
}  // namespace

Value LuaState::toObjectAt(int idx, int depth, std::vector<const void*>& path) {
    if (isNil(idx))
        return Value(nullptr);
    if (lua_type(L_, idx) != LUA_TTABLE)
        throw LuaError(LuaError::Runtime, "not a table");
    CheckStack(L_, 4);
    bool list = true;
    double count = 0, highest = 0;
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        double position = 0;
        if (!IsListKey(L_, -2, position)) {
            list = false;
            lua_pop(L_, 2);
            break;
        }
        count += 1;
        highest = std::max(highest, position);
        lua_pop(L_, 1);
    }
    if (list && highest <= 2 * count + 16)
        return toArrayAt(idx, depth, path);
    PathEntry entry(path, lua_topointer(L_, idx), depth);
    auto record = std::make_shared<Record>();
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        std::string key;
        switch (lua_type(L_, -2)) {
            case LUA_TSTRING: {
                size_t len = 0;
                const char* s = lua_tolstring(L_, -2, &len);
                key.assign(s, len);
                break;
            }
            case LUA_TNUMBER:
                key = NumberTextOf(L_, -2);
                break;
            case LUA_TBOOLEAN:
                key = lua_toboolean(L_, -2) ? "true" : "false";
                break;
            default:
                key = std::string("(") + luaL_typename(L_, -2) + ")";
                break;
        }
        record->set(std::move(key), toValueAt(lua_absindex(L_, -1), depth + 1, path));
        lua_pop(L_, 1);
    }
    return Value(record);
}

Value LuaState::toArrayAt(int idx, int depth, std::vector<const void*>& path) {
    if (isNil(idx))
        return Value(nullptr);
    if (lua_type(L_, idx) != LUA_TTABLE)
        throw LuaError(LuaError::Runtime, "not a table");
    CheckStack(L_, 4);
    PathEntry entry(path, lua_topointer(L_, idx), depth);
    // The list's length follows its highest position; a length far beyond the number of
    // entries would cost memory out of proportion to the table.
    double count = 0, highest = 0;
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        count += 1;
        highest = std::max(highest, std::trunc(lua_tonumberx(L_, -2, nullptr)));
        lua_pop(L_, 1);
    }
    if (highest > 2 * count + 16)
        throw Error("can't convert a sparse list: position " + NumberText::format(highest) +
                    " among " + NumberText::format(count) + " entries");
    auto list = std::make_shared<ValueArray>();
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        double position = std::trunc(lua_tonumberx(L_, -2, nullptr)) - 1;
        if (position >= 0) {
            size_t p = static_cast<size_t>(position);
            Value v = toValueAt(lua_absindex(L_, -1), depth + 1, path);
            if (p >= list->size())
                list->resize(p + 1);
            (*list)[p] = std::move(v);
        }
        lua_pop(L_, 1);
    }
    return Value(list);
}

const LuaType* LuaState::getObjectType(int idx) {
    if (isNil(idx) || !toUserdataObject(idx))
        return nullptr;
    if (!lua_getmetatable(L_, idx))
        return nullptr;
    lua_pushstring(L_, "__class");
    lua_rawget(L_, -2);
    std::string name = lua_type(L_, -1) == LUA_TSTRING ? lua_tostring(L_, -1) : "";
    lua_pop(L_, 2);
    return &context_->getTypeRecord(name);
}

int LuaState::doTypeIndex(const LuaType& type) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, type.typeTableRef);
    lua_insert(L_, -2);
    lua_gettable(L_, -2);
    return 1;
}

// ---- loading and calling ----

void LuaState::raiseStatus(int status) {
    if (status == LUA_OK || status == LUA_YIELD)
        return;
    std::string text = ErrorValueText(L_, -1);
    lua_pop(L_, 1);
    int code = luanative::ErrorCode(status);
    std::string stack;
    for (const std::string& line : dumpStackAsArray())
        stack += (stack.empty() ? "" : "\n") + line;
    Log.warning("lua", "exact error $(code) in $(state): $(err)\nStack: $(stack)",
                Record{{"code", code},
                       {"state", static_cast<double>(reinterpret_cast<uintptr_t>(L_))},
                       {"err", text},
                       {"stack", stack}});
    throw LuaError(code, text);
}

void LuaState::loadNamedBuffer(const std::string& name, const uint8_t* bytes, size_t length) {
    const char* mode = "t";
    if (length > 0 && bytes[0] == LUA_SIGNATURE[0]) {
        if (!LuaChunk::IsOwnDump(bytes, length))
            throw LuaError(
                LuaError::Syntax,
                name + ": precompiled chunks are only loaded when this process made them");
        mode = "b";
    }
    CheckStack(L_, 2);
    int status =
        luaL_loadbufferx(L_, reinterpret_cast<const char*>(bytes), length, name.c_str(), mode);
    raiseStatus(status);
}

void LuaState::loadNamedString(const std::string& name, const std::string& source) {
    loadNamedBuffer(name, reinterpret_cast<const uint8_t*>(source.data()), source.size());
}

void LuaState::loadString(const std::string& source) {
    loadNamedString(source, source);
}

int LuaState::NativeTraceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg && !lua_isnoneornil(L, 1)) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
            return 1;
        msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, msg, 1);
    return 1;
}

int LuaState::call(int nargs, int nresults) {
    int top0 = getTop();
    int fnIdx = top0 - nargs;
    CheckStack(L_, 2);
    lua_pushcfunction(L_, &LuaState::NativeTraceback);
    lua_insert(L_, fnIdx);
    int status = lua_pcall(L_, nargs, nresults, fnIdx);
    lua_remove(L_, fnIdx);
    raiseStatus(status);
    return getTop() - (top0 - nargs - 1);
}

int LuaState::pcall(int nargs, int nresults, const std::string& context) {
    try {
        return call(nargs, nresults);
    } catch (const LuaError& e) {
        Log.error("lua", "Lua error in $(context):\n$(e)",
                  Record{{"context", context}, {"e", Value::error(e)}});
        return -1;
    }
}

int LuaState::require(const std::string& module, int nresults) {
    getGlobal("require");
    pushString(module);
    return call(1, nresults);
}

// ---- coroutines ----

int LuaState::resume(int nargs) {
    int status = lua_resume(L_, nullptr, nargs);
    if (status == LUA_YIELD)
        return lua_gettop(L_);
    if (status == LUA_OK)
        return ResumeCompleted;
    if (status == LUA_ERRRUN || status == LUA_ERRMEM || status == LUA_ERRERR ||
        status == LUA_ERRGCMM || status == LUA_ERRSYNTAX) {
        std::string message = ErrorValueText(L_, -1);
        lua_pop(L_, 1);
        lua_State* main = context_->native();
        luaL_traceback(main, L_, nullptr, 0);
        message += "\n";
        message += lua_tostring(main, -1);
        lua_pop(main, 1);
        int code = luanative::ErrorCode(status);
        Log.warning("lua", "resume error $(code) in $(state): $(err)",
                    Record{{"code", code},
                           {"state", static_cast<double>(reinterpret_cast<uintptr_t>(L_))},
                           {"err", message}});
        throw LuaError(code, message);
    }
    throw LuaError(LuaError::Runtime, "Unknown resume status");
}

void LuaState::scheduleResume(int nargs) {
    if (scheduled_)
        return;
    if (isMain())
        throw Error("the main state cannot be resumed");
    if (resumer_) {
        std::shared_ptr<ILuaResumer> r = std::move(resumer_);
        resumer_.reset();
        r->detach();
    }
    scheduledArgs_ = nargs;
    scheduled_ = true;
    std::weak_ptr<LuaState> weak = self_;
    Async::Instance().register_once([weak] {
        if (std::shared_ptr<LuaState> state = weak.lock())
            state->perform();
    });
}

void LuaState::perform() {
    if (!scheduled_ || !L_)
        return;
    scheduled_ = false;
    std::shared_ptr<LuaState> keep = self_.lock();
    int result;
    try {
        result = resume(scheduledArgs_);
    } catch (const LuaError& e) {
        ErrorCallback onError = std::move(onError_);
        onError_ = nullptr;
        onCompleted_ = nullptr;
        if (onError)
            onError(*this, e);
        return;
    }
    if (result == ResumeCompleted) {
        CompletionCallback onCompleted = std::move(onCompleted_);
        onError_ = nullptr;
        onCompleted_ = nullptr;
        if (onCompleted)
            onCompleted(*this);
    }
}

void LuaState::setCompletionCallback(CompletionCallback onCompleted, ErrorCallback onError) {
    onCompleted_ = std::move(onCompleted);
    onError_ = std::move(onError);
}

int LuaState::yieldWithResumer(const std::shared_ptr<ILuaResumer>& resumer) {
    if (foreign_)
        error(
            "cannot wait here: this coroutine was made by the coroutine library; wait inside "
            "async, xasync or a script run");
    if (isMain() || !lua_isyieldable(L_))
        error(
            "cannot wait here: the calling code cannot yield (a main state or a call from "
            "application code)");
    resumer->attach(*this);
    resumer_ = resumer;
    return lua_yield(L_, 0);
}

int LuaState::yield(int n) {
    return lua_yield(L_, n);
}

void LuaState::error(const std::string& message) {
    lua_pushlstring(L_, message.data(), message.size());
    lua_error(L_);
    std::abort();
}

void LuaState::errorInvalidSelf(const std::string& typeName) {
    error("expected self to be " + typeName + " (method call with '.' instead of ':'?)");
}

// ---- the call wrapper ----

int LuaState::CallWrapper(lua_State* L) {
    LuaContext* context = LuaContext::FromNative(L);
    // Held for the call, which may release the function's own handle.
    const std::shared_ptr<Object> held =
        context->getHandleObject(luanative::BlockHandle(L, lua_upvalueindex(1)));
    const Object* object = held.get();
    if (!object || typeid(*object) != typeid(LuaFunction))
        return luaL_error(L, "application function is no longer registered");
    const auto& fn = static_cast<const LuaFunction&>(*object);
    // Most calls come from the main thread, which needs no thread table lookup.
    LuaState* state = L == context->L_ ? context : context->getState(L);
    std::unique_ptr<LuaState> foreign;
    if (!state) {
        foreign.reset(new LuaState(context, L, "coroutine"));
        foreign->foreign_ = true;
        state = foreign.get();
    }
    std::string failure;
    try {
        int n = fn(*state);
        if (n >= 0)
            return n;
        lua_call(L, -n - 1, LUA_MULTRET);
        return lua_gettop(L);
    } catch (const std::exception& e) {
        failure = ExceptionText(e);
    }
    foreign.reset();
    lua_pushlstring(L, failure.data(), failure.size());
    return lua_error(L);
}

// ---- texts of values ----

struct LuaState::DumpState {
    std::unordered_map<const void*, int> numbers;
    std::unordered_set<const void*> open;
    int counter = 1;
};

std::string LuaState::functionText(int idx) {
    std::string identity = std::to_string(toPointer(idx));
    lua_Debug ar{};
    lua_pushvalue(L_, idx);
    if (!lua_getinfo(L_, ">S", &ar))
        return "(function)" + identity;
    std::string source = ar.short_src;
    if (source.empty())
        return std::string("(") + (ar.what ? ar.what : "") + ")" + identity;
    if (ar.linedefined > 0)
        return "(" + source + ":" + std::to_string(ar.linedefined) + ")" + identity;
    return "(" + source + ")" + identity;
}

std::string LuaState::toShortName(int idx) {
    idx = getAbsIndex(idx);
    switch (lua_type(L_, idx)) {
        case LUA_TNONE:
            return "none";
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L_, idx) ? "true" : "false";
        case LUA_TNUMBER:
            return NumberTextOf(L_, idx);
        case LUA_TSTRING: {
            std::string out;
            size_t len = 0;
            const char* s = lua_tolstring(L_, idx, &len);
            JsonText::appendQuoted(out, std::string_view(s, len));
            return out;
        }
        case LUA_TFUNCTION:
            return functionText(idx);
        case LUA_TLIGHTUSERDATA:
            return "(lightuserdata)0";
        case LUA_TUSERDATA:
            return "(userdata of " + getExtendedTypeName(idx) + ")" +
                   std::to_string(toUserData(idx));
        case LUA_TTABLE:
            return "(table)" + std::to_string(toPointer(idx));
        case LUA_TTHREAD:
            return "(thread)" + std::to_string(toPointer(idx));
        default:
            return "?";
    }
}

std::string LuaState::dumps(int idx) {
    DumpState state;
    return dumpsAt(getAbsIndex(idx), state, 0);
}

std::string LuaState::dumpsAt(int idx, DumpState& state, int depth) {
    if (lua_type(L_, idx) == LUA_TUSERDATA)
        return "(userdata of " + getExtendedTypeName(idx) + ")";
    if (lua_type(L_, idx) != LUA_TTABLE)
        return toShortName(idx);
    const void* table = lua_topointer(L_, idx);
    if (state.open.count(table)) {
        auto [it, inserted] = state.numbers.try_emplace(table, state.counter);
        if (inserted)
            ++state.counter;
        return "@" + std::to_string(it->second);
    }
    if (depth >= kMaxDumpDepth || !lua_checkstack(L_, 3))
        return "{...}";
    state.open.insert(table);
    std::string text = "{";
    bool first = true;
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        int top = lua_gettop(L_);
        if (!first)
            text += ", ";
        first = false;
        text += dumpsAt(top - 1, state, depth + 1);
        text += "=";
        text += dumpsAt(top, state, depth + 1);
        lua_pop(L_, 1);
    }
    text += "}";
    auto numbered = state.numbers.find(table);
    if (numbered != state.numbers.end())
        return "@" + std::to_string(numbered->second) + " " + text;
    state.open.erase(table);
    return text;
}

std::vector<std::string> LuaState::dumpStackAsArray() {
    int top = lua_gettop(L_);
    if (top == 0)
        return {"<stack is empty>"};
    std::vector<std::string> lines{"stack:"};
    DumpState state;
    for (int i = 1; i <= top; ++i)
        lines.push_back("\t" + std::to_string(i) + ". " + dumpsAt(i, state, 0));
    return lines;
}

std::string LuaState::tracebacks() {
    luaL_traceback(L_, L_, nullptr, 1);
    std::string text = lua_tostring(L_, -1);
    lua_pop(L_, 1);
    return text;
}

std::string LuaState::dump_roots() {
    return LuaTraceRoots(*this).run();
}

std::string LuaState::dumpState() {
    std::string text = isMain() ? "(main" : "(coroutine " + name_;
    if (resumer_)
        text += ":" + resumer_->describe();
    text += "@" + std::to_string(reinterpret_cast<uintptr_t>(L_)) + ")";
    if (!L_)
        return text + " disposed";
    int status = lua_status(L_);
    text += status == LUA_OK ? " ok" : status == LUA_YIELD ? " paused" : " dead";
    lua_State* main = context_->native();
    luaL_traceback(main, L_, nullptr, 0);
    text += "\n\t";
    text += lua_tostring(main, -1);
    lua_pop(main, 1);
    return text;
}

}  // namespace kestrel
