/*
 * Plays the hosting page on both sides of the bridge: call runs the function a test scripted, and
 * callback runs what the game exposed. An asynchronous answer goes through both, as allocate hands
 * the game an id during the call and settle later reports the result for it.
 */
#include "support/FakePage.h"

#include <stdexcept>

namespace testing_support {

void FakePage::script(const std::string& name, Function fn) {
    functions_[name] = std::move(fn);
}

void FakePage::answer(const std::string& name, std::string resultJson) {
    script(name, [resultJson](FakePage&, const std::string&) { return resultJson; });
}

void FakePage::answerLater(const std::string& name) {
    script(name, [](FakePage& page, const std::string&) {
        // Runs inside the game's call, so the game must have exposed "allocate_callback" before,
        // or the call raises.
        page.allocate();
        return std::string("\"promise\"");
    });
}

int FakePage::allocate() {
    const int id = nextId_++;
    callback("allocate_callback", "[" + std::to_string(id) + "]");
    return id;
}

std::string FakePage::settle(int id, bool success, const std::string& valueJson) {
    // The value is pasted in as it is, so a string needs its own quotes: settle(3, true, "{}")
    // sends [3,true,{}].
    return callback("invoke_callback", "[" + std::to_string(id) + "," +
                                           (success ? "true" : "false") + "," + valueJson + "]");
}

std::string FakePage::callback(const std::string& name, const std::string& argsJson) {
    auto it = callbacks_.find(name);
    if (it == callbacks_.end())
        throw std::runtime_error("the page has no function flashapi_" + name);
    // A copy: the callback may replace itself while it runs.
    const Callback fn = it->second;
    return fn(argsJson);
}

std::vector<std::string> FakePage::argsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.name == name)
            out.push_back(c.argsJson);
    return out;
}

std::string FakePage::call(const std::string& name, const std::string& argsJson) {
    // Recorded before the lookup, so a call to an unscripted function is listed even though it
    // raises.
    calls_.push_back({name, argsJson});
    auto it = functions_.find(name);
    if (it == functions_.end())
        throw std::runtime_error("the page has no function jsapi_" + name);
    const Function fn = it->second;
    return fn(*this, argsJson);
}

void FakePage::expose(const std::string& name, Callback fn) {
    callbacks_[name] = std::move(fn);
}

}  // namespace testing_support
