#pragma once
// The hosting page of the web build: page functions are properties "jsapi_" + name of the
// global object (window in a browser, globalThis in node), called synchronously; callbacks are
// defined there as "flashapi_" + name. Arguments and answers cross as JSON text; functions and
// undefined become null. A callback that fails raises an Error in the page with its text.

#include <map>
#include <string>

#include "platform/PageBridge.h"

#if defined(__EMSCRIPTEN__)

namespace kestrel::platform {

class BrowserPage : public PageBridge {
public:
    // Raises std::runtime_error naming the function when the page has none of that name, when
    // it throws, or when its answer cannot be written as JSON.
    std::string call(const std::string& name, const std::string& argsJson) override;
    void expose(const std::string& name, Callback fn) override;

    // The page's call of callback "flashapi_" + name; false with the error text in answer
    // when the callback is unknown or raised.
    bool dispatch(const std::string& name, const std::string& argsJson, std::string& answer);

private:
    std::map<std::string, Callback> callbacks_;
};

}  // namespace kestrel::platform

#endif
