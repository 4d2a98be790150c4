#pragma once
// What the chip and bonus tests check of the missiles a piece launched: each running
// missile written as one line (launch cell, type, colour, order in its salvo, the hit it
// carries without its tag, the from-match flag), the lines sorted so that the order of the
// field's trigger list does not matter. Read them before the launch delay ends, while every
// missile still waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/level/Side.h"

namespace match3::testing {

inline std::string describeMissile(const MissileTrigger& m) {
    const auto cellText = [](const EngineCell* c) {
        return c ? std::to_string(c->row) + "," + std::to_string(c->column) : std::string("-");
    };
    const HitSource& hit = *m.hitSource;
    return "cell " + cellText(m.sourceCell) + " type " + std::to_string(m.type) + " colour " +
           (m.color ? std::to_string(m.color->index) : std::string("-")) + " order " +
           std::to_string(m.launchID) + "/" + std::to_string(m.launchedTotal) + " hit " +
           std::to_string(hit.sourceId) + "/" + std::to_string(hit.colorMask) + "/" +
           std::to_string(hit.flags) + " origin " + cellText(hit.origin) +
           (m.fromMatch ? " from match" : "") +
           (m.comboDirection ? " towards " + std::string(m.comboDirection->id) : "") +
           (m.comboReverse ? " reversed" : "");
}

inline std::vector<const MissileTrigger*> runningMissiles(const Field& field) {
    std::vector<const MissileTrigger*> out;
    for (const Trigger* t : field.runningTriggers()) {
        if (const auto* m = dynamic_cast<const MissileTrigger*>(t))
            out.push_back(m);
    }
    return out;
}

inline std::vector<std::string> missileLines(const Field& field) {
    std::vector<std::string> out;
    for (const MissileTrigger* m : runningMissiles(field))
        out.push_back(describeMissile(*m));
    std::sort(out.begin(), out.end());
    return out;
}

// The transcript, with every missile written down as it is created, in creation order, and
// the tag of its hit; the arrival tick of every target set; the cell and tag of every hit.
struct MissileSpy : RecordingListener {
    void onMissileCreated(MissileTrigger* missile, int32_t order, int32_t total) override {
        RecordingListener::onMissileCreated(missile, order, total);
        created.push_back(describeMissile(*missile));
        tags.push_back(missile->hitSource->tag);
    }
    void onMissileLaunched(MissileTrigger* missile) override {
        RecordingListener::onMissileLaunched(missile);
        arrivals.push_back(missile->field()->engine().timestamp() + missile->flyTime);
        aims.push_back(missile->target);
    }
    void onMissileHitBegin(MissileTrigger* missile, EngineCell* target) override {
        RecordingListener::onMissileHitBegin(missile, target);
        hitCells.push_back(target);
        hitTags.push_back(missile->hitSource->tag);
    }
    // The latest arrival planned so far, 0 before any.
    int32_t lastArrival() const {
        return arrivals.empty() ? 0 : *std::max_element(arrivals.begin(), arrivals.end());
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines())
            n += l.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> created;
    std::vector<int32_t> tags;
    std::vector<int32_t> arrivals;
    // The cell aimed at by every target set.
    std::vector<const EngineCell*> aims;
    std::vector<EngineCell*> hitCells;
    std::vector<int32_t> hitTags;
};

// The missiles' reports with their ticks, in transcript order: "<tick> launched #<n>" for
// every target set and "<tick> hit #<n> <row>,<column>" for every arrival.
inline std::vector<std::string> missileFlights(const MissileSpy& spy) {
    std::vector<std::string> out;
    std::string tick;
    size_t hit = 0;
    const std::string launched = "102 onMissileLaunched(MissileTrigger#";
    const std::string hitBegin = "99 onMissileHitBegin(MissileTrigger#";
    for (const std::string& l : spy.lines()) {
        if (l.rfind("4 onTimestamp(", 0) == 0) {
            tick = l.substr(14, l.size() - 15);
        } else if (l.rfind(launched, 0) == 0) {
            out.push_back(tick + " launched #" +
                          l.substr(launched.size(), l.size() - launched.size() - 1));
        } else if (l.rfind(hitBegin, 0) == 0) {
            const EngineCell* c = spy.hitCells.at(hit++);
            out.push_back(tick + " hit #" +
                          l.substr(hitBegin.size(), l.find(',') - hitBegin.size()) + " " +
                          std::to_string(c->row) + "," + std::to_string(c->column));
        }
    }
    return out;
}

// The first flight between two cells with the configuration's times.
inline int32_t firstFlight(const EngineConstants& c, const EngineCell& from, const EngineCell& to) {
    return MissileLauncher::FlightTime(static_cast<int64_t>(to.row) - from.row,
                                       static_cast<int64_t>(to.column) - from.column,
                                       c.MissileFlyTime, c.MissileExtraFlyTime);
}

// One missile of a launch: the cell it left from and its order in its salvo.
struct Launched {
    const EngineCell* from;
    int32_t order;
};

// Checks missiles launched at the tick (transcript numbers 1, 2, ... in the list's order):
// each chooses once, at its launch delay, flies the first flight from its launch cell to the
// cell it aimed at and hits at that arrival (where its target chip has gone meanwhile); no
// other missile hits.
inline void expectLaunchTimeline(const MissileSpy& spy, const EngineConstants& c, int32_t launch,
                                 const std::vector<Launched>& missiles) {
    struct Choice {
        int32_t tick;
        const EngineCell* aimed;
        int32_t arrival;
    };
    std::map<int32_t, std::vector<Choice>> chose;
    std::map<int32_t, int32_t> hits;
    int32_t tick = 0;
    size_t launchIndex = 0;
    const std::string launched = "102 onMissileLaunched(MissileTrigger#";
    const std::string hitBegin = "99 onMissileHitBegin(MissileTrigger#";
    for (const std::string& l : spy.lines()) {
        if (l.rfind("4 onTimestamp(", 0) == 0) {
            tick = std::stoi(l.substr(14));
        } else if (l.rfind(launched, 0) == 0) {
            chose[std::stoi(l.substr(launched.size()))].push_back(
                {tick, spy.aims.at(launchIndex), spy.arrivals.at(launchIndex)});
            ++launchIndex;
        } else if (l.rfind(hitBegin, 0) == 0) {
            hits[std::stoi(l.substr(hitBegin.size()))] = tick;
        }
    }
    for (size_t k = 0; k < missiles.size(); ++k) {
        const int32_t n = static_cast<int32_t>(k) + 1;
        SCOPED_TRACE("missile #" + std::to_string(n));
        const int32_t at = launch + c.MissileDelay + missiles[k].order * c.MissileExtraDelay;
        ASSERT_EQ(chose[n].size(), 1u) << "one choice, no retarget";
        const Choice& choice = chose[n][0];
        EXPECT_EQ(choice.tick, at);
        EXPECT_EQ(choice.arrival, at + firstFlight(c, *missiles[k].from, *choice.aimed));
        EXPECT_EQ(hits[n], choice.arrival);
    }
    EXPECT_EQ(hits.size(), missiles.size()) << "no other missile hit";
}

// The same for one salvo of count missiles from the cell.
inline void expectSalvoTimeline(const MissileSpy& spy, const EngineConstants& c, int32_t launch,
                                const EngineCell& from, int32_t count) {
    std::vector<Launched> missiles;
    for (int32_t k = 0; k < count; ++k)
        missiles.push_back({&from, k});
    expectLaunchTimeline(spy, c, launch, missiles);
}

}  // namespace match3::testing
