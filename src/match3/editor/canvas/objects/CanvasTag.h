#pragma once
// The marker of a cell's tagging of the selected tag: "Editor.TagSet" where the cell carries
// the tag, "Editor.TagUnset" where it explicitly does not. The cell view places it at the cell
// centre and releases it on its next reload.

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class CellTagging;

class CanvasTag final : public CanvasObject {
public:
    // Joins the Cover layer; a null tagging gives a marker without picture.
    static kestrel::DisplayRef<CanvasTag> Make(CanvasField& field, const CellTagging* tagging);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    const CellTagging* tagging = nullptr;
    // The marker symbol, or null; the previous use's picture stays until the next Make.
    kestrel::DisplayObjectRef picture;

private:
    friend class CanvasObject::Pool<CanvasTag>;
    CanvasTag() = default;

    static Pool<CanvasTag>& Cache();
};

}  // namespace match3
