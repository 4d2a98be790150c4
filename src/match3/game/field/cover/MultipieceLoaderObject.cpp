/*
 * Keeps a cover's main pieces loaded on behalf of a secondary piece. Make pairs a pooled object
 * with its view, onAddedToField places the load requests and records them in requests_, and
 * onRemovedFromField gives back exactly those recorded.
 */
#include "match3/game/field/cover/MultipieceLoaderObject.h"

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cover/MultipieceLoaderView.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<MultipieceLoaderObject>& Pool() {
    return kestrel::FreeList<MultipieceLoaderObject>::Shared();
}

}  // namespace

MultipieceLoaderObject* MultipieceLoaderObject::Make(Cover& piece) {
    MultipieceLoaderView* view = MultipieceLoaderView::Make();
    MultipieceLoaderObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->cover = &piece;
    object->requests_.clear();
    return object;
}

// Without a cover or an engine no request is made, and removal then has nothing to give back.
void MultipieceLoaderObject::onAddedToField(GameField& owner) {
    CellLayerObject::onAddedToField(owner);
    if (cover == nullptr || owner.engine == nullptr)
        return;
    std::vector<Cover*> pieces;
    cover->enumerate_pieces(owner.engine->field(), pieces);
    for (Cover* piece : pieces) {
        // A main piece without a cell is passed over, because the request is addressed to that
        // cell.
        if (piece == nullptr || !piece->isMainPiece() || piece->cell == nullptr)
            continue;
        // Remembered only once the request stands, so that every remembered one is given back.
        if (owner.cells().addCoverLoadRequest(*piece->cell, *piece) != nullptr)
            requests_.push_back(piece);
    }
}

void MultipieceLoaderObject::onRemovedFromField() {
    if (GameField* owner = field()) {
        std::vector<Cover*> held;
        // The list is emptied before the first request is given back, so the loop walks a local
        // copy and requests_ never names a request already returned.
        held.swap(requests_);
        for (Cover* piece : held)
            owner->cells().removeCoverLoadRequest(*piece);
    }
    requests_.clear();
    CellLayerObject::onRemovedFromField();
}

// Clears the piece pointer and the list before pooling, so an idle object keeps no pointers to
// engine pieces.
void MultipieceLoaderObject::dispose() {
    if (!kestrel::FreeList<MultipieceLoaderObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover = nullptr;
    requests_.clear();
    Pool().Give(this);
}

}  // namespace match3
