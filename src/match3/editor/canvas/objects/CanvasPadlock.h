#pragma once
// The view of a padlock: a square over every cell it locks, green while it is the canvas's
// selected padlock (checked at every drawing, so a selection shows without a reload) and
// pale blue otherwise.

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class Padlock;

class CanvasPadlock final : public CanvasObject {
public:
    // Joins the Padlock layer and shows the padlock.
    static kestrel::DisplayRef<CanvasPadlock> Make(CanvasField& field, Padlock& padlock);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void reload(Padlock& shown);
    void deinitialize() override;
    void dispose() override;
    void doOwnRender(kestrel::Render2D& render) override;

    Padlock* padlock = nullptr;
    bool selected = false;

private:
    friend class CanvasObject::Pool<CanvasPadlock>;
    CanvasPadlock() = default;

    static Pool<CanvasPadlock>& Cache();
};

}  // namespace match3
