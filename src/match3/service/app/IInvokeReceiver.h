#pragma once
// What the game application of the app builds implements to take the invocation events of
// AppInvokeObserver.

#include <string>
#include <vector>

namespace match3 {

class IInvokeReceiver {
public:
    virtual ~IInvokeReceiver() = default;
    // A link of a local notification was opened; type is its "type" parameter.
    virtual void onNotification(const std::string& type) = 0;
    // A level file to open in the editor.
    virtual void onOpenFile(const std::string& path) = 0;
#if defined(GEMVALE_DEVELOPER)
    // Lua files to run one after another. Running local files is a developer power, so
    // release builds have no such event.
    virtual void onLuaFile(const std::vector<std::string>& paths) = 0;
#endif
};

}  // namespace match3
