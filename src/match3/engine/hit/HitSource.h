#pragma once
// A pooled hit descriptor: what caused a hit (the source id), which colours it carries, its
// blast tag, its flags and its origin cell. Producers make it, hand it to a hit queue with
// the targets and dispose it after the queue applied; pieces read it in their handlers.

#include <cstdint>

namespace match3 {

class ChipDestroyReason;
class EngineCell;

class HitSource {
public:
    static constexpr int32_t ID_MATCH = 0;
    static constexpr int32_t ID_BOMB = 1;
    static constexpr int32_t ID_LINE_ARROW = 2;
    static constexpr int32_t ID_SUPERCHARGE_TINT_HIT = 4;
    static constexpr int32_t ID_MULTICOLOR_SELF_EXPLODE = 5;
    static constexpr int32_t ID_SUPERCHARGE_OMNI_HIT = 6;
    static constexpr int32_t ID_GOOD_GUY_SPLASH = 7;
    static constexpr int32_t ID_SUPERCHARGE_SPLASH = 8;
    static constexpr int32_t ID_SWAP_MATCH = 9;
    static constexpr int32_t ID_MISSILE = 10;
    static constexpr int32_t ID_NUKE = 11;
    static constexpr int32_t ID_FOSSIL = 12;
    static constexpr int32_t ID_BOOSTER_HAMMER = 13;
    static constexpr int32_t ID_BOOSTER_CROSS = 14;
    static constexpr int32_t ID_SUPERCHIP_BOMB = 15;
    static constexpr int32_t ID_SNAKE_ARROW = 16;
    static constexpr int32_t ID_FIZZ = 17;
    static constexpr int32_t ID_VALE_SPLASH = 18;
    static constexpr int32_t ID_COMBO = 19;
    static constexpr int32_t ID_BUTTERFLY_WAKEUP = 20;
    static constexpr int32_t ID_DEBUG = 21;
    static constexpr int32_t ID_DRILL = 22;
    static constexpr int32_t ID_MAGNET_BUMP = 23;
    static constexpr int32_t ID_ALT_LINE_ARROW = 23;
    static constexpr int32_t ID_ALT_BOMB = 24;
    static constexpr int32_t ID_ALT_MINE = 25;
    static constexpr int32_t ID_NEIGHBOR = 26;
    static constexpr int32_t ID_BOOSTER_MALLET = 27;
    static constexpr int32_t ID_BOOSTER_FROG_LINE = 28;
    static constexpr int32_t ID_BOOSTER_WAND = 29;

    static constexpr int32_t FLAGS_NONE = 0;
    static constexpr int32_t FLAG_JAM = 1;
    static constexpr int32_t FLAG_ENERGYCUBE = 2;
    static constexpr int32_t FLAG_SEPARATE_MULTIHIT = 4;
    static constexpr int32_t FLAG_DESTROY = 8;
    static constexpr int32_t FLAG_BYPASS_PROTECTION = 16;
    static constexpr int32_t FLAG_DISTRIBUTED = 32;
    static constexpr int32_t FLAG_BOOMBERRY = 64;
    static constexpr int32_t FLAG_PREDICT = 128;
    static constexpr int32_t FLAG_DRILL_PENETRATING = 256;
    static constexpr int32_t FLAG_BYPASS_TAG = 512;
    static constexpr int32_t FLAG_NUCLEAR = 1024;
    static constexpr int32_t FLAG_DRILL_SECOND = 2048;

    static HitSource* Make(int32_t sourceId, int32_t colorMask, int32_t tag, int32_t flags,
                           EngineCell* origin);
    // A separate descriptor with the same fields; the caller disposes it.
    HitSource* copy() const { return Make(sourceId, colorMask, tag, flags, origin); }
    void dispose();

    bool jam() const { return (flags & FLAG_JAM) != 0; }
    bool energycube() const { return (flags & FLAG_ENERGYCUBE) != 0; }
    bool isDestroy() const { return (flags & FLAG_DESTROY) != 0; }
    bool isIgnoreProtection() const {
        return (flags & (FLAG_DESTROY | FLAG_BYPASS_PROTECTION)) != 0;
    }
    // The reason a chip destroyed by this hit reports.
    const ChipDestroyReason* getDestroyReason() const;

    int32_t sourceId = 0;
    int32_t colorMask = 0;
    int32_t tag = 0;
    int32_t flags = 0;
    EngineCell* origin = nullptr;
};

}  // namespace match3
