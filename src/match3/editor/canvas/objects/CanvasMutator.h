#pragma once
// The view of a wave cell's mutator: an editor symbol (the energy cube's board symbol for the
// energy cube mutator) at the scale its table gives, inside an unscaled view.

#include <string>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class CellMutator;

class CanvasMutator final : public CanvasObject {
public:
    struct Look {
        std::string symbol;
        double scale;
    };
    static kestrel::DisplayRef<CanvasMutator> Make(CanvasField& field, const CellMutator& mutator);
    // The symbol and its scale; an empty symbol for a mutator the table does not name.
    static Look LookOf(const CellMutator& mutator);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    const CellMutator* mutator = nullptr;
    kestrel::DisplayObjectRef view;

private:
    friend class CanvasObject::Pool<CanvasMutator>;
    CanvasMutator() = default;
    static Pool<CanvasMutator>& Cache();
};

}  // namespace match3
