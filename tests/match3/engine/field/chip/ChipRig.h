#pragma once
// An engine over its real field with the game's constants and a transcript listener, for the
// chip tests. Cells are made by hand; actions run at chosen ticks as events of the NORMAL
// layer, so at one tick they see the falls done and the chip timers still to come.

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/LevelInstance.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

namespace match3::testing {

struct ChipRig {
    RecordingListener listener;
    Match3Engine engine;
    LevelInstance instance;
    Field& field = engine.field();
    const EngineConstants& constants;

    // An empty level with seed 7; the cells of rows 0 .. rows - 1, columns 0 .. columns - 1
    // are made and all of them are active.
    explicit ChipRig(int32_t rows = 1, int32_t columns = 3,
                     const EngineConstants& constants = gameConstants())
        : constants(constants) {
        engine.setListener(&listener);
        // Small boards often have no move left; they end their turn without a reshuffle.
        engine.field().reshuffler().setMoveEvaluation({}, {});
        engine.setConstants(&constants);
        instance.level = match3::testing::makeBareLevel();
        instance.level->info.limit = 3;
        instance.seed = 7;
        engine.initializeFromLevel(instance, EnginePresetRegistry::Default(), nullptr);
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c)
                field.makeCell(r, c);
        }
        field.setActiveFrame(0, 0, rows - 1, columns - 1);
        listener.clear();
    }
    EngineCell* cell(int32_t row, int32_t column) { return field.getAnyCell(row, column); }
    int32_t now() const { return engine.timestamp(); }
    // Runs the action at the tick.
    void at(int32_t tick, std::function<void()> action) {
        engine.queueEvent(
            tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                                  [action = std::move(action)](Match3Engine&) { action(); }));
    }
    // Runs every event before the tick.
    void runUntil(int32_t tick) { engine.simulate(tick); }
    // Runs the turn to its end.
    void finish() {
        while (engine.simulate(engine.timestamp() + 100000) != Match3Engine::SimulationCompleted) {
        }
    }
    // The transcript without the tick and turn-end reports.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const std::string& l : listener.lines()) {
            if (l.find("onTimestamp") == std::string::npos &&
                l.find("onTurnEnds") == std::string::npos)
                out.push_back(l);
        }
        return out;
    }
    bool heard(const std::string& line) const {
        for (const std::string& l : listener.lines()) {
            if (l.find(line) != std::string::npos)
                return true;
        }
        return false;
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : listener.lines())
            n += l.find(part) != std::string::npos;
        return n;
    }
};

}  // namespace match3::testing
