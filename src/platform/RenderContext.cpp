#include "platform/RenderContext.h"

namespace kestrel::platform {
namespace {
IRenderHost* installed = nullptr;
}

IRenderHost* IRenderHost::current() {
    return installed;
}

IRenderHost* IRenderHost::install(IRenderHost* host) {
    IRenderHost* previous = installed;
    installed = host;
    return previous;
}

}  // namespace kestrel::platform
