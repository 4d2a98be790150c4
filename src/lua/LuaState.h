#pragma once
// One Lua thread as the application sees it: the main state of a context (the LuaContext
// itself) or a coroutine made from it. Application functions receive the LuaState of the
// thread that called them and do their stack work through it.
//
// Application values cross as Value: null and undefined as nil, booleans, numbers, texts,
// arrays (positions from 0) as tables with keys from 1, records as tables with text keys,
// application functions (LuaFunction) as closures of the call wrapper, and other application
// objects as userdata carrying a handle of the context's handle table. Conversion back from
// Lua bounds the depth of nested tables and refuses tables that contain themselves.
//
// Coroutines are resumed only through the asynchronous queue (scheduleResume) or perform();
// a coroutine waits on a resumer with yieldWithResumer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "data/Value.h"
#include "lua/LuaError.h"
#include "lua/LuaInterfaces.h"

struct lua_State;

namespace kestrel {

class LuaContext;
class LuaReference;
class LuaChunk;
struct LuaType;

class LuaState {
public:
    static constexpr int ResumeCompleted = -1;
    // Nesting bound of the conversions between Lua tables and values: the JSON bound, so that
    // whatever the readers and writers of JSON take (saves among them) converts as well.
    static constexpr int MaxConversionDepth = static_cast<int>(JsonText::MAX_DEPTH);
    // The most list positions one conversion from Lua makes, over all its lists.
    static constexpr int64_t MaxListPositions = int64_t{1} << 24;
    // What getmetatable gives scripts for a metatable of the host that names no type.
    static constexpr const char* LockedMetatable = "locked";

    using CompletionCallback = std::function<void(LuaState&)>;
    using ErrorCallback = std::function<void(LuaState&, const LuaError&)>;

    virtual ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    const std::string& getName() const { return name_; }
    bool isValid() const { return L_ != nullptr; }
    LuaContext& getMainThread() const { return *context_; }
    LuaContext& getContext() const { return *context_; }
    lua_State* native() const { return L_; }
    bool isMain() const;
    // A state made by the call wrapper for a thread that scripts made with the coroutine
    // library: it runs application functions but cannot wait on a resumer.
    bool isForeign() const { return foreign_; }

    // Stack operations of the C API.
    int getTop() const;
    void setTop(int idx);
    void pop(int n = 1);
    void insert(int idx);
    void remove(int idx);
    void pushValue(int idx);
    int getAbsIndex(int idx) const;
    void xmove(LuaState& to, int n);
    void pushNil();
    void pushNumber(double n);
    void pushBoolean(bool b);
    void pushString(const std::optional<std::string>& s);
    void pushString(const char* s);
    void createTable(int narr = 0, int nrec = 0);
    void setTable(int idx);
    void getTable(int idx);
    void getField(int idx, const std::string& name);
    // Appends the values of the table at idx from key 1 to the first nil (metamethods
    // honoured), each a string value (a number is none), and answers 0. At an entry that is
    // neither it stops, leaves the entry on top of the stack and answers its key.
    int64_t appendStrings(int idx, std::vector<std::string>& out);
    void setField(int idx, const std::string& name);
    bool next(int idx);
    // Pops the table on top and sets it as the metatable of the value at idx. A table
    // without "__metatable" gets LockedMetatable there first, so that scripts can neither
    // read the host's metamethods (getmetatable) nor replace them (setmetatable).
    void setMetatable(int idx);
    // Sets "__metatable" = label in the table on top, which is to become a metatable.
    void protectMetatable(const std::string& label);
    // table[n] = the value on top (popped), without metamethods.
    void rawSetIndex(int idx, int64_t n);
    void setGlobal(const std::string& name);
    void getGlobal(const std::string& name);
    int putRegistry();
    void getRegistry(int ref);
    void removeRegistry(int ref);
    int getType(int idx) const;
    std::string getTypeName(int idx) const;
    int getStatus() const;
    bool isString(int idx) const;
    bool isNumber(int idx) const;
    bool isCFunction(int idx) const;
    bool isBoolean(int idx) const;
    bool isFunction(int idx) const;
    bool isTable(int idx) const;
    bool isNil(int idx) const;
    double toNumber(int idx) const;
    bool toBoolean(int idx) const;
    uintptr_t toPointer(int idx) const;
    // The handle of a userdata made by this binding (one of the context's metatables and the
    // binding's block size); 0 for any other value.
    int toUserData(int idx) const;
    std::string getUpValue(int idx, int n);
    bool setUpValue(int funcIdx, int n);
    void gc();
    // Room for n more stack slots, for callers that walk nested tables; raises when the
    // stack cannot grow.
    void checkStack(int n);

    std::shared_ptr<LuaState> newThread(const std::string& name);
    void disposeThread(bool coroutine = true);

    void pushCFunction(const LuaFunctionPtr& fn);
    void pushCFunction(LuaFunction::Body body);
    void push(const Value& value);
    void pushArray(const ValueArray& array);
    void pushTable(const std::shared_ptr<Record>& table);
    void pushTable(const Record& table);
    void extendTable(const Record& table);
    void pushObject(const std::shared_ptr<Object>& object);
    void pushObjectAs(const std::shared_ptr<Object>& object, const std::string& typeName);
    // A new array table of the list's objects as userdata of the named type, keys from 1 in
    // list order; entries that hold no object are left out without a gap. The type and its
    // metatable are looked up once for the whole list, and a type without a finaliser of its
    // own gets one finaliser for the list (LuaContext::listMetatableRef): lists of products
    // or purchases reach the scripts by the thousand.
    void pushObjectArrayAs(const ValueArray& list, const std::string& typeName);
    void pushUserdata(const std::shared_ptr<Object>& object);
    void pushObjectWithDefaultMT(const std::shared_ptr<Object>& object);

    // nil gives "", a string itself, a number its text (converted in place); else none.
    std::optional<std::string> toString(int idx);
    std::optional<std::string> toStringOrNull(int idx);
    std::shared_ptr<Object> toUserdataObject(int idx) const;
    // With the class check: raises LuaError 3 "expected value of type <cls> but got <type>".
    template <class T>
    std::shared_ptr<T> toUserdataObjectAs(int idx, const std::string& className) const {
        std::shared_ptr<Object> o = toUserdataObject(idx);
        if (!o && isNil(idx))
            return nullptr;
        auto t = std::dynamic_pointer_cast<T>(o);
        if (!t)
            throw LuaError(LuaError::Runtime, "expected value of type " + className + " but got " +
                                                  getExtendedTypeName(idx));
        return t;
    }
    Value toValue(int idx);
    Value toObject(int idx);
    Value toArray(int idx);
    std::string getExtendedTypeName(int idx) const;
    const LuaType* getObjectType(int idx);
    int doTypeIndex(const LuaType& type);

    void loadNamedBuffer(const std::string& name, const uint8_t* bytes, size_t length);
    void loadNamedString(const std::string& name, const std::string& source);
    void loadString(const std::string& source);

    int call(int nargs, int nresults);
    int pcall(int nargs, int nresults, const std::string& context);
    int require(const std::string& module, int nresults = 0);

    int resume(int nargs);
    void scheduleResume(int nargs);
    void perform();
    void setCompletionCallback(CompletionCallback onCompleted, ErrorCallback onError);
    // Attaches the resumer and suspends the calling coroutine; an application function
    // returns its result. Raises a Lua error, with the resumer left detached, where the
    // thread cannot suspend.
    int yieldWithResumer(const std::shared_ptr<ILuaResumer>& resumer);
    // Raises yieldWithResumer's Lua error where the thread cannot suspend, so that a function
    // checks before it starts what its caller would wait for.
    void checkCanWait();
    int yield(int n);
    bool isScheduled() const { return scheduled_; }
    // The coroutine's own owner handle; empty for a main or foreign state.
    std::weak_ptr<LuaState> weakSelf() const { return self_; }
    const std::shared_ptr<ILuaResumer>& resumer() const { return resumer_; }

    // Raises a Lua error with the text; does not return.
    [[noreturn]] void error(const std::string& message);
    [[noreturn]] void errorInvalidSelf(const std::string& typeName);

    std::shared_ptr<LuaReference> toReference(int idx);
    std::unique_ptr<LuaChunk> toChunk(int idx);

    std::string toShortName(int idx);
    std::string dumps(int idx);
    std::vector<std::string> dumpStackAsArray();
    std::string tracebacks();
    std::string dumpState();
    // Every host object that Lua can reach from a root, each with one path to it, then the
    // handles that no root reaches (LuaTraceRoots).
    std::string dump_roots();

    // The interpreter's traceback as a message handler: the message, a newline and the
    // stack traceback.
    static int NativeTraceback(lua_State* L);

protected:
    LuaState(LuaContext* context, lua_State* L, std::string name);

private:
    friend class LuaContext;
    static int CallWrapper(lua_State* L);

    void raiseStatus(int status);
    struct Conversion;
    Value toValueAt(int idx, int depth, Conversion& conversion);
    Value toObjectAt(int idx, int depth, Conversion& conversion);
    Value toArrayAt(int idx, int depth, Conversion& conversion);
    void pushAt(const Value& value, int depth);
    void pushUserdataHandle(int handle);
    struct DumpState;
    std::string dumpsAt(int idx, DumpState& state, int depth);
    std::string functionText(int idx, bool withIdentity);
    std::string threadText(int idx);

    LuaContext* context_;
    lua_State* L_;
    int anchor_ = 0;
    std::string name_;
    bool scheduled_ = false;
    int scheduledArgs_ = 0;
    CompletionCallback onCompleted_;
    ErrorCallback onError_;
    std::shared_ptr<ILuaResumer> resumer_;
    bool disposing_ = false;
    bool foreign_ = false;
    // 0 for the main state; coroutines count from 1 in creation order.
    uint64_t serial_ = 0;
    std::weak_ptr<LuaState> self_;
};

}  // namespace kestrel
