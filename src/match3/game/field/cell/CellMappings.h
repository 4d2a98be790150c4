#pragma once
// The field objects the presenter makes for a loaded engine cell: its anchor, a fall-away
// cell's arrow and the valves of the generators feeding the cell, kept by position (anchors)
// and by edge (valves) while the cell is loaded. Unloading releases them: each drops its
// engine reference and allows its removal, so the field's next object pass removes it.
//
// A position loaded again without an unload in between (the camera forgets its loaded frame
// when it is reset) has its earlier objects released first, so it never holds two anchors.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace match3 {

class CellEdge;
class CellObject;
class EngineCell;
class FieldObject;
class GameField;
class GeneratorObject;

class CellMappings {
public:
    explicit CellMappings(GameField& field) : field_(field) {}
    CellMappings(const CellMappings&) = delete;
    CellMappings& operator=(const CellMappings&) = delete;

    // The anchor, mapped and added; for a fall-away cell the arrow sprite (field resource
    // fallAwayArrow, layer FallAwayArrows) on the cell, held by the anchor; for every straight
    // ingoing edge that is not derived and whose generator is a node with a valve, a valve
    // unless the edge has one. Needs the field's engine.
    void load(EngineCell& cell);
    // Releases and forgets what load made at the position.
    void unload(int32_t row, int32_t column);
    // Takes back what load made at the position: removed from the field at once, for a load
    // that failed further on.
    void discard(int32_t row, int32_t column);
    // Forgets every object without releasing it, for a field that has just removed them all.
    void reset() {
        cells_.clear();
        valves_.clear();
    }

    CellObject* anchorAt(int32_t row, int32_t column) const;
    GeneratorObject* valveOn(const CellEdge& edge) const;
    size_t anchorCount() const { return cells_.size(); }
    size_t valveCount() const { return valves_.size(); }

private:
    struct Loaded {
        CellObject* anchor = nullptr;
        std::vector<GeneratorObject*> valves;
    };
    using Position = std::pair<int32_t, int32_t>;

    static void release(FieldObject& object);

    GameField& field_;
    std::map<Position, Loaded> cells_;
    std::map<const CellEdge*, GeneratorObject*> valves_;
};

}  // namespace match3
