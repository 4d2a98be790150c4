/*
 * Shows a cell mutator as a scaled symbol on the Mutator layer. Make takes a waiting object or a
 * new one, joins the layer, then looks the symbol up and hangs it inside. Dispose destroys the
 * symbol, leaves the layer and puts the object back for the next Make.
 */
#include "match3/editor/canvas/objects/CanvasMutator.h"

#include <array>
#include <utility>

#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/CellMutator.h"

namespace match3 {

CanvasObject::Pool<CanvasMutator>& CanvasMutator::Cache() {
    // Allocated once and never deleted, so no destructor empties the list at program exit.
    static Pool<CanvasMutator>* pool = new Pool<CanvasMutator>();
    return *pool;
}

size_t CanvasMutator::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasMutator::layer() const {
    return CanvasLayer::Mutator;
}

CanvasMutator::Look CanvasMutator::LookOf(const CellMutator& shown) {
    struct Entry {
        const CellMutator* mutator;
        const char* symbol;
        double scale;
    };
    static constexpr std::array<Entry, 6> Table{{
        {&CellMutator::MakeFishy, "Editor.AddonTrophyAttach", 1},
        {&CellMutator::EraserHoney, "Editor.HoneyErase", 0.36},
        {&CellMutator::EraserVolcano, "Editor.VolcanoErase", 0.36},
        {&CellMutator::XJam, "Editor.XJam", 1},
        {&CellMutator::XEnergycube, "GameField.Energycube", 0.36},
        {&CellMutator::EraserReciever, "Editor.ReceiverEraser", 0.36},
    }};
    // Matches by address: only the listed shared instances are found, while an equal copy falls
    // through to the empty symbol at scale 1.
    for (const Entry& entry : Table)
        if (entry.mutator == &shown)
            return {entry.symbol, entry.scale};
    return {"", 1};
}

kestrel::DisplayRef<CanvasMutator> CanvasMutator::Make(CanvasField& field,
                                                       const CellMutator& shown) {
    kestrel::DisplayRef<CanvasMutator> object = Cache().take();
    object->mutator = &shown;
    // Must precede createSymbol, which finds the symbols through the canvas stored here.
    object->initializeObject(field);
    const Look look = LookOf(shown);
    if (!look.symbol.empty())
        object->view = object->createSymbol(look.symbol);
    if (object->view) {
        object->view->transform().setUniformScale(look.scale);
        object->appendChild(object->view.get());
    }
    return object;
}

void CanvasMutator::deinitialize() {
    DestroyView(view);
    CanvasObject::deinitialize();
}

void CanvasMutator::dispose() {
    requireInitialized();
    deinitialize();
    mutator = nullptr;
    Cache().give(*this);
}

}  // namespace match3
