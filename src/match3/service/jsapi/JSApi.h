#pragma once
// The page bridge: calls the hosting page's functions by name, receives the page's calls
// back, and turns an answer the page gives later into a promise.
//
// A page call is asynchronous when the page calls "flashapi_allocate_callback" with an id of
// its choosing while it handles the call and then answers "promise"; it settles the call later
// through "flashapi_invoke_callback" with that id. Every call in progress has its own slot, so
// a page that calls back into the game (and so into a nested call) while handling a call keeps
// each call's promise apart.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "platform/PageBridge.h"
#include "promise/Promise.h"
#include "script/IScriptListener.h"
#include "script/IScriptMachine.h"

namespace match3 {

class JSApi : public kestrel::IScriptListener {
public:
    // A game callback: the page's arguments in, the answer out.
    using Function = std::function<kestrel::Value(const kestrel::ValueArray& args)>;

    // Registers the page callbacks on the page, which must outlive the bridge.
    explicit JSApi(kestrel::platform::PageBridge& page);
    // Every callback it registered and no later bridge replaced refuses the page's calls from
    // then on, naming itself.
    ~JSApi() override;
    JSApi(const JSApi&) = delete;
    JSApi& operator=(const JSApi&) = delete;

    // The bridge of the running page; null outside a page. The host session installs it.
    static JSApi* Instance();
    static void SetInstance(std::unique_ptr<JSApi> api);

    // Calls "jsapi_" + name with the arguments; the page's answer, or a promise when the page
    // made the call asynchronous. Raises "js-flash promise protocol inconsistency!" when the
    // page allocated a callback and answered anything but "promise".
    kestrel::Value invoke(const std::string& name, const kestrel::ValueArray& args = {});
    // invoke, always as a promise: a synchronous answer is logged and rejects with the answer.
    kestrel::PromisePtr invokeAsync(const std::string& name, const kestrel::ValueArray& args = {});
    // Registers fn as the page callback "flashapi_" + name.
    void expose(const std::string& name, Function fn);

    // The machine that evaluates the page's developer commands (developer builds only).
    void setScriptMachine(std::shared_ptr<kestrel::IScriptMachine> machine);
    // Runs when the page is being closed, after the application's pre-exit work.
    void setUnloadHook(std::function<void()> hook);

    void onScriptResult(const kestrel::Value& result) override;
    void onScriptError(const kestrel::Value& error) override;

    // Calls waiting for the page's answer.
    size_t pendingCount() const { return pending_.size(); }

private:
    void allocateCallback(const kestrel::ValueArray& args);
    void invokeCallback(const kestrel::ValueArray& args);
    void onUnload();
    void pageLog(const kestrel::ValueArray& args);
    void runCommand(const kestrel::ValueArray& args);

    kestrel::platform::PageBridge& page_;
    std::map<int64_t, kestrel::PromisePtr> pending_;
    // One slot per page call in progress, innermost last: the promise its page allocated.
    std::vector<std::optional<kestrel::PromisePtr>> slots_;
    std::shared_ptr<kestrel::IScriptMachine> machine_;
    std::function<void()> unloadHook_;
    // False once the bridge ended; its callbacks still on the page test it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
