#pragma once
// The system's key event of a browser key event (web build only).

#include "platform/Input.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten/html5.h>

namespace kestrel::platform {

KeyEvent BrowserKeyEvent(int type, const EmscriptenKeyboardEvent& e);

}  // namespace kestrel::platform

#endif
