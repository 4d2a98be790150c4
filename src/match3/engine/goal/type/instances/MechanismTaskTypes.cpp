/*
 * Builds the sausage, drill, magnet and dog task types as instances of one class, each set up with
 * an event and two cover tests instead of having a subclass of its own.
 */
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/TaskTypeMechanism.h"
#include "match3/level/TaskTypeID.h"

namespace match3 {

namespace {

// True if the cover is of at least one of the listed kinds; a null cover matches none.
template <class... Kinds>
bool IsAny(const Cover* cover) {
    return ((dynamic_cast<const Kinds*>(cover) != nullptr) || ...);
}

// Accepts a null cover too, for goals where the event alone is enough.
bool Anything(const Cover*) {
    return true;
}

}  // namespace

std::vector<std::unique_ptr<TaskType>> MakeMechanismTaskTypes() {
    using E = GoalEventType;
    using ID = TaskTypeID;
    // The caller owns the types and gets them in the order of the calls below.
    std::vector<std::unique_ptr<TaskType>> types;
    const auto add = [&types](std::string_view id, std::string_view family,
                              const GoalEventType& event, TaskTypeCoverClass::CoverTest counted,
                              TaskTypeCoverClass::CoverTest onBoard) {
        types.push_back(std::make_unique<TaskTypeCoverClass>(id, family, event, counted, onBoard));
    };
    add(ID::Sausage, "TaskTypeSausage", E::DogEatsSausage, Anything, IsAny<CoverSausage, CoverDog>);
    add(ID::Drill, "TaskTypeCover", E::DrillActivated, IsAny<CoverDrillCore>,
        IsAny<CoverDrillCore>);
    add(ID::Magnet, "TaskTypeMagnet", E::MagnetMoves, Anything, IsAny<CoverTrack, CoverMagnet>);
    add(ID::MagnetX, "TaskTypeCover", E::CoverDestroyed, IsAny<CoverMagnet>, IsAny<CoverMagnet>);
    // The two tests differ on purpose: a sausage passes onBoard but not counted.
    add(ID::Dog, "TaskTypeSausageDog", E::CoverDestroyed, IsAny<CoverDog>,
        IsAny<CoverSausage, CoverDog>);
    return types;
}

}  // namespace match3
