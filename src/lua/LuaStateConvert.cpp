// Application values to Lua and back: pushes of values, functions and objects, and the
// conversions of Lua values, tables and userdata.
#include "lua/LuaState.h"

#include <cmath>

#include "data/NumberText.h"
#include "log/DebugFormat.h"
#include "lua/LuaContext.h"
#include "lua/LuaNative.h"

namespace kestrel {

using luanative::CheckStack;
using luanative::HandleBlock;
using luanative::NumberTextOf;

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
    if (depth >= MaxConversionDepth && (value.isArray() || value.isRecord()))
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
    // The named type is looked up without a copy of its name: handles are pushed by the
    // thousand.
    const LuaType* type = typeName.empty() ? context_->findTypeRecordByClass(object->className())
                                           : context_->findTypeRecordByName(typeName);
    if (!type)
        throw Error("unregistered type '" + (typeName.empty() ? object->className() : typeName) +
                    "'");
    CheckStack(L_, 2);
    int metatableRef = type->metatableRef;
    int handle = context_->registerObject(object);
    pushUserdataHandle(handle);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, metatableRef);
    lua_setmetatable(L_, -2);
}

void LuaState::pushObjectArrayAs(const ValueArray& list, const std::string& typeName) {
    const LuaType* type = context_->findTypeRecordByName(typeName);
    if (!type)
        throw Error("unregistered type '" + typeName + "'");
    const int shared = context_->listMetatableRef(*type);
    CheckStack(L_, 6);
    lua_createtable(L_, static_cast<int>(list.size()), 0);
    luanative::ListAnchor* anchor = nullptr;
    if (shared) {
        // The anchor, which each userdata of the list keeps, holds the list's handles.
        anchor = static_cast<luanative::ListAnchor*>(
            lua_newuserdata(L_, luanative::ListAnchor::SizeFor(list.size())));
        anchor->released = 0;
        anchor->count = 0;
        lua_rawgeti(L_, LUA_REGISTRYINDEX, context_->listAnchorMetatableRef());
        lua_setmetatable(L_, -2);
    }
    lua_rawgeti(L_, LUA_REGISTRYINDEX, shared ? shared : type->metatableRef);
    // Stack: result, [anchor,] metatable.
    const int result = shared ? -3 : -2;
    lua_Integer key = 0;
    for (const Value& item : list) {
        if (!item.isObject() || !item.asObject())
            continue;
        // The userdata is made and typed before the registration, so that an allocation
        // failure of the interpreter leaves no registration behind: a block of handle 0
        // holds no object, and the anchor holds only the handles registered.
        auto* block = static_cast<HandleBlock*>(lua_newuserdata(L_, sizeof(HandleBlock)));
        block->handle = 0;
        lua_pushvalue(L_, -2);
        lua_setmetatable(L_, -2);
        if (anchor) {
            lua_pushvalue(L_, -3);
            lua_setuservalue(L_, -2);
        }
        const int handle = context_->registerObject(item.asObject());
        block->handle = handle;
        if (anchor)
            anchor->handles()[anchor->count++] = handle;
        lua_rawseti(L_, result - 1, ++key);
    }
    lua_pop(L_, shared ? 2 : 1);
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

int64_t LuaState::appendStrings(int idx, std::vector<std::string>& out) {
    const int table = getAbsIndex(idx);
    CheckStack(L_, 1);
    out.reserve(out.size() + lua_rawlen(L_, table));
    for (lua_Integer key = 1;; ++key) {
        const int type = lua_geti(L_, table, key);
        if (type == LUA_TNIL) {
            lua_pop(L_, 1);
            return 0;
        }
        if (type != LUA_TSTRING)
            return key;
        size_t length = 0;
        const char* text = lua_tolstring(L_, -1, &length);
        out.emplace_back(text, length);
        lua_pop(L_, 1);
    }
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

// What one conversion from Lua has seen: the tables on the way to the current one, and the
// list positions made so far.
struct LuaState::Conversion {
    std::vector<const void*> path;
    int64_t positions = 0;
};

Value LuaState::toValue(int idx) {
    Conversion conversion;
    return toValueAt(getAbsIndex(idx), 0, conversion);
}

Value LuaState::toObject(int idx) {
    Conversion conversion;
    return toObjectAt(getAbsIndex(idx), 0, conversion);
}

Value LuaState::toArray(int idx) {
    Conversion conversion;
    return toArrayAt(getAbsIndex(idx), 0, conversion);
}

Value LuaState::toValueAt(int idx, int depth, Conversion& conversion) {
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
            return toObjectAt(idx, depth, conversion);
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

bool IsListKey(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TNUMBER &&
        !(lua_type(L, idx) == LUA_TSTRING && lua_isnumber(L, idx)))
        return false;
    double d = lua_tonumber(L, idx);
    return d >= 1 && d <= 2147483647.0 && std::floor(d) == d;
}
}  // namespace

Value LuaState::toObjectAt(int idx, int depth, Conversion& conversion) {
    if (isNil(idx))
        return Value(nullptr);
    if (lua_type(L_, idx) != LUA_TTABLE)
        throw LuaError(LuaError::Runtime, "not a table");
    CheckStack(L_, 4);
    bool list = true;
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        if (!IsListKey(L_, -2)) {
            list = false;
            lua_pop(L_, 2);
            break;
        }
        lua_pop(L_, 1);
    }
    if (list)
        return toArrayAt(idx, depth, conversion);
    PathEntry entry(conversion.path, lua_topointer(L_, idx), depth);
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
        record->set(std::move(key), toValueAt(lua_absindex(L_, -1), depth + 1, conversion));
        lua_pop(L_, 1);
    }
    return Value(record);
}

Value LuaState::toArrayAt(int idx, int depth, Conversion& conversion) {
    if (isNil(idx))
        return Value(nullptr);
    if (lua_type(L_, idx) != LUA_TTABLE)
        throw LuaError(LuaError::Runtime, "not a table");
    CheckStack(L_, 4);
    PathEntry entry(conversion.path, lua_topointer(L_, idx), depth);
    // The list's length is its highest index, whatever the number of entries, so the
    // positions of one conversion are bounded before any is made.
    double highest = 0;
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        highest = std::max(highest, std::trunc(lua_tonumberx(L_, -2, nullptr)));
        lua_pop(L_, 1);
    }
    if (highest > static_cast<double>(MaxListPositions - conversion.positions))
        throw Error("can't convert a list with index " + NumberText::format(highest) +
                    ": a conversion makes at most " + std::to_string(MaxListPositions) +
                    " list positions");
    conversion.positions += static_cast<int64_t>(highest);
    auto list = std::make_shared<ValueArray>();
    list->reserve(static_cast<size_t>(highest));
    lua_pushnil(L_);
    while (lua_next(L_, idx)) {
        double position = std::trunc(lua_tonumberx(L_, -2, nullptr)) - 1;
        if (position >= 0) {
            size_t p = static_cast<size_t>(position);
            Value v = toValueAt(lua_absindex(L_, -1), depth + 1, conversion);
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
}  // namespace kestrel
