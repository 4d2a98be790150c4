#pragma once
// The hosting web page, as the game sees it: the page's named functions ("jsapi_" + name),
// called synchronously, and the game's callbacks the page may call ("flashapi_" + name).
// Values cross as JSON text (an array of the arguments, one value for an answer); functions
// and undefined arrive as null. Only the web build has a page; native builds have none.

#include <functional>
#include <string>

namespace kestrel::platform {

class PageBridge {
public:
    // A callback of the game: the JSON array of the page's arguments in, the JSON answer out.
    using Callback = std::function<std::string(const std::string& argsJson)>;

    virtual ~PageBridge() = default;

    // Calls the page function "jsapi_" + name with the JSON array argsJson and returns its
    // answer as JSON text ("null" for none). A page without that function raises an error
    // naming it.
    virtual std::string call(const std::string& name, const std::string& argsJson) = 0;

    // Defines "flashapi_" + name on the page; a later definition of the same name replaces it.
    virtual void expose(const std::string& name, Callback fn) = 0;

    // The page of this build, or null where the game runs outside a page.
    static PageBridge* Instance();
};

}  // namespace kestrel::platform
