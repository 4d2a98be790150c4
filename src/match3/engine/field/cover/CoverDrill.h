#pragma once
// A drill: a two-cell cover of a core and a bit, lying in the neighbouring cell on the core's
// side, both on the drill layer, blocking their cells and taking no hits. The core counts the
// destroyed chips of its colour through its own task while it is registered with the drill
// manager; at count 0 it activates, fires two drill arrows out of the bit along its side,
// hits its own two cells twice and both pieces go. Saved as "drill_core" ("side", "color",
// "count", "priority") and "drill_bit" ("side").

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"
#include "match3/engine/goal/task/ITaskObject.h"

namespace match3 {

class CoverDrillBit;
class CoverDrillCore;
class EngineColor;
class Side;

// The task through which a drill core counts chips; it forwards everything to its core.
class DrillTask final : public ITaskObject {
public:
    explicit DrillTask(CoverDrillCore& owner) : owner_(owner) {}
    DrillTask(const DrillTask&) = delete;
    DrillTask& operator=(const DrillTask&) = delete;

    bool isCompleted() const override;
    TaskType* getTaskType() const override;
    void onScoreGoalEvent(Field& field, GoalEvent& event, int32_t count) override;
    void onTaskTargetGrows(Field&, int32_t) override {}
    int32_t getTargetCount() const override;
    int32_t getCurrentCount() const override { return 0; }

    CoverDrillCore& owner() const { return owner_; }
    // The lower priority first, then the cores' cells in the turn's cell order.
    static int32_t Compare(const DrillTask* a, const DrillTask* b);

private:
    CoverDrillCore& owner_;
};

class CoverDrillCore : public PooledCover<CoverDrillCore> {
public:
    static constexpr const char* ID = "drill_core";
    static constexpr const char* InvalidSide = "invalid_drill_side";
    // Raised for a colour without a colour task (colourless, the spare slot, none).
    static constexpr const char* NoTask = "drill_without_task";

    static const CoverEventID ActivateID;

    // Raises InvalidSide for a side that is not straight and NoTask for a colour whose name no
    // task type has (external: levels and snapshots name them).
    static CoverDrillCore* Make(Field& field, const EngineColor* color, const Side* side,
                                int32_t count, int32_t priority);
    // "side", "color" (engine colour index), "count" and "priority".
    static CoverDrillCore* Read(Field& field, kestrel::IRead& archive);

    CoverDrillCore() : task(*this) {}

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "drill"; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool isBlocker() const override { return true; }
    bool isTransparentForJam() const override { return activated; }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return true; }
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override;
    void onPreMove(Field& field) override;
    void validate(Field& field) override;
    void onBeforeRemovedFromField(Field& field) override;
    void onBecomesActive(Field& field) override { updateRegistration(field); }
    void onBecomesInactive(Field& field) override { updateRegistration(field); }

    // The bit in the cell one step along the side, or none.
    CoverDrillBit* bit(Field& field) const;
    bool shouldBeRegistered(Field& field) const;
    void updateRegistration(Field& field);
    void onScoreGoalEvent(Field& field, GoalEvent& event, int32_t score);
    bool isRegistered() const { return registered; }
    bool isActivated() const { return activated; }

    const Side* side = nullptr;
    const EngineColor* color = nullptr;
    int32_t count = 0;
    int32_t priority = 0;
    TaskType* taskType = nullptr;
    DrillTask task;

private:
    void activate(Field& field);

    bool registered = false;
    bool activated = false;
};

class CoverDrillBit : public PooledCover<CoverDrillBit> {
public:
    static constexpr const char* ID = "drill_bit";

    static CoverDrillBit* Make(Field& field, const Side* side);
    static CoverDrillBit* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "drill_bit"; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool isBlocker() const override { return true; }
    bool isTransparentForJam() const override { return activated; }
    bool is_multipiece() const override { return true; }
    bool isMainPiece() const override { return false; }
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override;
    void validate(Field& field) override;

    // The core in the cell one step against the side, or none.
    CoverDrillCore* core(Field& field) const;

    const Side* side = nullptr;
    bool activated = false;
};

}  // namespace match3
