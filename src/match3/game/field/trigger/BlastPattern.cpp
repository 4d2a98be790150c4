/*
 * Turns a blast's configuration into a list of pushes around the exploding cell and plays them on
 * the chips there. parseData() reads a grid of characters as one quarter of the blast, mirrors it,
 * and stores for each cell a delay, a time, a constant x and y push and a jump; one spline serves
 * the whole pattern. apply() looks each offset up on the board and starts the push on the chip's
 * object. rotate() and duplicate() derive new patterns from the finished list and leave their
 * source unchanged.
 */
#include "match3/game/field/trigger/BlastPattern.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "error/KestrelError.h"
#include "fx/combinators/FXRun.h"
#include "fx/combinators/FXSeq.h"
#include "fx/combinators/FXTimescale.h"
#include "fx/combinators/FXWait.h"
#include "fx/props/InterpProp.h"
#include "fx/props/NumberLayer.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "utils/ObjectUtil.h"
#include "utils/VectorSort.h"

namespace match3 {
namespace {

using kestrel::ObjectUtil;
using Offsets = std::vector<std::pair<int32_t, int32_t>>;

// The message may name $(id) and $(value), both supplied by the record; a blast without an id
// reports an empty one.
[[noreturn]] void BadBlast(const kestrel::Record& data, const std::string& why,
                           kestrel::Value value) {
    throw kestrel::KestrelError("bad_blast", "Blast $(id): " + why,
                                std::make_shared<kestrel::Record>(kestrel::Record{
                                    {"id", ObjectUtil::GetString(data, "id", std::string())},
                                    {"value", std::move(value)}}));
}

// One part of a "direction" text as a finite number, blanks around it allowed.
bool ReadNumber(const std::string& text, double& out) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t");
    const std::string part = text.substr(first, last - first + 1);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(part.c_str(), &end);
    // The number must fill the whole trimmed part, so "1x" fails. errno is cleared beforehand
    // because strtod sets it on a range error but never resets it; isfinite turns away "inf" and
    // "nan", which strtod accepts.
    return end == part.c_str() + part.size() && errno == 0 && std::isfinite(out);
}

// The grid's offsets by character: rows are the non-empty lines once blanks and tabs are
// removed, columns the characters' places in them.
std::array<Offsets, 256> ReadGrid(const std::string& pattern) {
    // For the lines "AB", an empty one and " C", A is at (0, 0), B at (0, 1) and C at (1, 0). The
    // blank leaves no gap, so an unused place has to be held by a character that no wave names.
    std::array<Offsets, 256> keys;
    int32_t row = 0;
    int32_t column = 0;
    for (const char ch : pattern) {
        if (ch == '\r' || ch == '\n') {
            if (column > 0)
                ++row;
            column = 0;
        } else if (ch != ' ' && ch != '\t') {
            // Without the cast, a character with a negative char value would index outside the
            // table.
            keys[static_cast<unsigned char>(ch)].emplace_back(row, column++);
        }
    }
    return keys;
}

std::shared_ptr<const kestrel::EasingConstant> Constant(double value) {
    return kestrel::EasingConstant::Make(value);
}

// A chip moves with the blast unless a cover other than a plain bound cover holds it.
bool IsAffectedByBlast(const EngineCell& cell) {
    for (const Cover* cover = cell.covers.top; cover; cover = cover->next) {
        const auto* bound = dynamic_cast<const CoverBound*>(cover);
        if (!bound || bound->type != CoverBound::TYPE_BOUND)
            return false;
    }
    return true;
}

kestrel::InterpProp* Layer(kestrel::NumberProperty& property, const BlastPatternCell::Value& value,
                           const std::shared_ptr<const BlastSpline>& spline) {
    return kestrel::InterpProp::Make(&property, kestrel::NumberLayer::OP_ADD, value, spline);
}

}  // namespace

void BlastPattern::parseData(const IConfigContext& constants, const kestrel::Record& data) {
    const double sharpness = ObjectUtil::GetNumber(data, "sharpness", DefaultSharpness);
    // The spline divides by s and by 1 - s.
    if (!(sharpness > 0 && sharpness < 1))
        BadBlast(data, "sharpness $(value) must lie between 0 and 1", sharpness);
    const double baseDelay = ObjectUtil::GetNumber(data, "delay", 0);
    const std::array<Offsets, 256> grid = ReadGrid(ObjectUtil::RequireString(data, "pattern"));
    spline = std::make_shared<BlastSpline>(sharpness);

    const std::shared_ptr<kestrel::ValueArray> waves =
        data.has("waves") ? ObjectUtil::RequireArray(data, "waves") : nullptr;
    const double cellSize = constants.getLengthScale();
    static const kestrel::ValueArray NoWaves;
    for (const kestrel::Value& entry : waves ? *waves : NoWaves) {
        if (!entry.isRecord())
            BadBlast(data, "a wave is not a table", entry.typeName());
        const kestrel::Record& wave = *entry.asRecord();
        const std::string key = ObjectUtil::RequireString(wave, "key");
        BlastPatternCell cell;
        cell.time = ObjectUtil::GetNumber(wave, "time", 1);
        cell.delay = ObjectUtil::GetNumber(wave, "delay", 0) + baseDelay;
        cell.distance = ObjectUtil::GetNumber(wave, "distance", 0);
        cell.jump = ObjectUtil::GetNumber(wave, "jump", 0);
        const bool directed = wave.has("direction");
        double dx = 0;
        double dy = 0;
        if (directed) {
            const std::string direction = ObjectUtil::RequireString(wave, "direction");
            const size_t comma = direction.find(',');
            if (comma == std::string::npos || !ReadNumber(direction.substr(0, comma), dx) ||
                !ReadNumber(direction.substr(comma + 1), dy))
                BadBlast(data, "direction '$(value)' is not two numbers", direction);
        }
        // Skipped only after the checks above, so a malformed direction is an error even in a wave
        // that reaches no cell.
        if (key.size() != 1)
            continue;  // only one character names grid cells
        // A grid place stands for up to four cells with their pushes mirrored alike: (1, 2) also
        // gives (-1, 2), (-1, -2) and (1, -2). The tests for 0 keep a cell on an axis from being
        // added twice. Two waves with the same key both add their cells, so those chips get two
        // pushes.
        for (const auto& [row, column] : grid[static_cast<unsigned char>(key[0])]) {
            const double x = directed ? dx : column;
            const double y = directed ? dy : row;
            addCell(row, column, x, y, cell, cellSize);
            if (row != 0) {
                addCell(-row, column, x, -y, cell, cellSize);
                if (column != 0)
                    addCell(-row, -column, -x, -y, cell, cellSize);
            }
            if (column != 0)
                addCell(row, -column, -x, y, cell, cellSize);
        }
    }
    // Farthest cells come first and the exploding cell last, so apply() works from the outside
    // inwards. Squared lengths order like distances, and 64 bits leave room for the products.
    kestrel::VectorSort::Sort(cells, [](const BlastPatternCell& a, const BlastPatternCell& b) {
        const auto length = [](const BlastPatternCell& c) {
            return int64_t(c.offsetRow) * c.offsetRow + int64_t(c.offsetColumn) * c.offsetColumn;
        };
        const int64_t la = length(a);
        const int64_t lb = length(b);
        return la > lb ? -1 : la < lb ? 1 : 0;
    });
}

void BlastPattern::addCell(int32_t row, int32_t column, double dx, double dy,
                           const BlastPatternCell& wave, double cellSize) {
    BlastPatternCell cell = wave;
    cell.offsetRow = row;
    cell.offsetColumn = column;
    // A cell without a direction (the exploding cell itself, or "0,0") is not pushed.
    const double length = std::sqrt(dx * dx + dy * dy);
    // The direction's own length is divided out: for (3, 4), a distance of 2 and a cell size of
    // 10, the scale is 2 * 10 / 5 = 4 and the push (12, 16), which is 20 long.
    const double scale = length > 0 ? wave.distance * cellSize / length : 0;
    cell.easingX = Constant(dx * scale);
    cell.easingY = Constant(dy * scale);
    // The jump does not depend on the direction, so a cell that is not pushed can still jump.
    cell.easingScale = Constant(wave.jump);
    cells.push_back(std::move(cell));
}

void BlastPattern::apply(GameField& field, const EngineCell& origin, Match3Engine& engine) const {
    const Field& board = engine.field();
    for (const BlastPatternCell& cell : cells) {
        const EngineCell* target =
            board.getActiveCell(origin.row + cell.offsetRow, origin.column + cell.offsetColumn);
        if (!target || !target->currentChip || !IsAffectedByBlast(*target))
            continue;
        ChipObject* object = field.cells().getObjectMapping(*target->currentChip);
        if (!object || !object->viewTransform())
            continue;
        PropTransform2DObject& view = *object->viewTransform();
        kestrel::FXTimescale* push = kestrel::FXTimescale::Make(cell.time);
        push->addInterp(Layer(view.x, cell.easingX, spline));
        push->addInterp(Layer(view.y, cell.easingY, spline));
        if (cell.jump > 0)
            push->addInterp(Layer(view.z, cell.easingScale, spline));
        // The push is one of the object's effects: its destruction interrupts the wait too.
        kestrel::FXRun* front = kestrel::FXRun::Make([object](bool interrupted) {
            if (!interrupted)
                object->bringToFront();
        });
        // The nested pairs play in order: the wait, the step to the front, then the push. The chip
        // thus rises above the others only when its own push begins, not when the blast is
        // applied.
        object->runCustomFX(kestrel::FXSeq::Make(kestrel::FXWait::Make(cell.delay),
                                                 kestrel::FXSeq::Make(front, push)));
    }
}

std::shared_ptr<BlastPattern> BlastPattern::rotate() const {
    auto out = std::make_shared<BlastPattern>();
    out->spline = spline;
    out->cells.reserve(cells.size());
    for (const BlastPatternCell& cell : cells) {
        BlastPatternCell& turned = out->cells.emplace_back(cell);
        // A transposition: (1, 2) becomes (2, 1), and the x and y pushes trade places with it.
        // Distances from the origin stay the same, so the list keeps its farthest-first order.
        std::swap(turned.offsetRow, turned.offsetColumn);
        std::swap(turned.easingX, turned.easingY);
    }
    return out;
}

std::shared_ptr<BlastPattern> BlastPattern::duplicate() const {
    auto out = std::make_shared<BlastPattern>();
    out->spline = spline;
    for (const BlastPatternCell& cell : cells) {
        // The result is symmetric about the line between columns -1 and 0. Columns from 0 up are
        // kept and mirrored to -column - 1, so 0 goes to -1 and 2 to -3; the old negative columns
        // are dropped because the mirrored cells take their places.
        if (cell.offsetColumn < 0)
            continue;
        out->cells.push_back(cell);
        BlastPatternCell& mirror = out->cells.emplace_back(cell);
        mirror.offsetColumn = -cell.offsetColumn - 1;
        // The mirrored cell needs a constant of its own, as the copied pointer is shared with the
        // source cell. The y push keeps its sign.
        mirror.easingX = Constant(-cell.easingX->value);
    }
    return out;
}

}  // namespace match3
