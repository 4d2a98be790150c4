#pragma once
// The system clipboard's text through SDL, for the desktop service and the text-entry field.

#include <optional>
#include <string>

namespace kestrel::platform {

// None when the clipboard holds no text.
std::optional<std::string> ReadSdlClipboard();

}  // namespace kestrel::platform
