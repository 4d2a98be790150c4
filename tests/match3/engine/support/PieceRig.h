#pragma once
// An engine over its real field for the cover, tile and plate tests: the game's constants, a
// chosen preset, a transcript listener and a recorder of the goal events raised through the
// field's goal watcher. The cells of a small grid are made by hand and all active; actions
// run at chosen ticks as events of the normal layer.
//
// transcript() merges both records: the listener's lines, with each goal event written as
// "goal <type id> <piece description>" where it was raised among them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/LevelInstance.h"

namespace match3::testing {

// Records each goal event with the number of listener lines written before it.
class GoalRecorder : public IGoalEventSink {
public:
    struct Entry {
        size_t position;
        std::string text;
    };

    explicit GoalRecorder(const RecordingListener& listener) : listener_(listener) {}

    void onCoverGoalEvent(const GoalEventType& type, Cover* cover, const Cover*) override {
        add(type, cover->getDescription());
    }
    void onTileGoalEvent(const GoalEventType& type, Tile* tile) override {
        add(type, tile->getDescription());
    }
    void onSubchipGoalEvent(const GoalEventType& type, Subchip* subchip) override {
        add(type, std::string(subchip->getID()));
    }
    void onPlateGoalEvent(const GoalEventType& type, Plate* plate) override {
        add(type, plate->getDescription());
    }
    void onComboGoalEvent(const GoalEventType& type, ComboInstance& combo) override {
        add(type, std::string(combo.combo->id) + " " + combo.primary->getDescription() + " " +
                      combo.secondary->getDescription());
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.text);
        return out;
    }

    std::vector<Entry> entries;

private:
    void add(const GoalEventType& type, const std::string& description) {
        entries.push_back(
            {listener_.lines().size(), "goal " + std::string(type.id) + " " + description});
    }

    const RecordingListener& listener_;
};

// The listener's lines without tick and turn-end reports, with the goal events merged in.
inline std::vector<std::string> mergedTranscript(const RecordingListener& listener,
                                                 const GoalRecorder& goals) {
    std::vector<std::string> out;
    const std::vector<std::string>& lines = listener.lines();
    size_t next = 0;
    for (size_t i = 0; i <= lines.size(); ++i) {
        while (next < goals.entries.size() && goals.entries[next].position == i)
            out.push_back(goals.entries[next++].text);
        if (i == lines.size())
            break;
        if (lines[i].find("onTimestamp") == std::string::npos &&
            lines[i].find("onTurnEnds") == std::string::npos)
            out.push_back(lines[i]);
    }
    return out;
}

struct PieceRig {
    RecordingListener listener;
    GoalRecorder goals{listener};
    Match3Engine engine;
    LevelInstance instance;
    Field& field = engine.field();
    const EngineConstants& constants = gameConstants();

    explicit PieceRig(int32_t rows = 1, int32_t columns = 3,
                      const Match3EnginePreset& preset = EnginePresetRegistry::Ambermoor) {
        engine.setListener(&listener);
        // Small boards often have no move left; they end their turn without a reshuffle.
        engine.field().reshuffler().setMoveEvaluation({}, {});
        engine.setConstants(&constants);
        instance.level = makeBareLevel();
        instance.level->info.limit = 3;
        instance.seed = 7;
        engine.initializeFromLevel(instance, preset, nullptr);
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c)
                field.makeCell(r, c);
        }
        field.setActiveFrame(0, 0, rows - 1, columns - 1);
        field.goalWatcher().sink = &goals;
        clear();
    }
    ~PieceRig() { field.goalWatcher().sink = nullptr; }

    EngineCell& cell(int32_t row, int32_t column) { return *field.getAnyCell(row, column); }
    int32_t now() const { return engine.timestamp(); }

    // One hit of the source on the cell alone; whether a piece consumed it.
    bool hit(int32_t row, int32_t column, int32_t source = HitSource::ID_MATCH, int32_t tag = 0,
             int32_t flags = 0) {
        HitSource* h = HitSource::Make(source, 0, tag, flags, &cell(row, column));
        const bool consumed = field.doSingleCellHit(&cell(row, column), h);
        h->dispose();
        return consumed;
    }
    // A hit aimed at the border.
    void hitBorder(EngineBorder* border, int32_t source = HitSource::ID_LINE_ARROW,
                   int32_t tag = 0) {
        HitSource* h = HitSource::Make(source, 0, tag, 0, nullptr);
        field.doBorderHit(border, h);
        h->dispose();
    }

    // Runs the action at the tick.
    void at(int32_t tick, std::function<void()> action) {
        engine.queueEvent(
            tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                                  [action = std::move(action)](Match3Engine&) { action(); }));
    }
    // Runs every event before the tick.
    void runUntil(int32_t tick) { engine.simulate(tick); }

    void clear() {
        listener.clear();
        goals.entries.clear();
    }
    // The listener's lines without tick and turn-end reports, with the goal events merged in.
    std::vector<std::string> transcript() const { return mergedTranscript(listener, goals); }

    // Four pieces made by `make(piece index)` in the 2 x 2 block whose top-left cell is
    // (row, column), the index running down each column first; answers piece 0.
    template <class Kind, class Make>
    Kind* block(int32_t row, int32_t column, Make make) {
        Kind* main = nullptr;
        for (int32_t piece = 0; piece < 4; ++piece) {
            Kind* cover = make(piece);
            cell(row + piece % 2, column + piece / 2).putCover(field, cover);
            if (piece == 0)
                main = cover;
        }
        return main;
    }
};

}  // namespace match3::testing
