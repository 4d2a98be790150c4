#pragma once
// The desktop's text-entry overlay: a field the project draws above the GPU picture with its
// own text engine, just before the buffers are swapped, on a box with a caret and the
// selection highlighted (a white box under dark text, a black one under light text). Text
// already queued when it takes the focus is dropped: it came from the key that gave the focus. It
// edits through TextEntryModel (caret, selection, clipboard keys), takes SDL's text input and
// composition events while it has the focus, and loses the focus with the window. The stage asks it
// first about each event (route): presses on the field and keys while it has the focus reach the
// stage's listeners aimed at the field. Only the field's scale and position are followed; a rotated
// text gets an upright field.

#include <SDL.h>

#include <vector>

#include "platform/TextEntryModel.h"
#include "platform/TextEntryOverlay.h"
#include "platform/sdl/SdlOverlayQuad.h"

namespace kestrel::platform {

class SdlTextEntry : public ITextEntryOverlay {
public:
    enum class Route {
        Stage,  // delivered as usual
        Field,  // delivered aimed at the field
        Taken,  // not delivered
    };

    explicit SdlTextEntry(SDL_Window* window) : window_(window) {}
    SdlTextEntry(const SdlTextEntry&) = delete;
    SdlTextEntry& operator=(const SdlTextEntry&) = delete;

    void show(const TextEntryField& field, ITextEntryListener& listener) override;
    void place(const TextEntryField& field) override { field_ = field; }
    void focus() override;
    std::string text() const override { return model_.text(); }
    void hide() override;
    bool shown() const override { return listener_ != nullptr; }
    bool focused() const { return focused_; }

    Route route(const SDL_Event& event);
    // Draws the shown field into the window's framebuffer, leaving the GL state as it was.
    void draw();

private:
    bool contains(double x, double y) const;
    void blur();
    void changed();
    void paint(std::vector<uint8_t>& bgra, int32_t width, int32_t height, double sx, double sy);

    SDL_Window* window_;
    ITextEntryListener* listener_ = nullptr;
    TextEntryField field_;
    TextEntryModel model_;
    bool focused_ = false;
    SdlOverlayQuad quad_;
};

}  // namespace kestrel::platform
