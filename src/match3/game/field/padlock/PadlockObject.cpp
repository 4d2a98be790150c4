/*
 * Shows an engine padlock as a cloud over its cells, with a task icon standing in the largest full
 * square of them. Adding it to the field places the icon, and each update then evaluates afresh
 * whether icon and cloud show. A spawn, an unlock or a removal by a wave starts a sequence: the
 * cells are sorted by distance from the icon and update steps through them in time. Each step runs
 * effects whose "#tile" tags come back to notifyTag, which adds or withdraws the cell's tile
 * request. An appearing padlock ends at rest, a disappearing one ends destroyed.
 */
#include "match3/game/field/padlock/PadlockObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/math/Sequence.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/PropTransform2DObject.h"
#include "match3/game/field/padlock/PadlockTaskOverlay.h"
#include "match3/game/field/padlock/PadlockTaskWrapper.h"
#include "match3/game/field/padlock/PadlockView.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/game/widget/TaskIcon.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "match3/level/Coord.h"
#include "math/MathExt.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Turns the engine's sequence samples and delays into seconds: 5000 ticks are 0.5 s.
constexpr double TicksPerSecond = 10000;

kestrel::FreeList<PadlockObject>& Pool() {
    return kestrel::FreeList<PadlockObject>::Shared();
}

// A cell whose cloud is already hidden (mid-sequence, or a script's second "remove") has no
// request left to withdraw.
void Withdraw(TileRendererNode& node) {
    if (node.tileRequests() > 0)
        node.removeTileRequest();
}

// The padlock's cells over its bounding frame, with the square tables.
class Grid {
public:
    explicit Grid(const std::vector<PadlockObject::Cell>& cells) {
        minRow_ = minColumn_ = std::numeric_limits<int32_t>::max();
        int32_t maxRow = std::numeric_limits<int32_t>::min();
        int32_t maxColumn = maxRow;
        for (const PadlockObject::Cell& cell : cells) {
            minRow_ = std::min(minRow_, cell.row);
            minColumn_ = std::min(minColumn_, cell.column);
            maxRow = std::max(maxRow, cell.row);
            maxColumn = std::max(maxColumn, cell.column);
        }
        // With no cells the extremes still hold the limits of int32_t, whose difference would
        // overflow, so the size is set to 0. Cells in rows 2 to 4 give 3 rows.
        rows_ = cells.empty() ? 0 : maxRow - minRow_ + 1;
        columns_ = cells.empty() ? 0 : maxColumn - minColumn_ + 1;
        in_.assign(static_cast<size_t>(rows_) * columns_, 0);
        for (const PadlockObject::Cell& cell : cells)
            in_[index(cell.row - minRow_, cell.column - minColumn_)] = 1;
    }

    // Frame-relative; false outside the frame.
    bool has(int32_t r, int32_t c) const {
        // The bounds are tested before the index is formed, since column -1 could otherwise land
        // on the last cell of the row above. The rim count in PlaceIcon asks for such cells.
        return r >= 0 && c >= 0 && r < rows_ && c < columns_ && in_[index(r, c)] != 0;
    }
    int32_t rows() const { return rows_; }
    int32_t columns() const { return columns_; }
    int32_t minRow() const { return minRow_; }
    int32_t minColumn() const { return minColumn_; }
    size_t index(int32_t r, int32_t c) const {
        return static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
    }

private:
    int32_t minRow_ = 0;
    int32_t minColumn_ = 0;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    std::vector<uint8_t> in_;
};

// A full rectangle of padlock cells, relative to the frame, that may hold the icon: a largest
// square, or that square one cell longer in one direction.
struct Candidate {
    int32_t top, left, rows, columns;
};

}  // namespace

// Finds the side k of the largest full square of cells, then scores every square of that size and
// its one-cell extensions and keeps the lowest score. The centre is returned in field rows and
// columns and may fall between two cells. An empty list returns the default location.
PadlockObject::IconLocation PadlockObject::PlaceIcon(const std::vector<Cell>& cells) {
    IconLocation best;
    const Grid grid(cells);
    const int32_t rows = grid.rows();
    const int32_t columns = grid.columns();
    if (rows == 0)
        return best;
    // 1. Bottom row upwards, right to left.
    std::vector<int32_t> right(static_cast<size_t>(rows) * columns, 0);
    std::vector<int32_t> down(right.size(), 0);
    std::vector<int32_t> square(right.size(), 0);
    // Reads past the last row or column give 0, as do cells outside the padlock, which keep the
    // tables' initial value. Runs therefore end there without a special case.
    const auto at = [&](const std::vector<int32_t>& table, int32_t r, int32_t c) {
        return r < rows && c < columns ? table[grid.index(r, c)] : 0;
    };
    int32_t k = 0;
    for (int32_t r = rows - 1; r >= 0; --r)
        for (int32_t c = columns - 1; c >= 0; --c) {
            if (!grid.has(r, c))
                continue;
            const size_t i = grid.index(r, c);
            right[i] = 1 + at(right, r, c + 1);
            down[i] = 1 + at(down, r + 1, c);
            // The largest full square with its top left corner here: one more than the square
            // diagonally below, cut to the runs right and down. In a 2 by 2 block the lower right
            // cell gets 1 and the top left min(2, 2, 1 + 1) = 2. The loops run backwards because
            // all three neighbours must be known first.
            square[i] = std::min({right[i], down[i], at(square, r + 1, c + 1) + 1});
            k = std::max(k, square[i]);
        }
    // 3. The farthest cell from the centre, less the share of the rim that is padlock.
    const auto score = [&](const Candidate& candidate, double centreRow, double centreColumn) {
        double farthest = 0;
        for (const Cell& cell : cells)
            farthest =
                std::max(farthest, std::abs((cell.row - grid.minRow()) - centreRow) +
                                       std::abs((cell.column - grid.minColumn()) - centreColumn));
        int32_t inside = 0;
        int32_t outside = 0;
        const auto count = [&](int32_t r, int32_t c) { (grid.has(r, c) ? inside : outside) += 1; };
        for (int32_t r = candidate.top; r < candidate.top + candidate.rows; ++r) {
            count(r, candidate.left - 1);
            count(r, candidate.left + candidate.columns);
        }
        for (int32_t c = candidate.left; c < candidate.left + candidate.columns; ++c) {
            count(candidate.top - 1, c);
            count(candidate.top + candidate.rows, c);
        }
        // The rim has at least four cells, so the division is sound. In a row of three cells the
        // middle one scores 1 - 2/4 = 0.5 and an end one 2 - 1/4 = 1.75, so the icon stands in the
        // middle.
        return farthest - static_cast<double>(inside) / (inside + outside);
    };
    // 2, 4. Top row downwards, left to right; square, taller, wider; strictly smaller wins.
    double bestScore = std::numeric_limits<double>::infinity();
    // The way from a square's first row or column to its centre: k = 3 gives 1, and k = 2 gives
    // 0.5, which is between two cells.
    const double half = (k - 1) / 2.0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            if (!grid.has(r, c) || square[grid.index(r, c)] != k)
                continue;
            const auto consider = [&](const Candidate& candidate, double centreRow,
                                      double centreColumn) {
                const double s = score(candidate, centreRow, centreColumn);
                if (s < bestScore) {
                    bestScore = s;
                    best.row = centreRow + grid.minRow();
                    best.column = centreColumn + grid.minColumn();
                }
            };
            consider({r, c, k, k}, r + half, c + half);
            // The square may grow by a row only if all k cells below it belong to the padlock. The
            // centre then moves down by half a cell.
            bool taller = true;
            for (int32_t j = c; j < c + k && taller; ++j)
                taller = grid.has(r + k, j);
            if (taller)
                consider({r, c, k + 1, k}, r + half + 0.5, c + half);
            bool wider = true;
            for (int32_t j = r; j < r + k && wider; ++j)
                wider = grid.has(j, c + k);
            if (wider)
                consider({r, c, k, k + 1}, r + half, c + half + 0.5);
        }
    // This stays the side of the square even when a longer rectangle won: the extra row or column
    // only shifts the centre.
    best.iconArea = k;
    return best;
}

// Returns indexes into `cells`, not the cells themselves. Squared distances are enough because
// they are only compared. For cells in columns 0, 1 and 2 of one row with the icon at column 0,
// the order is 0, 1, 2, or 2, 1, 0 with the farthest first. A cell size of 0 makes all distances
// equal and keeps the list order.
std::vector<size_t> PadlockObject::SequenceOrder(const std::vector<Cell>& cells,
                                                 const IconLocation& icon, double cellSize,
                                                 bool farthestFirst) {
    std::vector<double> distance(cells.size());
    const double cx = icon.column * cellSize;
    const double cy = icon.row * cellSize;
    for (size_t i = 0; i < cells.size(); ++i) {
        const double dx = cells[i].column * cellSize - cx;
        const double dy = cells[i].row * cellSize - cy;
        distance[i] = dx * dx + dy * dy;
    }
    std::vector<size_t> order(cells.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable at every size, so equal distances keep the list order also past 30 cells.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return farthestFirst ? distance[a] > distance[b] : distance[a] < distance[b];
    });
    return order;
}

// Entry i is the wait in seconds after step i: samples of 1000 and 500 ticks give 0.1 and 0.05.
std::vector<double> PadlockObject::StepTimes(const Sequence& unlock, size_t n) {
    std::vector<double> times(n);
    for (size_t i = 0; i < n; ++i)
        times[i] = unlock.getSample(static_cast<int32_t>(i)) / TicksPerSecond;
    return times;
}

double PadlockObject::SequenceLength(const Sequence& unlock, size_t n) {
    double sum = 0;
    for (double time : StepTimes(unlock, n))
        sum += time;
    return sum;
}

// Reads a verb, a colon and a decimal index: "add:12" gives add and 12, "remove:-3" gives no add
// and -3. A missing verb or index, a stray character or a number outside int32_t is logged and
// gives nullopt.
std::optional<PadlockObject::TileAction> PadlockObject::ParseTileAction(const std::string& action) {
    const size_t colon = action.find(':');
    bool valid = colon != std::string::npos && colon > 0 && colon + 1 < action.size();
    int64_t index = 0;
    if (valid) {
        size_t i = colon + 1;
        const bool negative = action[i] == '-';
        if (negative)
            ++i;
        valid = i < action.size();
        for (; valid && i < action.size(); ++i) {
            const char digit = action[i];
            // The value so far is tested before another digit goes in, so the 64-bit index cannot
            // overflow however long the text is. The final range check catches a last digit that
            // went too far.
            valid = digit >= '0' && digit <= '9' && index <= std::numeric_limits<int32_t>::max();
            index = index * 10 + (digit - '0');
        }
        if (negative)
            index = -index;
        valid = valid && index >= std::numeric_limits<int32_t>::min() &&
                index <= std::numeric_limits<int32_t>::max();
    }
    if (!valid) {
        kestrel::Log.warning("padlock", "Ignored the padlock tile action '$(action)'",
                             kestrel::Record{{"action", action}});
        return std::nullopt;
    }
    return TileAction{action.compare(0, colon, "add") == 0, static_cast<int32_t>(index)};
}

PadlockObject::~PadlockObject() = default;

// An object from the pool may carry the values of its last life, so the state is set afresh here.
// The engine padlock is kept as a plain pointer until dispose.
PadlockObject* PadlockObject::Make(GameField& field, EnginePadlock& padlock) {
    PadlockObject* object = Pool().Take();
    object->initializeFieldObject();
    object->padlock_ = &padlock;
    object->view_ = std::make_unique<PadlockView>(&field, field.resources.cloudTiles);
    object->view_->active = !padlock.isCovered();
    object->view_->activationTime = 1;
    object->taskWrapper_ = nullptr;
    object->cells_.clear();
    object->centerX_ = object->centerY_ = 0;
    object->iconArea_ = 0;
    object->state_ = STATE_STAY;
    object->cellOrder_.clear();
    object->stepTimes_.clear();
    object->orderNext_ = 0;
    object->orderTime_ = 0;
    object->activeCommitted_ = false;
    object->taskCommitted_ = false;
    return object;
}

// Read from the engine padlock at each call. The indexes in cellOrder_ refer to this list, so its
// order matters while a sequence runs.
std::vector<PadlockObject::Cell> PadlockObject::padlockCells() const {
    std::vector<Cell> cells;
    if (padlock_)
        for (const Coord* coord : padlock_->cells)
            cells.push_back({coord->row, coord->column});
    return cells;
}

void PadlockObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
    // The location comes first: shouldShowIcon refuses an icon while iconArea_ is 0, and a new
    // icon is placed at the centre found here. The committed flags are set last, so only these
    // first evaluations count as adding under a clipping camera.
    setIconLocation();
    evaluateIcon(true);
    evaluateActive(true);
    activeCommitted_ = true;
    taskCommitted_ = true;
}

void PadlockObject::onRemovedFromField() {
    // An icon still waiting to show its completion stays in the layer until it has.
    dropIcon();
    if (GameField* owner = field())
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

ObjectView* PadlockObject::primaryView() const {
    return view_.get();
}

void PadlockObject::onOrderTokenChanged(OrderToken* token) {
    if (view_)
        view_->setToken(token);
}

void PadlockObject::invalidateViewSorts() {
    if (view_)
        view_->invalidateSort();
}

void PadlockObject::prerender() {
    if (!view_ || !containerTransform())
        return;
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

// Turns cell units into field units: row 1.5 with a cell size of 40 gives a centerY_ of 60.
// Without a field the centre is 0.
void PadlockObject::setIconLocation() {
    const IconLocation icon = PlaceIcon(padlockCells());
    const double cellSize = field() ? field()->constants.CellSize : 0;
    centerX_ = icon.column * cellSize;
    centerY_ = icon.row * cellSize;
    iconArea_ = icon.iconArea;
}

void PadlockObject::addCell(int32_t row, int32_t column) {
    // The spiral index packs row and column into one key, and it is the number the "#tile" tags
    // carry. A cell already present is left alone, so it does not get a second request from here.
    const int32_t index = kestrel::MathExt::NormalToSpiral(row, column);
    if (cells_.count(index))
        return;
    TileRendererNode& node = view_->acquireTile(row, column);
    node.addTileRequest();
    cells_[index] = &node;
    view_->invalidate();
}

void PadlockObject::removeCell(int32_t row, int32_t column) {
    const int32_t index = kestrel::MathExt::NormalToSpiral(row, column);
    const auto it = cells_.find(index);
    if (it == cells_.end())
        return;
    TileRendererNode* node = it->second;
    // The entry goes first, so a late "#tile" tag for this cell finds no node. The request is
    // withdrawn while the node is still held, before releaseTile takes it back.
    cells_.erase(it);
    Withdraw(*node);
    view_->releaseTile(row, column, node);
    view_->invalidate();
}

bool PadlockObject::shouldShowIcon(bool adding) const {
    // No cells, no icon: there is no stretch to stand in.
    if (!padlock_ || padlock_->isCovered() || state_ != STATE_STAY || iconArea_ <= 0)
        return false;
    GameField* f = field();
    // A clipping camera freezes the answer: the first evaluation on adding asks for the icon, and
    // later ones keep whatever is there. Otherwise the icon follows whether the padlock is in the
    // frame.
    if (f && f->camera.shouldClip())
        return adding && !taskCommitted_ ? true : taskWrapper_ != nullptr;
    return padlock_->isInFrame();
}

// Acts only when the wanted state and the wrapper differ, so calling it every update neither
// rebuilds a shown icon nor drops one twice. The icon shows the front task.
void PadlockObject::evaluateIcon(bool adding) {
    const bool show = shouldShowIcon(adding);
    GameField* f = field();
    // The icon needs the screen's display and the engine's colours.
    if (show && !taskWrapper_ && padlock_ && !padlock_->tasks.empty() && f &&
        f->resources.applicationContext) {
        PadlockTask& task = *padlock_->tasks.front();
        taskWrapper_ = &f->padlockTasks->addTask(
            TaskIcon::MakeFromPadlockTask(*f->resources.applicationContext,
                                          NullTaskInfoLayout::Instance, f->requireEngine(), task));
        taskWrapper_->setPosition(centerX_, centerY_, IconScale(iconArea_));
        // A clipping camera shows the icon as it is, with no grow-in.
        if (f->camera.shouldClip())
            if (TaskIcon* icon = taskWrapper_->icon())
                icon->setCompleted();
    } else if (!show && taskWrapper_) {
        dropIcon();
    }
}

// The cloud is active throughout an appearance, even if the padlock is covered; after that a cover
// switches it off. Under a clipping camera it starts active on adding and then keeps its last
// value.
void PadlockObject::evaluateActive(bool adding) {
    bool active;
    if (state_ == STATE_APPEAR)
        active = true;
    else if (!padlock_ || padlock_->isCovered())
        active = false;
    else if (field() && field()->camera.shouldClip())
        active = adding && !activeCommitted_ ? true : view_->active;
    else
        active = padlock_->isInFrame();
    view_->active = active;
}

// The pointer is cleared before the wrapper is told, so a call back into this padlock finds no
// icon.
void PadlockObject::dropIcon() {
    if (!taskWrapper_)
        return;
    // One still waiting to show its completion stays in the layer until it has; either way
    // it is no longer this padlock's.
    std::exchange(taskWrapper_, nullptr)->onPadlockRemoved();
}

// Without a clipping camera, the next evaluateIcon makes a new icon for the task then at the
// front, if one should show.
void PadlockObject::updateTask() {
    dropIcon();
}

void PadlockObject::onTaskIncrease(PadlockTask* task, int32_t /*score*/) {
    if (taskWrapper_ && task)
        taskWrapper_->onTargetChanged(task->getTarget());
}

// Tags other than "#tile" go to the base. A well-formed index with no entry in cells_ is ignored,
// as the cell may have been removed while its effect was running.
void PadlockObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag != "#tile") {
        FieldObject::notifyTag(tag, action);
        return;
    }
    const std::optional<TileAction> parsed = ParseTileAction(action);
    if (!parsed)
        return;
    const auto it = cells_.find(parsed->spiralIndex);
    if (it == cells_.end())
        return;
    if (parsed->add)
        it->second->addTileRequest();
    else
        Withdraw(*it->second);
    view_->invalidate();
}

// Needs an icon and a task, otherwise nothing flies and null is returned. Null also comes back
// when no flight could be made, but the icon is told of the progress all the same.
PickupInstance* PadlockObject::pickup(const PickupInstance::Request& request) {
    if (!taskWrapper_ || !padlock_ || padlock_->tasks.empty())
        return nullptr;
    PickupInstance* flight = nullptr;
    if (GameField* f = field(); f && f->pickupController)
        flight = f->pickupController->pickup(request, *this);
    const PadlockTask* task = padlock_->tasks.front();
    // The icon gets the time until the flight lands: a flight of 0.8 s delayed by 0.2 s passes 1,
    // and no flight passes 0.
    taskWrapper_->onProgress(task->getCurrent(),
                             flight ? flight->totalTime() + flight->flyDelay() : 0);
    if (task->isCompleted())
        taskWrapper_->onCompleted();
    return flight;
}

kestrel::DisplayObject* PadlockObject::getPickupTarget() {
    return taskWrapper_ ? taskWrapper_->root() : nullptr;
}

// Prepares the walk that update carries out. Cells appear from the icon outwards and disappear
// from the farthest one inwards. A first delay that is negative or not finite becomes 0, so the
// first step then falls in the next update.
void PadlockObject::startSequence(int32_t state, double firstDelay) {
    state_ = state;
    const std::vector<Cell> cells = padlockCells();
    const double cellSize = field() ? field()->constants.CellSize : 0;
    // The stored centre goes back to cell units, row from y and column from x. The test avoids
    // dividing by 0 without a field.
    const IconLocation icon{cellSize > 0 ? centerY_ / cellSize : 0,
                            cellSize > 0 ? centerX_ / cellSize : 0, iconArea_};
    cellOrder_ = SequenceOrder(cells, icon, cellSize, state == STATE_DISAPPEAR);
    stepTimes_.clear();
    if (field())
        stepTimes_ = StepTimes(field()->requireEngine().constants().PadlockUnlockSeq, cells.size());
    // Gives each cell a wait even without a field, where the list is still empty.
    stepTimes_.resize(cells.size(), 0);
    orderNext_ = 0;
    orderTime_ = std::isfinite(firstDelay) && firstDelay > 0 ? firstDelay : 0;
    dropIcon();
}

double PadlockObject::showSpawn(double delay) {
    startSequence(STATE_APPEAR, delay);
    // The cloud is hidden and comes back cell by cell.
    for (auto& entry : cells_)
        Withdraw(*entry.second);
    view_->invalidate();
    // The length leaves out the first delay: waits of 0.1 and 0.1 after a delay of 0.5 return 0.2.
    double sum = 0;
    for (double t : stepTimes_)
        sum += t;
    return sum;
}

void PadlockObject::showUnlock() {
    if (field())
        runFX("PadlockUnlock");
    const double start =
        field() ? field()->requireEngine().constants().PadlockUnlockStartDelay / TicksPerSecond : 0;
    startSequence(STATE_DISAPPEAR, start);
}

double PadlockObject::showRemovedByWave(double delay) {
    if (field())
        runFX("PadlockUnlock");
    startSequence(STATE_DISAPPEAR, delay);
    double sum = 0;
    for (double t : stepTimes_)
        sum += t;
    return sum;
}

void PadlockObject::step(size_t position) {
    const std::vector<Cell> cells = padlockCells();
    // The cells are read anew at each step, so an index that no longer fits the list is skipped
    // instead of being read past its end.
    if (position >= cellOrder_.size() || cellOrder_[position] >= cells.size() || !field())
        return;
    const Cell& cell = cells[cellOrder_[position]];
    const int32_t index = kestrel::MathExt::NormalToSpiral(cell.row, cell.column);
    const bool appearing = state_ == STATE_APPEAR;
    GameField& f = *field();
    // The single piece that flies off (or settles) while the cell's cloud changes; it goes
    // when its effect ends. No picture at all (not even the fallback): no piece.
    if (f.resources.cloudSingleTile) {
        EffectObject* piece = f.createEffect(f.resources.cloudSingleTile, SortLayer::CoverPadlock);
        const double cellSize = f.constants.CellSize;
        piece->placeAt(cell.column * cellSize, cell.row * cellSize);
        // With a base alpha of 0 the piece does not show by itself; its effect has to bring it
        // into view.
        piece->viewTransform()->alpha.setBase(0);
        piece->setDeadFX(piece->runFX(appearing ? "PadlockPieceAppear" : "PadlockPieceDestroy"));
        piece->onEngineDropsRef();
    }
    // The effect sends "#tile" back when the cell's cloud is to appear or vanish.
    runFXWithNumber(appearing ? "PadlockTileAdd" : "PadlockTileRemove", index);
}

void PadlockObject::update(double dt) {
    // A negative or non-finite time counts as 0 for the sequence and the view, while the base gets
    // dt as it came.
    const double t = std::isfinite(dt) && dt > 0 ? dt : 0;
    if (state_ == STATE_APPEAR || state_ == STATE_DISAPPEAR) {
        orderTime_ -= t;
        // orderTime_ is the time left to the next step, and what a long frame overshoots is
        // carried on. With 0.05 left, waits of 0.1 and a dt of 0.2 it falls to -0.15, so two steps
        // run and 0.05 remains.
        while (orderTime_ <= 0 && (state_ == STATE_APPEAR || state_ == STATE_DISAPPEAR)) {
            // The end comes only after the last step's wait has run out too; an empty order ends
            // at the first pass. Leaving the sequence states stops the loop, so the destroy effect
            // starts once.
            if (orderNext_ >= cellOrder_.size()) {
                if (state_ == STATE_APPEAR) {
                    state_ = STATE_STAY;
                } else {
                    state_ = STATE_DESTROYED;
                    if (field())
                        setDeadFX(runFX("PadlockDestroy"));
                }
                break;
            }
            const size_t i = orderNext_++;
            step(i);
            orderTime_ += i < stepTimes_.size() ? stepTimes_[i] : 0;
        }
    }
    // Evaluated after the sequence, so a spawn that ends in this update can show its icon at once.
    evaluateIcon(false);
    evaluateActive(false);
    view_->update(t);
    FieldObject::update(dt);
}

void PadlockObject::dispose() {
    if (!kestrel::FreeList<PadlockObject>::isLive(this))
        throw kestrel::Error("double free");
    // The view gives its nodes back to their pool when it goes.
    cells_.clear();
    // The icon is disposed at once, unlike in dropIcon, which lets one finish showing its
    // completion. With the pointer cleared, a dropIcon during destroy finds nothing to do.
    if (taskWrapper_)
        std::exchange(taskWrapper_, nullptr)->dispose();
    cellOrder_.clear();
    stepTimes_.clear();
    destroy();
    // A view still in a container is taken out before it is freed, so the container is not left
    // pointing at it.
    if (view_ && view_->container())
        view_->container()->removeView(*view_);
    view_.reset();
    padlock_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
