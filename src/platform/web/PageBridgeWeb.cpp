#include "platform/PageBridge.h"
#include "platform/browser/BrowserPage.h"

namespace kestrel::platform {

// The web build always runs in a page (or in node, whose global object stands for it).
PageBridge* PageBridge::Instance() {
    static BrowserPage page;
    return &page;
}

}  // namespace kestrel::platform
