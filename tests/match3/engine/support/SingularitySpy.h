#pragma once
// A transcript listener that also keeps what the singularity tests compare with the golden
// tables: every capture with the action's time, flags and delay (read when the action is
// added), the tick and flags of every action run, and the arguments of every explosion a chip
// spawns, and the missiles as they are created.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/SingularityActionInstance.h"

namespace match3::testing {

// One row of a golden schedule: the chip by its scanline index (-1 none, -2 the singularity's
// own chip), the time after the schedule starts, the action flags and the action's delay.
struct Scheduled {
    int32_t chip;
    int32_t time;
    int32_t type;
    int32_t delay;
};

class SingularitySpy : public MissileSpy {
public:
    struct Capture {
        Chip* chip;
        int32_t time;
        int32_t type;
        int32_t delay;
    };
    struct Act {
        int32_t tick;
        int32_t type;
    };
    struct Explosion {
        int32_t tick;
        EngineCell* cell;
        int32_t colorMask;
        const ExplosionPattern* pattern;
        int32_t tag;
        int32_t hitFlags;
        int32_t hitSourceId;
    };

    explicit SingularitySpy(Match3Engine& engine) : engine_(engine) { engine.setListener(this); }

    void onSingularityCapturesChip(SingularityTrigger* singularity,
                                   SingularityActionInstance* action, Chip* chip) override {
        captures.push_back({chip, action->time, action->actionType, action->timeDelay});
        RecordingListener::onSingularityCapturesChip(singularity, action, chip);
    }
    void onSignularityActsOnChipBegin(SingularityTrigger* singularity,
                                      SingularityActionInstance* action, Chip* chip) override {
        acts.push_back({engine_.timestamp(), action->actionType});
        RecordingListener::onSignularityActsOnChipBegin(singularity, action, chip);
    }
    void onChipSpawnsExplosion(Chip* chip, EngineCell* cell, BombTrigger* explosion) override {
        explosions.push_back({engine_.timestamp(), explosion->cell, explosion->colorMask,
                              explosion->pattern, explosion->tag, explosion->hitFlags,
                              explosion->hitSourceId});
        RecordingListener::onChipSpawnsExplosion(chip, cell, explosion);
    }

    // The transcript lines that contain one of the parts.
    std::vector<std::string> linesWith(const std::vector<std::string>& parts) const {
        std::vector<std::string> out;
        for (const std::string& line : lines()) {
            for (const std::string& part : parts) {
                if (line.find(part) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
            }
        }
        return out;
    }

    std::vector<Capture> captures;
    std::vector<Act> acts;
    std::vector<Explosion> explosions;

    // How many transcript lines contain the part.
    int count(const std::string& part) const { return static_cast<int>(linesWith({part}).size()); }

    // The captures equal the rows; a row's chip index picks from chips (in scanline order).
    void expectCaptures(const std::vector<Scheduled>& rows, const std::vector<Chip*>& chips,
                        Chip* source) const {
        ASSERT_EQ(captures.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            Chip* chip = rows[i].chip == -1   ? nullptr
                         : rows[i].chip == -2 ? source
                                              : chips.at(static_cast<size_t>(rows[i].chip));
            EXPECT_EQ(captures[i].chip, chip) << "action " << i;
            EXPECT_EQ(captures[i].time, rows[i].time) << "action " << i;
            EXPECT_EQ(captures[i].type, rows[i].type) << "action " << i;
            EXPECT_EQ(captures[i].delay, rows[i].delay) << "action " << i;
        }
    }
    // Every action ran at start + its time, equal times in the order they were added.
    void expectRuns(std::vector<Scheduled> rows, int32_t start) const {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Scheduled& a, const Scheduled& b) { return a.time < b.time; });
        ASSERT_EQ(acts.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(acts[i].tick, start + rows[i].time) << "run " << i;
            EXPECT_EQ(acts[i].type, rows[i].type) << "run " << i;
        }
    }

private:
    Match3Engine& engine_;
};

template <size_t N>
std::vector<Scheduled> rowsOf(const Scheduled (&rows)[N]) {
    return std::vector<Scheduled>(rows, rows + N);
}

}  // namespace match3::testing
