#pragma once
// The covers of one cell: one view per cover of the shown set, chosen by kind
// (CanvasCoverViews), under the scale that fits the game's 114-pixel cells into the canvas's
// 50. The head of the set holds the lowest cover layer and is drawn on top. The views and
// their children are made anew on every reload and destroyed on the next.

#include <vector>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class CoverTemplate;
class CoverTemplateSet;

class CanvasCover final : public CanvasObject {
public:
    // Joins the Cover layer, sets the scale and builds the views.
    static kestrel::DisplayRef<CanvasCover> Make(CanvasField& field,
                                                 const CoverTemplateSet& covers);
    // Objects waiting on the class's free list.
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    // Destroys the views and builds one per cover, from the head of the set to its end.
    void reload(const CoverTemplateSet& shown);
    void deinitialize() override;
    void dispose() override;

    // The set shown; null while on the free list.
    const CoverTemplateSet* covers = nullptr;
    // One per drawn cover, in the order made (a kind that shows nothing has none).
    std::vector<kestrel::DisplayObjectRef> views;

private:
    friend class CanvasObject::Pool<CanvasCover>;
    CanvasCover() = default;

    static Pool<CanvasCover>& Cache();

    // Last made first.
    void disposeViews();
    void createView(const CoverTemplate& cover);
};

}  // namespace match3
