#pragma once
// A pooled hit descriptor: where a hit comes from, which colours it carries, its blast tag,
// its flags and its origin cell.

#include <cstdint>

namespace match3 {

class EngineCell;

class HitSource {
public:
    static constexpr int32_t ID_MATCH = 0;
    static constexpr int32_t ID_BOMB = 1;
    static constexpr int32_t ID_LINE_ARROW = 2;
    static constexpr int32_t ID_NUKE = 11;
    static constexpr int32_t ID_VALE_SPLASH = 18;
    static constexpr int32_t ID_DEBUG = 21;

    static constexpr int32_t FLAG_JAM = 1;
    static constexpr int32_t FLAG_ENERGYCUBE = 2;
    static constexpr int32_t FLAG_SEPARATE_MULTIHIT = 4;
    static constexpr int32_t FLAG_DESTROY = 8;
    static constexpr int32_t FLAG_BYPASS_PROTECTION = 16;

    static HitSource* Make(int32_t sourceId, int32_t colorMask, int32_t tag, int32_t flags,
                           EngineCell* origin);
    HitSource* copy() const { return Make(sourceId, colorMask, tag, flags, origin); }
    void dispose();

    bool isDestroy() const { return (flags & FLAG_DESTROY) != 0; }
    bool isIgnoreProtection() const {
        return (flags & (FLAG_DESTROY | FLAG_BYPASS_PROTECTION)) != 0;
    }

    int32_t sourceId = 0;
    int32_t colorMask = 0;
    int32_t tag = 0;
    int32_t flags = 0;
    EngineCell* origin = nullptr;
};

}  // namespace match3
