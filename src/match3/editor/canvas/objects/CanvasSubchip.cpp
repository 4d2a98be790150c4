/*
 * Shows a cell's subchip as a board symbol on the Subchip layer. Make takes a pooled object, joins
 * the layer and adds the symbol if the kind has one; dispose destroys the symbol and returns the
 * object to its list.
 */
#include "match3/editor/canvas/objects/CanvasSubchip.h"

#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/context/EditorConstants.h"
#include "match3/level/subchip/SubchipID.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"

namespace match3 {

CanvasObject::Pool<CanvasSubchip>& CanvasSubchip::Cache() {
    static Pool<CanvasSubchip>* pool = new Pool<CanvasSubchip>();
    return *pool;
}

size_t CanvasSubchip::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasSubchip::layer() const {
    return CanvasLayer::Subchip;
}

std::string CanvasSubchip::SymbolName(const SubchipType& type) {
    return type.id() == SubchipID::ID_ENERGYCUBE ? "GameField.Energycube" : "";
}

kestrel::DisplayRef<CanvasSubchip> CanvasSubchip::Make(CanvasField& field, SubchipTemplate& shown) {
    kestrel::DisplayRef<CanvasSubchip> object = Cache().take();
    object->subchip = &shown;
    // Comes before createSymbol, which gives nothing while the canvas is unset.
    object->initializeObject(field);
    object->transform().setUniformScale(EditorConstants::ChipsScale);
    // A template without a type is treated like a kind without a symbol: the object still joins
    // the layer, but stays empty.
    const std::string name = shown.type() ? SymbolName(*shown.type()) : "";
    if (!name.empty())
        object->view = object->createSymbol(name);
    if (object->view)
        object->appendChild(object->view.get());
    return object;
}

void CanvasSubchip::deinitialize() {
    DestroyView(view);
    CanvasObject::deinitialize();
}

void CanvasSubchip::dispose() {
    // Raises on a second dispose, before the object could enter the free list twice.
    requireInitialized();
    deinitialize();
    subchip = nullptr;
    Cache().give(*this);
}

}  // namespace match3
