/*
 * Makes a level from rows of cell text, lets a test write liquid into it and runs an engine over
 * it, whose field and liquid manager it hands out. Liquid goes into the level first, start() then
 * gives the level to the engine, and raise() works on the running field from there on.
 */
#pragma once
// An engine over a level of rows with liquid records, for the liquid views' tests: the views
// are given its engine field directly, without a GameField.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LiquidCell.h"

namespace match3::testsupport {

class LiquidRig {
public:
    explicit LiquidRig(const std::vector<const char*>& rows) {
        std::vector<std::string_view> lines(rows.begin(), rows.end());
        init(lines);
    }
    LiquidRig(std::initializer_list<std::string_view> rows) {
        init(std::vector<std::string_view>(rows));
    }

    // Writes to the level and not to the engine, so it comes before start(). It returns the rig so
    // that calls chain, and the place may lie beside the rows, such as (0, 2) next to a row of two
    // cells.
    LiquidRig& liquid(int32_t row, int32_t column, int32_t type, int32_t level) {
        LiquidCell& cell = instance.level->field.liquid.getCell(row, column);
        cell.type = type;
        cell.level = level;
        return *this;
    }
    void start() {
        engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
        // Drops what the listener noted during the set-up.
        listener.clear();
    }
    Field& field() { return engine.field(); }
    LiquidManager& manager() { return field().liquidManager(); }
    // Raises the liquid to the level and waterlogs what goes under, as the engine's rise does.
    void raise(int32_t liquidID, int32_t level) {
        manager().setLiquidLevel(liquidID, level);
        manager().applyLiquids();
    }

    // Declared before the engine, which holds its address, and so destroyed after it.
    RecordingListener listener;
    Match3Engine engine;
    LevelInstance instance;

private:
    void init(const std::vector<std::string_view>& rows) {
        engine.setListener(&listener);
        engine.setConstants(&match3::testing::gameConstants());
        instance.level = Rows(rows);
        instance.seed = 7;
    }
    static std::unique_ptr<Level> Rows(const std::vector<std::string_view>& rows) {
        // A braced list has its length fixed at compile time, so each row count needs its own
        // call. Boards have one to five rows.
        switch (rows.size()) {
            case 1:
                return match3::testing::makeRowsLevel({rows[0]});
            case 2:
                return match3::testing::makeRowsLevel({rows[0], rows[1]});
            case 3:
                return match3::testing::makeRowsLevel({rows[0], rows[1], rows[2]});
            case 4:
                return match3::testing::makeRowsLevel({rows[0], rows[1], rows[2], rows[3]});
            default:
                return match3::testing::makeRowsLevel(
                    {rows[0], rows[1], rows[2], rows[3], rows[4]});
        }
    }
};

}  // namespace match3::testsupport
