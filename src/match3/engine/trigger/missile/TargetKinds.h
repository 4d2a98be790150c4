#pragma once
// What the target search asks about the kind of a piece. Kinds the engine does not have yet
// answer "not present" here, so that their rows in the evaluation stay in place for the
// pieces that bring them.

#include <cstdint>

#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/alt/AltBonusChip.h"
#include "match3/engine/field/cover/CoverBound.h"

namespace match3 {

class TargetKinds {
public:
    static constexpr int32_t ReceiverNone = -1;
    static constexpr int32_t ReceiverEnergycube = 0;
    static constexpr int32_t ReceiverJam = 1;

    TargetKinds() = delete;

    // The mine, line, omni, tint and bomb chips and the alternate mine report their bonus
    // kind and a plain chip the regular kind, so the kind answers for them without a cast
    // (this runs for every cell of every scan); an alternate bonus without a kind of its own
    // is found by its base.
    static bool isBonusChip(const Chip& chip) {
        if (const ChipKind* kind = chip.getKind())
            return kind != &ChipKind::Regular;
        return dynamic_cast<const AltBonusChip*>(&chip) != nullptr;
    }
    static bool isInfiniteAquarium(const Cover& cover) {
        const auto* bound = dynamic_cast<const CoverBound*>(&cover);
        return bound && bound->type == CoverBound::TYPE_AQUARIUM && bound->infiniteFish;
    }

    // Chests, receivers, gardens, nest pieces and blooplet pieces are not in the engine yet.
    static bool isChest(const Cover&) { return false; }
    static int32_t receiverType(const Cover&) { return ReceiverNone; }
    // The garden group of a garden cover, none for any other cover.
    static const void* gardenGroup(const Cover*) { return nullptr; }
    static bool isTimeSensitiveCover(const Cover&, int32_t) { return false; }

    // Diamonds, birds, food, water fish, eggs and snails are not in the engine yet.
    static bool isDiamond(const Chip&) { return false; }
    static bool isTimeSensitiveChip(const Chip&, int32_t) { return false; }
    static bool isFood(const Chip&) { return false; }
    static bool isWaterFish(const Chip&) { return false; }
    static bool isContainer(const Chip&) { return false; }

    // Liquids are not in the engine yet, so no liquid level can rise.
    static bool liquidCanRise(const Field&) { return false; }
};

}  // namespace match3
