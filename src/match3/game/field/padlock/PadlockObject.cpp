#include "match3/game/field/padlock/PadlockObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "log/Logger.h"
#include "match3/engine/math/Sequence.h"

namespace match3 {

namespace {

constexpr double TicksPerSecond = 10000;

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
        rows_ = cells.empty() ? 0 : maxRow - minRow_ + 1;
        columns_ = cells.empty() ? 0 : maxColumn - minColumn_ + 1;
        in_.assign(static_cast<size_t>(rows_) * columns_, 0);
        for (const PadlockObject::Cell& cell : cells)
            in_[index(cell.row - minRow_, cell.column - minColumn_)] = 1;
    }

    // Frame-relative; false outside the frame.
    bool has(int32_t r, int32_t c) const {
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

struct Candidate {
    int32_t top, left, rows, columns;
};

}  // namespace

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
        return farthest - static_cast<double>(inside) / (inside + outside);
    };
    // 2, 4. Top row downwards, left to right; square, taller, wider; strictly smaller wins.
    double bestScore = std::numeric_limits<double>::infinity();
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
    best.iconArea = k;
    return best;
}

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

}  // namespace match3
