#pragma once
// Resizing the application's window for the developer command that tries layouts at other
// sizes, and the desktop clipboard for the command that copies the texts. The desktop host
// installs its window and clipboard for as long as it lives (Installed); a host without a
// window resizes a headless stage directly.

#include <cstdint>
#include <string>

#include "platform/Desktop.h"
#include "platform/Stage.h"
#include "platform/Window.h"

namespace kestrel {

class WindowResizer {
public:
    static constexpr int32_t MaxSide = 40000;

    // Resizes the window so that the stage gets width x height points: the window's frame
    // keeps the difference it has now. Raises Error "invalid screen size" for a side below 1
    // or above MaxSide, and Error "no window to resize" where there is neither a window nor a
    // headless stage.
    static void Resize(platform::IStage& stage, int32_t width, int32_t height);

    // Puts text on the installed clipboard; raises Error "no clipboard on this host" without one.
    static void SetClipboardText(const std::string& text);
    // The installed clipboard; null without one.
    static platform::IClipboard* InstalledClipboard();

    // The host's window and clipboard (either may be null) while this object lives.
    class Installed {
    public:
        Installed(platform::IWindow* window, platform::IClipboard* clipboard);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        platform::IWindow* previousWindow_;
        platform::IClipboard* previousClipboard_;
    };
};

}  // namespace kestrel
