#pragma once
// A real engine and field over a small board of cells (rows 0..rows-1, columns 0..columns-1,
// all active) with the game's engine constants, for the hit and lock tests.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/event/EventNode.h"
#include "match3/engine/event/EventQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

namespace match3::testing {

// Calls visit(row, column, r, c) for every cell of a 3 x 3 board and each of its four
// neighbours (r, c) on the board: the edge and corner cases of a neighbour walk.
template <typename Visit>
void ForEachNeighbourOn3x3(Visit visit) {
    const int32_t sides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            for (const auto& side : sides) {
                const int32_t r = row + side[0];
                const int32_t c = column + side[1];
                if (r >= 0 && r <= 2 && c >= 0 && c <= 2)
                    visit(row, column, r, c);
            }
        }
    }
}

struct HitRig {
    std::vector<std::string> events;
    RecordingFake listener{events};
    Match3Engine engine;
    LevelInstance instance;
    Field& field = engine.field();

    explicit HitRig(int32_t rows = 3, int32_t columns = 3) {
        engine.setListener(&listener);
        // Small boards often have no move left; they end their turn without a reshuffle.
        engine.field().reshuffler().setMoveEvaluation({}, {});
        instance.level = match3::testing::makeBareLevel();
        instance.seed = 7;
        instance.level->info.limit = 3;
        engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
        engine.setConstants(&gameConstants());
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c)
                field.makeCell(r, c);
        }
        field.setActiveFrame(0, 0, rows - 1, columns - 1);
        events.clear();
    }
    // Runs the queued events up to the tick in queue order, as the engine's batch does, without
    // the turn around them (the engine's clock stays where it is). The ticks run, in order.
    std::vector<int32_t> runQueued(int32_t upTo) {
        std::vector<int32_t> ticks;
        EventQueue& queue = engine.queue();
        while (EventNode* node = queue.getMin()) {
            if (node->timestamp > upTo)
                break;
            queue.removeMin();
            Event* event = node->event();
            const int32_t tick = node->timestamp;
            event->addRef();
            node->extractEvent();
            node->dispose();
            event->process(engine, tick);
            event->removeRef();
            ticks.push_back(tick);
        }
        return ticks;
    }
    EngineCell& at(int32_t row, int32_t column) { return *field.getAnyCell(row, column); }
    const EngineConstants& constants() const { return gameConstants(); }
};

}  // namespace match3::testing
