#pragma once
// What the chip and bonus tests check of the missiles a piece launched: each running
// missile written as one line (launch cell, type, colour, order in its salvo, the hit it
// carries without its tag, the from-match flag), the lines sorted so that the order of the
// field's trigger list does not matter. Read them before the launch delay ends, while every
// missile still waits.

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/RecordingListener.h"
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
    std::vector<EngineCell*> hitCells;
    std::vector<int32_t> hitTags;
};

}  // namespace match3::testing
