/*
 * Works on a window and a clipboard held in two process-wide pointers, null until an Installed
 * object sets them. Resize prefers the window and falls back to a headless stage. The pointers are
 * not owned, so both objects must outlive their installation.
 */
#include "app/WindowResizer.h"

#include "error/Error.h"
#include "platform/headless/HeadlessStage.h"

namespace kestrel {
namespace {

platform::IWindow*& Window() {
    static platform::IWindow* window = nullptr;
    return window;
}

platform::IClipboard*& Clipboard() {
    static platform::IClipboard* clipboard = nullptr;
    return clipboard;
}

}  // namespace

void WindowResizer::Resize(platform::IStage& stage, int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        throw Error("invalid screen size");
    if (platform::IWindow* window = Window()) {
        const platform::WindowBounds bounds = window->bounds();
        // A 976 x 679 window around a 960 x 640 stage, asked for 800 x 600, becomes 816 x 639.
        window->setSize(bounds.width + width - stage.width(),
                        bounds.height + height - stage.height());
        return;
    }
    if (auto* headless = dynamic_cast<platform::HeadlessStage*>(&stage)) {
        headless->resize(width, height);
        return;
    }
    throw Error("no window to resize");
}

platform::IClipboard* WindowResizer::InstalledClipboard() {
    return Clipboard();
}

void WindowResizer::SetClipboardText(const std::string& text) {
    platform::IClipboard* clipboard = Clipboard();
    if (!clipboard)
        throw Error("no clipboard on this host");
    clipboard->setText(text);
}

WindowResizer::Installed::Installed(platform::IWindow* window, platform::IClipboard* clipboard)
    : previousWindow_(Window()), previousClipboard_(Clipboard()) {
    Window() = window;
    Clipboard() = clipboard;
}

// Restores what the constructor found, so nested installations must end in reverse order of their
// creation.
WindowResizer::Installed::~Installed() {
    Window() = previousWindow_;
    Clipboard() = previousClipboard_;
}

}  // namespace kestrel
