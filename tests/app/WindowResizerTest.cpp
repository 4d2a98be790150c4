/*
 * Checks resizing and clipboard access with and without an installed window. The fakes are
 * installed for one block only; after it the same calls have to fall back to the headless stage or
 * fail.
 */
#include "app/WindowResizer.h"

#include <gtest/gtest.h>

#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

class FakeWindow : public platform::IWindow {
public:
    platform::WindowBounds bounds() const override { return bounds_; }
    platform::DisplayState displayState() const override { return platform::DisplayState::Normal; }
    void setSize(int32_t width, int32_t height) override {
        bounds_.width = width;
        bounds_.height = height;
    }
    void setPosition(int32_t, int32_t) override {}
    void maximize() override {}
    void setAlwaysInFront(bool) override {}
    void activate() override {}

    // The window is 40 wider and 60 taller than the 960 by 640 stage set in the test, and this
    // difference is the frame to be kept.
    platform::WindowBounds bounds_{10, 20, 1000, 700};
};

class FakeClipboard : public platform::IClipboard {
public:
    std::optional<std::string> getText() override { return text; }
    void setText(const std::string& t) override { text = t; }
    std::optional<std::string> text;
};

TEST(WindowResizer, TheWindowKeepsItsFrameAroundTheNewStageSize) {
    platform::HeadlessHost host;
    host.stage().resize(960, 640);
    FakeWindow window;
    FakeClipboard clipboard;
    {
        WindowResizer::Installed installed(&window, &clipboard);
        // The frame is added to the new stage size: 820 + 40 = 860 and 540 + 60 = 600.
        WindowResizer::Resize(host.stage(), 820, 540);
        EXPECT_EQ(window.bounds_.width, 860);
        EXPECT_EQ(window.bounds_.height, 600);
        WindowResizer::SetClipboardText("texts");
        EXPECT_EQ(clipboard.text, "texts");
        // Zero, a negative value and one that is too large, spread over both dimensions, must each
        // be refused.
        for (auto [w, h] : {std::pair{0, 540}, std::pair{820, -1}, std::pair{40001, 10}}) {
            try {
                WindowResizer::Resize(host.stage(), w, h);
                ADD_FAILURE() << w << " x " << h;
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "invalid screen size");
            }
        }
    }
    // Without a window the headless stage itself takes the size.
    WindowResizer::Resize(host.stage(), 540, 820);
    EXPECT_EQ(host.stage().width(), 540);
    EXPECT_EQ(host.stage().height(), 820);
    // The clipboard went with the block above, so the text must be refused with an error and not
    // silently dropped.
    try {
        WindowResizer::SetClipboardText("texts");
        ADD_FAILURE() << "no clipboard";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "no clipboard on this host");
    }
}

}  // namespace
}  // namespace kestrel
