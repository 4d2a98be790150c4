/*
 * Works out and draws the links from a butterfly to its right and lower neighbours. A tile update
 * asks Connects about each neighbour and stores the answers in two flags; rendering reads just
 * those flags and the view type, so a frame needs no cell lookup. A change on the board therefore
 * shows after the next tile update. Views come from a shared pool through Make and go back to it
 * through dispose.
 */
#include "match3/game/field/cover/CoverButterflyConnetctorView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverButterfly.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/cover/CoverLayer.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CoverButterflyConnetctorView>& Pool() {
    return kestrel::FreeList<CoverButterflyConnetctorView>::Shared();
}

const CoverButterfly* ButterflyAt(const EngineCell& cell) {
    return dynamic_cast<const CoverButterfly*>(cell.covers.find(CoverLayer::Butterfly));
}

}  // namespace

CoverButterflyConnetctorView* CoverButterflyConnetctorView::Make(int32_t viewType) {
    CoverButterflyConnetctorView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverButterflyConnector);
    view->viewType_ = viewType;
    // Cleared so that no link is drawn before the first tile update, whatever the pooled view held
    // before.
    view->right_ = false;
    view->down_ = false;
    return view;
}

bool CoverButterflyConnetctorView::Connects(GameField& field, int32_t row, int32_t column,
                                            int32_t neighbourRow, int32_t neighbourColumn) {
    const EngineCell* own = field.cells().getVisibleCell(row, column);
    const EngineCell* next = field.cells().getVisibleCell(neighbourRow, neighbourColumn);
    if (own == nullptr || next == nullptr)
        return false;
    const CoverButterfly* mine = ButterflyAt(*own);
    const CoverButterfly* theirs = ButterflyAt(*next);
    return mine != nullptr && theirs != nullptr && !theirs->isDestroyed() &&
           theirs->butterflyType == mine->butterflyType;
}

void CoverButterflyConnetctorView::updateTile(GameField& field, int32_t row, int32_t column) {
    // For the cell at row 3, column 4 the neighbours tested are (3, 5) and (4, 4).
    right_ = Connects(field, row, column, row, column + 1);
    down_ = Connects(field, row, column, row + 1, column);
}

void CoverButterflyConnetctorView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr || (!right_ && !down_))
        return;
    kestrel::DisplayObject* link = nullptr;
    if (viewType_ == CoverViewBlocker::TYPE_REDBUTTERFLY)
        link = field->resources.redButterflyConnector.get();
    else if (viewType_ == CoverViewBlocker::TYPE_VIOLETBUTTERFLY)
        link = field->resources.violetButterflyConnector.get();
    // Still null when the view type is neither butterfly's or the picture is not loaded.
    if (link == nullptr)
        return;
    if (right_)
        render.render(link);
    if (down_) {
        // The same picture serves both directions: the turn takes its x axis (1, 0) to (0, 1). The
        // push needs its pop, or whatever is drawn next would be turned too.
        kestrel::Matrix2D turn;
        turn.rotate(DownTurn);
        render.pushMatrix(turn);
        render.render(link);
        render.popMatrix();
    }
}

ObjectView* CoverButterflyConnetctorView::clone() const {
    return Make(viewType_);
}

void CoverButterflyConnetctorView::dispose() {
    // Checked before destroy, so a second dispose throws without touching the view or giving it to
    // the pool twice.
    if (!kestrel::FreeList<CoverButterflyConnetctorView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
