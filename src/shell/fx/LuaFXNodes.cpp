// The node builders of "core.fx", the operators and methods of the node types and the
// methods of the handle of a running animation.
#include <unordered_map>

#include "async/Async.h"
#include "error/Error.h"
#include "fx/combinators/FXBarrier.h"
#include "fx/combinators/FXLoop.h"
#include "fx/combinators/FXOne.h"
#include "fx/combinators/FXPar.h"
#include "fx/combinators/FXRunLua.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXShow.h"
#include "fx/combinators/FXSkip.h"
#include "fx/combinators/FXTimescale.h"
#include "fx/combinators/FXWait.h"
#include "fx/combinators/FXYield.h"
#include "fx/combinators/FXZero.h"
#include "fx/list/FXLuaWrapper.h"
#include "log/Logger.h"
#include "lua/LuaReference.h"
#include "shell/display/LuaDisplayModule.h"
#include "shell/fx/LuaFXMethods.h"

namespace kestrel::luafx {

namespace {

int Push(LuaState& lua, FX* node) {
    LuaFXTypes::PushNode(lua, node);
    return 1;
}

// Folds the arguments from the left, starting from the shared empty node.
template <class Combinator>
int Fold(LuaState& lua) {
    const int count = lua.getTop();
    // Every argument is read first, so a bad one builds nothing.
    std::vector<FX*> nodes;
    for (int idx = 1; idx <= count; ++idx)
        nodes.push_back(LuaFXTypes::NodeArg(lua, idx));
    FX* built = &FXZero::Instance;
    for (FX* node : nodes)
        built = Combinator::Make(built, node);
    return Push(lua, built);
}

int Show(LuaState& lua) {
    const int count = lua.getTop();
    // A single argument is both the object and the flag: it is shown.
    const int objects = count <= 1 ? count : count - 1;
    const bool flag = count == 1 || (count > 1 && lua.toBoolean(count));
    std::vector<DisplayObjectRef> refs;
    for (int idx = 1; idx <= objects; ++idx)
        refs.push_back(LuaDisplayModule::ToDisplayObject(lua, idx));
    FXShow* show = FXShow::Make(nullptr, flag);
    for (const DisplayObjectRef& ref : refs)
        show->add(ref.get());
    return Push(lua, show);
}

int RunLua(LuaState& lua) {
    if (!lua.isFunction(1))
        LuaFXTypes::WrongType(lua, 1, "function");
    return Push(lua, FXRunLua::Make(lua, 1));
}

// Self of a node method: a live node of the kind T, else the invalid-self error under name.
template <class T>
T& SelfNode(LuaState& lua, const char* name) {
    LuaFXHandle* handle = LuaFXTypes::ToHandle(lua, 1);
    T* self = handle ? handle->as<T>(lua) : nullptr;
    if (!self)
        lua.errorInvalidSelf(name);
    return *self;
}

// The handle of one wrapper while Lua refers to it: every push of the wrapper hands out the
// same object, so the wrapper learns that Lua let it go once the last of its userdata is
// collected.
class LuaWrapperHandle final : public Object {
public:
    explicit LuaWrapperHandle(FXLuaWrapper& wrapper) : wrapper_(wrapper) {}
    ~LuaWrapperHandle() override {
        Live().erase(&wrapper_);
        try {
            wrapper_.dispose();
        } catch (const std::exception& e) {
            Log.error("fx", "Releasing the Lua handle of an animation failed: $(error)",
                      Record{{"error", std::string(e.what())}});
        }
    }
    FXLuaWrapper& get() const { return wrapper_; }
    std::string className() const override { return FXLuaWrapperType; }

    // Never destroyed: a handle released during the program's exit may still look itself up.
    static std::unordered_map<FXLuaWrapper*, std::weak_ptr<LuaWrapperHandle>>& Live() {
        static auto* live =
            new std::unordered_map<FXLuaWrapper*, std::weak_ptr<LuaWrapperHandle>>();
        return *live;
    }
    static std::shared_ptr<LuaWrapperHandle> Of(FXLuaWrapper& wrapper) {
        std::weak_ptr<LuaWrapperHandle>& slot = Live()[&wrapper];
        std::shared_ptr<LuaWrapperHandle> handle = slot.lock();
        if (!handle) {
            handle = std::make_shared<LuaWrapperHandle>(wrapper);
            slot = handle;
        }
        return handle;
    }

private:
    FXLuaWrapper& wrapper_;
};

FXLuaWrapper& SelfWrapper(LuaState& lua) {
    if (lua.isNil(1))
        lua.errorInvalidSelf("FXLuaWrapper");
    auto self = std::dynamic_pointer_cast<LuaWrapperHandle>(lua.toUserdataObject(1));
    if (!self)
        LuaFXTypes::WrongType(lua, 1, FXLuaWrapperType);
    return self->get();
}

}  // namespace

Record NodeFunctions() {
    return Record{
        {"loop", Fn([](LuaState& l) { return Push(l, FXLoop::Make(LuaFXTypes::NodeArg(l, 1))); })},
        {"one", Fn([](LuaState& l) { return Push(l, &FXOne::Instance); })},
        {"wait", Fn([](LuaState& l) { return Push(l, FXWait::Make(l.toNumber(1))); })},
        {"yield", Fn([](LuaState& l) { return Push(l, FXYield::Make()); })},
        {"show", Fn(Show)},
        {"barrier", Fn([](LuaState& l) { return Push(l, FXBarrier::Make()); })},
        {"nothing", Fn([](LuaState& l) { return Push(l, &FXZero::Instance); })},
        {"lua", Fn(RunLua)},
        {"par", Fn(Fold<FXPar>)},
        {"seq", Fn(Fold<FXSeq>)},
        {"CreateTimescaleFX",
         Fn([](LuaState& l) { return Push(l, FXTimescale::Make(l.toNumber(1))); })},
        {"CreateSkippable", Fn([](LuaState& l) {
             FX* body = LuaFXTypes::NodeArg(l, 1);
             return Push(l, FXSkip::Make(body, l.toNumber(2)));
         })},
    };
}

Record NodeMetamethods() {
    return Record{
        // A value that is not a node counts as missing.
        {"__concat", Fn([](LuaState& l) {
             FX* a = LuaFXTypes::ToNode(l, 1);
             FX* b = LuaFXTypes::ToNode(l, 2);
             if (!a || !b) {
                 FX* either = a ? a : b;
                 return Push(l, either ? either : &FXZero::Instance);
             }
             return Push(l, FXSeq::Make(a, b));
         })},
        {"__add", Fn([](LuaState& l) {
             FX* a = LuaFXTypes::NodeArg(l, 1);
             FX* b = LuaFXTypes::NodeArg(l, 2);
             return Push(l, FXPar::Make(a, b));
         })},
    };
}

Record TimescaleMethods() {
    return Record{
        {"addInterp", Fn([](LuaState& l) {
             FXTimescale& self = SelfNode<FXTimescale>(l, FXTimescaleType);
             self.addInterp(LuaFXTypes::InterpArg(l, 2));
             return 0;
         })},
    };
}

Record BarrierMethods() {
    return Record{
        {"signal", Fn([](LuaState& l) {
             SelfNode<FXBarrier>(l, "FXBarrier").signal();
             return 0;
         })},
    };
}

Record SkipMethods() {
    return Record{
        {"skip", Fn([](LuaState& l) {
             SelfNode<FXSkip>(l, "FXSkip").skip();
             return 0;
         })},
    };
}

Record WrapperMethods() {
    return Record{
        {"finish", Fn([](LuaState& l) {
             SelfWrapper(l).finish();
             return 0;
         })},
        {"interrupt", Fn([](LuaState& l) {
             SelfWrapper(l).interrupt();
             return 0;
         })},
        {"onCompletion", Fn([](LuaState& l) {
             FXLuaWrapper& self = SelfWrapper(l);
             if (!l.isNil(2) && !l.isFunction(2))
                 LuaFXTypes::WrongType(l, 2, "function");
             self.setCallback(l.isNil(2) ? nullptr : l.toReference(2));
             return 0;
         })},
    };
}

void InstallNodeHooks() {
    // Called outside the script's call: a disposed node is refused with a native error. The
    // node a callback returned may have no holder yet while it is started and advanced, and
    // the script's value is gone from the stack: the handle is kept until the queue drains,
    // so a collection run by a callback inside it cannot dispose the node under way.
    FXRunLua::ReadNode = [](LuaState& lua, int idx) -> FX* {
        std::shared_ptr<Object> held = lua.toUserdataObject(idx);
        auto* handle = dynamic_cast<LuaFXHandle*>(held.get());
        if (!handle)
            return nullptr;
        FX* node = dynamic_cast<FX*>(handle->live());
        if (!handle->live())
            throw Error(handle->shortName() + " is disposed");
        if (node)
            Async::Instance().register_once([held] {});
        return node;
    };
    FXLuaWrapper::PushHandle = [](LuaState& lua, FXLuaWrapper& wrapper) {
        lua.pushObjectAs(LuaWrapperHandle::Of(wrapper), FXLuaWrapperType);
    };
}

}  // namespace kestrel::luafx
