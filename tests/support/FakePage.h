#pragma once
// Test helper: a hosting page whose "jsapi_" functions are scripted by name. Every call is
// recorded; a function answers at once, or makes the call asynchronous through the page's
// promise protocol ("flashapi_allocate_callback", the answer "promise", and later
// "flashapi_invoke_callback"), to be settled by the test later or never. The game's
// "flashapi_" callbacks are kept and can be called like the page would.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/PageBridge.h"

namespace testing_support {

class FakePage : public kestrel::platform::PageBridge {
public:
    // A scripted page function: the JSON array of the arguments in, the JSON answer out.
    using Function = std::function<std::string(FakePage& page, const std::string& argsJson)>;

    struct Call {
        std::string name;  // without the "jsapi_" prefix
        std::string argsJson;
    };

    // Scripts "jsapi_" + name; a later script of the same name replaces it.
    void script(const std::string& name, Function fn);
    // "jsapi_" + name answers the JSON text at once.
    void answer(const std::string& name, std::string resultJson);
    // "jsapi_" + name allocates the next callback id and answers "promise"; the test settles
    // it with settle(lastId(), ...) later, or never.
    void answerLater(const std::string& name);

    // Calls "flashapi_allocate_callback" with the next id (1, 2, ...) and returns the id.
    int allocate();
    // Calls "flashapi_invoke_callback" with the id, the flag and the value (JSON text).
    std::string settle(int id, bool success, const std::string& valueJson);
    // Calls "flashapi_" + name with the JSON array of arguments; raises when the game has not
    // registered it.
    std::string callback(const std::string& name, const std::string& argsJson = "[]");
    bool hasCallback(const std::string& name) const { return callbacks_.count(name) != 0; }

    // The last id allocate() gave, 0 before any.
    int lastId() const { return nextId_ - 1; }
    const std::vector<Call>& calls() const { return calls_; }
    // The argument arrays of the calls of one function, in order.
    std::vector<std::string> argsOf(const std::string& name) const;

    std::string call(const std::string& name, const std::string& argsJson) override;
    void expose(const std::string& name, Callback fn) override;

private:
    std::map<std::string, Function> functions_;
    std::map<std::string, Callback> callbacks_;
    std::vector<Call> calls_;
    int nextId_ = 1;
};

}  // namespace testing_support
