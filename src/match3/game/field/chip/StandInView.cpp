/*
 * Draws one picture from the field's resources, chosen through a pointer to a catalogue member.
 * Make assigns each field anew, so a pooled view shows nothing of its earlier use.
 */
#include "match3/game/field/chip/StandInView.h"

#include <utility>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<StandInView>& Pool() {
    return kestrel::FreeList<StandInView>::Shared();
}

}  // namespace

StandInView* StandInView::Make(std::string label, Symbol symbol, int32_t layer,
                               TileRenderer* renderer, bool drawn) {
    StandInView* view = Pool().Take();
    view->initializeTileView(layer);
    view->label_ = std::move(label);
    view->symbol_ = symbol;
    view->renderer_ = renderer;
    view->drawn_ = drawn;
    return view;
}

void StandInView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr || !drawn_)
        return;
    const GameFieldResources& resources = field->resources;
    // Looked up at each render, so a symbol whose catalogue entry is empty falls back just as a
    // null symbol does.
    kestrel::DisplayObject* shown = symbol_ != nullptr ? (resources.*symbol_).get() : nullptr;
    if (shown == nullptr)
        shown = resources.missingObject.get();
    if (shown != nullptr)
        render.render(shown);
}

ObjectView* StandInView::clone() const {
    return Make(label_, symbol_, sortLayer(), renderer_, drawn_);
}

void StandInView::dispose() {
    // Tested before destroy, so a second dispose raises without tearing the view down again or
    // giving it back twice.
    if (!kestrel::FreeList<StandInView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
