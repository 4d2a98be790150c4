#pragma once
// One layer of a cell evaluation: what a cover, the chip or a tile holds, what it stands in
// the way of, the hits it takes before it is gone, and whether a hit reaches the layers
// below it too. Pooled; the layers of one cell form a list from the top.

#include <cstdint>

namespace match3 {

class EvaluationStack {
public:
    static constexpr int32_t ContentCover = 1;
    static constexpr int32_t ContentGoal = 2;
    static constexpr int32_t ContentChipBonus = 16;
    static constexpr int32_t ContentChipBadGuy = 32;
    static constexpr int32_t ContentChip = 64;
    static constexpr int32_t ContentChipFood = 128;
    static constexpr int32_t ContentTile = 512;
    static constexpr int32_t ContentTimeSensitive = 1024;
    static constexpr int32_t ContentDiamond = 4096;
    static constexpr int32_t ContentChipFish = 8192;
    static constexpr int32_t ContentPlate = 16384;
    static constexpr int32_t ContentSecondaryGoal = 32768;
    static constexpr int32_t ContentContainer = 65536;
    static constexpr int32_t ContentJamReceiver = 131072;
    static constexpr int32_t ContentEnergycubeReceiver = 262144;
    static constexpr int32_t ContentUnbreakable = 1073741824;

    static constexpr int32_t BlockWalkPath = 1;
    static constexpr int32_t BlockFossil = 2;
    static constexpr int32_t BlockFall = 4;
    static constexpr int32_t BlockChip = 8;
    static constexpr int32_t BlockJamSpread = 16;
    static constexpr int32_t BlockEnergycubeSpread = 32;
    static constexpr int32_t BlockAll = -1;
    // Every cover layer blocks the six bits.
    static constexpr int32_t BlockCover = 63;

    static EvaluationStack* Make(int32_t levels, int32_t content, int32_t blocks);
    void dispose();

    bool has(int32_t contentBits) const { return (content & contentBits) != 0; }
    bool blocksAny(int32_t blockBits) const { return (blocks & blockBits) != 0; }

    EvaluationStack* next = nullptr;
    int32_t content = 0;
    int32_t blocks = 0;
    int32_t levels = 0;
    bool passesHit = false;
};

}  // namespace match3
