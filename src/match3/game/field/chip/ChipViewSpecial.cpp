/*
 * Draws the special chips by looking up their pictures in the field's resources at the moment of
 * drawing, so a changed level, colour or state shows at the next draw. Every kind follows one
 * life: Make calls Take, which fetches a view from the kind's own pool and initializes the shared
 * chip state, then fills the fields of the kind; dispose returns the view. The coin alone has an
 * update here: beginFlyOut starts its spin, update advances the phase and slows it, and frameIndex
 * turns the phase into a picture.
 */
#include "match3/game/field/chip/ChipViewSpecial.h"

#include <cmath>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipPictures.h"
#include "match3/game/field/resources/CoinResources.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Never destroyed: a flying pickup may give its cloned view back during exit. Idle views hold
// no heap storage.
template <class T>
kestrel::FreeList<T>& Pool() {
    return kestrel::FreeList<T>::Immortal();
}

// Gives -1 both for no colour and for a colour that is not exact, so exact_index is asked of exact
// colours only. The picture lookup then gets an index that fits no list.
int32_t ExactIndex(const Color* color) {
    return color && color->is_exact() ? color->exact_index() : -1;
}

}  // namespace

template <class Kind>
Kind* PooledChipView<Kind>::Take() {
    Kind* view = Pool<Kind>().Take();
    // Covers the shared chip state only. The fields of the kind are still as the pool gave them,
    // so each Make must set its own.
    view->initializeChip();
    return view;
}

template <class Kind>
void PooledChipView<Kind>::dispose() {
    // The cast holds because each kind derives from PooledChipView of itself. The exact type is
    // needed to reach the pool the view came from.
    auto* self = static_cast<Kind*>(this);
    if (!kestrel::FreeList<Kind>::isLive(self))
        throw kestrel::Error("double free");
    destroy();
    Pool<Kind>().Give(self);
}

// Coin.

ChipViewCoin* ChipViewCoin::Make(CoinResources* resources) {
    // Sets all five coin fields, so a view that last flew off cannot start its next use spinning
    // or without its shadow.
    ChipViewCoin* view = Take();
    view->resources = resources;
    view->spinning = false;
    view->spinPhase = 0;
    view->hasShadow = true;
    view->torque = 0;
    return view;
}

void ChipViewCoin::beginFlyOut(int32_t row, int32_t col, double globalPhase) {
    hasShadow = false;
    spinning = true;
    // The sine runs from -1 to 1, so the starting torque lies between 2 and 4. The cell difference
    // counts as radians: at globalPhase 0 a coin at row 2, column 2 gets 3 + sin(0) × 1 = 3, and
    // its neighbour in column 3 gets about 3.84.
    torque = TorqueMin +
             std::sin(PhaseTravelSpeed * globalPhase + (col - row)) * (TorqueMax - TorqueMin);
}

void ChipViewCoin::update(double dt) {
    // Runs for a resting coin too, hence its place before the early return.
    ChipView::update(dt);
    if (!spinning)
        return;
    // The phase uses the torque from before this step's decay. From torque 3 with dt = 1 the phase
    // grows by 4 and the torque falls to 3 × 0.2 - 0.3 = 0.3; the next second adds 1.3 and the
    // torque reaches 0. From then on ConstantTorque alone turns the coin, so it does not stop by
    // itself.
    spinPhase += (ConstantTorque + torque) * dt;
    // Without the lower bound the constant part would pull the torque below zero and the coin
    // would turn slower than ConstantTorque.
    torque = std::max(0.0, torque * std::pow(TorqueDecayLinear, dt) - TorqueDecayConstant * dt);
}

int32_t ChipViewCoin::frameIndex(int32_t frames) const {
    if (frames <= 0)
        return -1;
    // With 10 frames and phase 0.5 this is floor(6.5) = 6, so frame 10 - 6 = 4 is shown. At phase
    // 0.8 it is floor(10.4) = 10, which wraps to 0 and shows frame 0 again.
    const double turns = std::floor(spinPhase * SpinsPerSecond * frames);
    // fmod keeps the value in range however long the coin has spun.
    const auto k = static_cast<int32_t>(std::fmod(turns, static_cast<double>(frames)));
    // The second remainder matters when k is 0: frames - 0 would be one past the last index.
    return (frames - k) % frames;
}

void ChipViewCoin::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr || resources == nullptr)
        return;
    // Drawn first so that the coin covers it.
    if (hasShadow)
        render.render(resources->shadow.get());
    const auto frames = static_cast<int32_t>(resources->animation.size());
    // The frame count is tested before frameIndex is called, since its -1 for an empty list would
    // become a huge index in the cast.
    if (spinning && frames > 0)
        render.render(resources->animation[static_cast<size_t>(frameIndex(frames))].get());
    else
        render.render(resources->coin.get());
}

ObjectView* ChipViewCoin::clone() const {
    return Make(resources);
}

void ChipViewCoin::dispose() {
    // The class name is required: a plain dispose() here would call itself without end.
    PooledChipView<ChipViewCoin>::dispose();
}

// Clam.

ChipViewClam* ChipViewClam::Make(bool open) {
    ChipViewClam* view = Take();
    view->open = open;
    return view;
}

void ChipViewClam::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const FieldResourceCatalogue& r = field->resources;
    render.render((open ? r.chipClamOpen : r.chipClamClosed).get());
}

// Frog.

ChipViewFrog* ChipViewFrog::Make(const Color* color, int32_t trait, int32_t level) {
    ChipViewFrog* view = Take();
    view->color = color;
    view->trait = trait;
    view->level = level;
    return view;
}

void ChipViewFrog::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    // The level model defines one trait; the others show the tongue alone.
    if (trait == 0)
        render.render(ChipLevelPicture(*field, field->resources.chip_frogs, level, "ChipViewFrog"));
    // Drawn after the body so that it lies on top, and for every trait.
    render.render(
        ChipColorPicture(*field, field->resources.chip_frog_tongues, color, "ChipViewFrog tongue"));
}

// Snail and water fish.

ChipViewSnail* ChipViewSnail::Make(const Color* color) {
    ChipViewSnail* view = Take();
    view->color = color;
    return view;
}

void ChipViewSnail::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    // Unlike the frog's tongue, the snail is looked up by exact index, so a colour that is not
    // exact counts as none.
    render.render(
        ChipPictureAt(*field, field->resources.chip_snails, ExactIndex(color), "ChipViewSnail"));
}

ChipViewBubble* ChipViewBubble::Make(const Color* color) {
    ChipViewBubble* view = Take();
    view->color = color;
    return view;
}

void ChipViewBubble::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    render.render(ChipPictureAt(*field, field->resources.chip_waterfish, ExactIndex(color),
                                "ChipViewBubble"));
}

// Food.

ChipViewFood* ChipViewFood::Make(int32_t level) {
    ChipViewFood* view = Take();
    view->level = level;
    return view;
}

void ChipViewFood::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    render.render(ChipLevelPicture(*field, field->resources.chip_foods, level, "ChipViewFood"));
}

// Character.

ChipViewCharacter* ChipViewCharacter::Make() {
    ChipViewCharacter* view = Take();
    // Set after Take, so that initializeChip cannot overwrite it. The same order holds for the
    // bird.
    view->setDefaultSortLayer(SortLayer::Character);
    return view;
}

void ChipViewCharacter::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    render.render(field->resources.characterChipView.get());
}

// Bird.

ChipViewBird* ChipViewBird::Make(int32_t state) {
    ChipViewBird* view = Take();
    view->setDefaultSortLayer(SortLayer::ChipBird);
    view->state = state;
    return view;
}

void ChipViewBird::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    // The state serves as the level in this lookup, so a state past the list shows the last bird.
    render.render(ChipLevelPicture(*field, field->resources.chip_birds, state, "ChipViewBird"));
}

// Grass ball.

std::string ChipViewGrassBall::GetNameOfType(int32_t type) {
    // Stricter than drawing: an unknown type throws here, while doOwnRender shows the fallback for
    // it.
    switch (type) {
        case 0:
            return "";
        case 1:
            return "Double";
        case 2:
            return "Pink";
        default:
            throw kestrel::Error("Unknown grass ball type");
    }
}

ChipViewGrassBall* ChipViewGrassBall::Make(int32_t type, int32_t level) {
    ChipViewGrassBall* view = Take();
    view->type = type;
    view->level = level;
    return view;
}

void ChipViewGrassBall::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const FieldResourceCatalogue& r = field->resources;
    // Each type has its own list of two pictures, and the level picks within it. A new type needs
    // a branch here as well as a name in GetNameOfType.
    const std::array<kestrel::DisplayObjectRef, 2>* list = type == 0   ? &r.chipGrassBallNormal
                                                           : type == 1 ? &r.chipGrassBallDouble
                                                           : type == 2 ? &r.chipGrassBallPink
                                                                       : nullptr;
    if (list == nullptr) {
        // An empty list is passed on purpose: no index fits it, so the lookup yields the fallback,
        // with the unknown type handed over as the index.
        render.render(ChipPictureAt(*field, nullptr, 0, type, "ChipViewGrassBall type"));
        return;
    }
    render.render(ChipLevelPicture(*field, *list, level, "ChipViewGrassBall"));
}

// Wafer and diamond.

ChipViewWafer* ChipViewWafer::Make(int32_t level) {
    ChipViewWafer* view = Take();
    view->level = level;
    return view;
}

void ChipViewWafer::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    render.render(ChipLevelPicture(*field, field->resources.chip_wafers, level, "ChipViewWafer"));
}

ChipViewDiamond* ChipViewDiamond::Make() {
    // The diamond has no fields of its own, so Take does the whole setup.
    return Take();
}

void ChipViewDiamond::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    render.render(field->resources.diamondChip.get());
}

// The bodies of Take and dispose are visible in this file only, so they are instantiated here for
// each kind. A new kind needs its own line, or code elsewhere that uses them may fail to link.
template class PooledChipView<ChipViewCoin>;
template class PooledChipView<ChipViewClam>;
template class PooledChipView<ChipViewFrog>;
template class PooledChipView<ChipViewSnail>;
template class PooledChipView<ChipViewBubble>;
template class PooledChipView<ChipViewFood>;
template class PooledChipView<ChipViewCharacter>;
template class PooledChipView<ChipViewBird>;
template class PooledChipView<ChipViewGrassBall>;
template class PooledChipView<ChipViewWafer>;
template class PooledChipView<ChipViewDiamond>;

}  // namespace match3
