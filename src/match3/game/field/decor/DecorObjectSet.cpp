/*
 * Keeps the decor holders, ties them to streamed cells and lets one trap at a time show an arrow.
 * Two things must come together before a pointer is made: load gives the holder its field,
 * showTrap gives it a side, and whichever comes last makes showPointer succeed. decors_ owns the
 * holders, while cellLink_ and activeTrap_ only point at them, so both must let go whenever a
 * holder is freed. updateTraps walks the road ahead of the character and moves the active mark; a
 * pointer then lives as a field object with a view of its own.
 */
#include "match3/game/field/decor/DecorObjectSet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "fx/props/PropTransform2D.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/RoadWalker.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

TrapView* TrapView::Make(GameField& field) {
    TrapView* view = kestrel::FreeList<TrapView>::Shared().Take();
    view->initializeObjectView();
    view->setSortLayer(SortLayer::Trap);
    view->effect_.reset();
    if (const auto& made = field.resources.trapPointerEffect)
        view->effect_ = made->createInstance();
    return view;
}

void TrapView::update(double dt) {
    if (effect_)
        effect_->update(dt);
}

void TrapView::doOwnRender(GameField*, kestrel::Render2D& render) {
    if (!effect_)
        return;
    kestrel::DisplayObject& shown = *effect_;
    render.prerender(&shown);
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

void TrapView::destroy() {
    if (kestrel::DisplayObjectRef gone = std::move(effect_))
        if (!gone->disposed())
            gone->dispose();
    ObjectView::destroy();
}

void TrapView::dispose() {
    if (!kestrel::FreeList<TrapView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<TrapView>::Shared().Give(this);
}

TrapPointer* TrapPointer::Make(GameField& field, int32_t row, int32_t column) {
    TrapView* view = TrapView::Make(field);
    TrapPointer* pointer = nullptr;
    try {
        pointer = kestrel::FreeList<TrapPointer>::Shared().Take();
    } catch (...) {
        // The view has no owner yet at this point, so it goes back to its pool before the error
        // travels on.
        view->dispose();
        throw;
    }
    pointer->initializeFieldObject();
    pointer->view_ = view;
    pointer->row_ = row;
    pointer->column_ = column;
    return pointer;
}

void TrapPointer::setSide(const Side& side) {
    // The row offset is the y argument, so (row 1, column 0) gives atan2(1, 0), which is 90
    // degrees. Without a container transform the call does nothing.
    if (kestrel::PropTransform2D* container = containerTransform())
        container->angle.setBase(std::atan2(static_cast<double>(side.offsetRow),
                                            static_cast<double>(side.offsetColumn)) *
                                 180 / std::numbers::pi);
}

void TrapPointer::startDisappear() {
    setDeadFX(runFX("HideTrap"));
}

void TrapPointer::update(double dt) {
    if (view_)
        view_->update(dt);
}

void TrapPointer::prerender() {
    if (!view_)
        return;
    getConcatenatedContainerMatrix(view_->matrix());
    view_->setAlpha(concatenatedContainerAlpha());
}

void TrapPointer::onOrderTokenChanged(OrderToken* token) {
    if (view_)
        view_->setToken(token);
}

void TrapPointer::onAddedToField(GameField& field) {
    DecorObject::onAddedToField(field);
    if (view_)
        field.viewContainer.addView(*view_);
}

void TrapPointer::onRemovedFromField() {
    if (GameField* owner = field(); owner && view_)
        owner->viewContainer.removeView(*view_);
    DecorObject::onRemovedFromField();
}

void TrapPointer::destroy() {
    FieldObject::destroy();
    if (TrapView* view = view_) {
        // Cleared before dispose, so the guards in update, prerender and the field hooks see no
        // view once it is back in the pool.
        view_ = nullptr;
        view->dispose();
    }
}

void TrapPointer::dispose() {
    if (!kestrel::FreeList<TrapPointer>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<TrapPointer>::Shared().Give(this);
}

TrapDecorHolder::~TrapDecorHolder() = default;

void TrapDecorHolder::showPointer(bool animate) {
    // Called from both load and showTrap; a missing field or side just means the other call has
    // yet to come. A pointer already up is kept, so repeated calls do not stack arrows.
    if (object_ || !field_ || !side_ || !decor())
        return;
    TrapPointer* pointer = TrapPointer::Make(*field_, decor()->row, decor()->column);
    field_->addObject(*pointer);
    object_ = pointer;
    pointer->placeAtCellPosition(decor()->row, decor()->column);
    pointer->setSide(*side_);
    if (animate)
        pointer->startAppear();
}

void TrapDecorHolder::hidePointer() {
    if (TrapPointer* pointer = object_) {
        // Forgotten at once although its effect is still to play, so showPointer can make a fresh
        // pointer meanwhile.
        object_ = nullptr;
        pointer->startDisappear();
        pointer->onEngineDropsRef();
    }
}

void TrapDecorHolder::load(GameField& field, bool animate) {
    field_ = &field;
    showPointer(animate);
}

// Streaming out removes the pointer without the hiding effect. side_ is kept, so the next load
// brings the arrow of an active trap back.
void TrapDecorHolder::unload(GameField& field) {
    if (TrapPointer* pointer = object_) {
        object_ = nullptr;
        field.removeObject(*pointer);
    }
    field_ = nullptr;
}

void TrapDecorHolder::showTrap(const Side* side) {
    side_ = side;
    showPointer(true);
}

void TrapDecorHolder::hideTrap() {
    // Cleared so that a later load of the cell does not bring the pointer back.
    side_ = nullptr;
    hidePointer();
}

// Used when a single decor is removed: the pointer leaves with its effect. reset calls only
// dispose, which does nothing for this holder.
void TrapDecorHolder::destroy() {
    hidePointer();
    dispose();
}

DecorObjectSet::~DecorObjectSet() = default;

bool DecorObjectSet::contains(const Decor& decor) const {
    return std::any_of(decors_.begin(), decors_.end(),
                       [&decor](const auto& holder) { return holder->decor() == &decor; });
}

TrapDecorHolder* DecorObjectSet::trapOf(const Decor& decor) const {
    for (const auto& holder : decors_)
        if (holder->decor() == &decor)
            return dynamic_cast<TrapDecorHolder*>(holder.get());
    return nullptr;
}

void DecorObjectSet::add(const Decor& decor, bool animate) {
    if (contains(decor))
        return;
    if (decor.type != &DecorType::TrapPointer)
        throw kestrel::Error("unknown decor type " +
                             (decor.type ? std::string(decor.type->id) : std::string("(none)")) +
                             " at " + std::to_string(decor.row) + "," +
                             std::to_string(decor.column));
    auto holder = std::make_unique<TrapDecorHolder>();
    holder->initialize(decor);
    // Taken before the move empties holder; the link list keeps this bare pointer while decors_
    // owns the object.
    DecorObjectHolder* held = holder.get();
    decors_.push_back(std::move(holder));
    cellLink_[{decor.row, decor.column}].push_back(held);
    if (isCellLoaded(decor.row, decor.column))
        held->load(gameField_, animate);
}

void DecorObjectSet::remove(const Decor& decor) {
    const auto found = std::find_if(decors_.begin(), decors_.end(), [&decor](const auto& holder) {
        return holder->decor() == &decor;
    });
    if (found == decors_.end())
        return;
    DecorObjectHolder* holder = found->get();
    // The link is looked up by the decor's present row and column, so these must still be the ones
    // it was added with.
    const auto link = cellLink_.find({decor.row, decor.column});
    if (link != cellLink_.end()) {
        std::vector<DecorObjectHolder*>& list = link->second;
        const auto at = std::find(list.begin(), list.end(), holder);
        // The last entry fills the gap: removing the first of [a, b, c] leaves [c, b]. This can
        // change which trap trapAt finds first.
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty())
            cellLink_.erase(link);
    }
    // Must happen before the holder is freed, or the next updateTraps would call hideTrap on a
    // dead pointer.
    if (activeTrap_ == holder)
        activeTrap_ = nullptr;
    holder->destroy();
    decors_.erase(found);
}

void DecorObjectSet::reset() {
    while (!decors_.empty()) {
        decors_.back()->dispose();
        decors_.pop_back();
    }
    activeTrap_ = nullptr;
    cellLink_.clear();
}

void DecorObjectSet::reload(const std::vector<Decor*>& decors) {
    reset();
    for (const Decor* decor : decors)
        if (decor)
            add(*decor, true);
}

void DecorObjectSet::onCellLoaded(int32_t row, int32_t column) {
    // Recorded even when the cell has no decor, so that a later add there loads at once.
    loadedCells_.insert({row, column});
    const auto link = cellLink_.find({row, column});
    if (link == cellLink_.end())
        return;
    for (DecorObjectHolder* holder : link->second)
        holder->load(gameField_, false);
}

void DecorObjectSet::onCellUnloaded(int32_t row, int32_t column) {
    loadedCells_.erase({row, column});
    const auto link = cellLink_.find({row, column});
    if (link == cellLink_.end())
        return;
    for (DecorObjectHolder* holder : link->second)
        holder->unload(gameField_);
}

TrapDecorHolder* DecorObjectSet::trapAt(int32_t row, int32_t column) const {
    const auto link = cellLink_.find({row, column});
    if (link == cellLink_.end())
        return nullptr;
    for (DecorObjectHolder* holder : link->second)
        if (auto* trap = dynamic_cast<TrapDecorHolder*>(holder))
            return trap;
    return nullptr;
}

void DecorObjectSet::updateTraps() {
    TrapDecorHolder* found = nullptr;
    const Side* direction = nullptr;
    Match3Engine* engine = gameField_.engine.get();
    const CharacterChip* character = engine ? engine->field().findAnyCharacter(nullptr) : nullptr;
    if (character && character->currentCell) {
        RoadWalker::Ptr walker = RoadWalker::TakeForCharacter(*character);
        const Field& board = engine->field();
        // A walking character is already leaving its cell, so the search starts one step further
        // on.
        if (character->isWalking())
            walker->step(board);
        // The cell is tested before each step, so a trap under a standing character counts. The
        // limit ends the search on a road that loops: at most 128 cells are looked at.
        for (int32_t i = 0; i < MaxTrapSteps; ++i) {
            if (TrapDecorHolder* trap = trapAt(walker->row, walker->column)) {
                found = trap;
                direction = walker->decide(board);
                break;
            }
            if (!walker->step(board))
                break;
        }
    }
    // The same trap as before is left alone, so its pointer does not vanish and appear again on
    // each call.
    if (found == activeTrap_)
        return;
    if (activeTrap_)
        activeTrap_->hideTrap();
    activeTrap_ = found;
    // A road that does not go on leaves the trap active without a pointer.
    if (found && direction)
        found->showTrap(direction);
}

}  // namespace match3
