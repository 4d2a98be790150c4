#pragma once
// The resumers of the binding: the base that holds the waiting coroutine, the promise
// resumer that resumes it with (true, value) or (false, message) once the promise settles,
// and the condition variable that resumes it on signal. A resumer acts only while attached;
// a coroutine's next scheduled resume or its disposal detaches it.

#include <memory>
#include <string>

#include "lua/LuaInterfaces.h"
#include "promise/Promise.h"

namespace kestrel {

class LuaResumer : public ILuaResumer, public Object {
public:
    // Raises "resumer already attached" when bound already.
    void attach(LuaState& lua) override;
    void detach() override { lua_ = nullptr; }
    std::string describe() const override { return "some resumer"; }
    LuaState* lua() const { return lua_; }
    std::string className() const override { return "kestrel::LuaResumer"; }

private:
    LuaState* lua_ = nullptr;
};

class PromiseLuaResumer : public LuaResumer {
public:
    // A resumer subscribed to the promise at once.
    // The promise's callbacks hold the resumer until it settles.
    static std::shared_ptr<PromiseLuaResumer> Make(const PromisePtr& promise);
    std::string className() const override { return "kestrel::PromiseLuaResumer"; }
};

class LuaCondVar : public LuaResumer {
public:
    // Resumes the waiting coroutine, if any, with no values; nothing is remembered.
    void signal();
    std::string describe() const override { return "condvar"; }
    std::string className() const override { return "kestrel::LuaCondVar"; }
};

}  // namespace kestrel
