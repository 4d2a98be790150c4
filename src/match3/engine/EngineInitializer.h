#pragma once
// Turns a level instance into the live state of an engine, in one fixed order that every
// replay depends on: counters, the seeds of the generators, the colour set with its visual
// shuffle, the board (cells, contents, portals, generators, plates, fossils, fall-through
// edges), zones, gravity, liquids, padlocks, the start frame and the goals.
//
// Contents go through a LevelContentImport (the level importer unless a test sets another)
// and goals through a GoalSetup (the engine's own goal tasks unless a test sets another).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace match3 {

class Cell;
class CellBorder;
class CellTag;
class Field;
class FieldFrame;
class Generator;
class GeneratorNode;
class GoalSetup;
class Level;
class LevelContentImport;
class LevelInstance;
class Match3Engine;
namespace sequence {
class Generator;
}  // namespace sequence

class EngineInitializer {
public:
    // The frame a level without a "Start" zone starts in, shrunk to the cells that exist.
    static constexpr int32_t StartFrameLast = 8;

    explicit EngineInitializer(Match3Engine& engine);
    ~EngineInitializer();
    EngineInitializer(const EngineInitializer&) = delete;
    EngineInitializer& operator=(const EngineInitializer&) = delete;

    // Raises EngineExternalError, before anything is allocated, "level_too_large" for cells
    // (blocked ones aside) spanning more than the active frame's side limit, and
    // "invalid_liquid_id" for a liquid id out of range; later
    // "active_frame_empty" for an empty start frame, "level_mode_missing" without a mode,
    // "level_mode_not_implemented" ("Level mode '<id>' not implemented") for a mode without a
    // goal and "level_task_negative_count" for a level task whose count is below 0; errors of
    // the importer pass through.
    void initialize(const LevelInstance& instance);

    // nullptr puts back the level importer.
    void setContentImport(LevelContentImport* import);
    // nullptr puts back the engine's own goal tasks.
    void setGoalSetup(GoalSetup* setup) { goals_ = setup ? setup : ownGoals_.get(); }

    // The engine seed of a level seed: the walk over the level's excluded seeds.
    static int32_t RemapSeed(const Level& level, int32_t seed);

    // The node of a level generator: seeded with two draws of the engine generator, flags
    // copied, weights from the generator or the default generator of the engine's level.
    // A chip sequence becomes the node's sequence (a text that does not parse is logged and
    // the node drops weighted chips); a valve text becomes the node's valve when it holds a
    // word. Passes on "invalid_generator_weight".
    void visitGenerator(const Generator& generator);

private:
    void refuseUnbuilt(Level& level);
    void visitCell(int32_t row, int32_t column, Cell& cell);
    void buildStructure(int32_t row, int32_t column, Cell& cell);
    // The tag's place in the level's tag list; 0 for a tag the list lacks.
    size_t tagPlace(const CellTag* tag) const;
    // The level generator's sequence: a language tree when its text is flagged as new, else
    // the older text form.
    void setGeneratorSequence(GeneratorNode& node, const Generator& generator);
    // The valve a level with automatic valves gives a generator without a valve text: the ids
    // of every tag the tree can still deliver, in collection order ("bubble" for "fish" under
    // the bubbles override); none when the tree delivers no tag.
    void setAutomaticValve(GeneratorNode& node, const sequence::Generator& tree, bool finite);
    void setGeneratorWeights(GeneratorNode& node, const Generator& generator);
    void importPlates();
    void buildZones();
    // The start frame: the "Start" zone, else the cells of the first StartFrameLast + 1 rows
    // and columns. When that is the frame the import filled, over the same cells, and no
    // active cell has a cover, the fill is reduced to what it would change.
    void buildStartFrame(const FieldFrame& imported, size_t cells);
    bool isFilledStartFrame(const FieldFrame& imported, size_t cells) const;
    // The active frame's update at the end of the start: filled again unless it is the frame
    // buildStartFrame filled, over the same cells, and no active cell has a cover.
    void updateStartFrame(const FieldFrame& filled, size_t cells);
    void addGoals();
    void checkTaskCounts() const;

    Field& field() const;

    Match3Engine& engine_;
    Level* level_ = nullptr;
    struct LevelCell {
        int32_t row;
        int32_t column;
        Cell* cell;
    };
    std::vector<LevelCell> levelCells_;
    // The position of every level tag in the level's tag list, for the cells' tag order; by
    // tag.
    std::vector<std::pair<const CellTag*, size_t>> tagOrder_;
    std::vector<const CellTag*> cellTags_;
    LevelContentImport* import_;
    std::unique_ptr<GoalSetup> ownGoals_;
    GoalSetup* goals_ = nullptr;
    // false in the structure pass, true in the contents pass.
    bool build_contents = false;
    std::vector<std::pair<int32_t, int32_t>> fallthrough_;
};

}  // namespace match3
