#pragma once
// The fixed set of bonus combinations: which two chip kinds combine, how the two chips come
// together on the board and which of them is consumed. Combos are class-wide constants told
// apart by identity; List holds all of them in the order the combo table registers them.

#include <array>
#include <cstdint>
#include <string_view>

namespace match3 {

class ChipKind;

class Combo {
public:
    // How the chips come together.
    static constexpr int32_t TYPE_SWAP = 0;
    static constexpr int32_t TYPE_FUSE_BETWEEN = 1;
    static constexpr int32_t TYPE_FUSE_TARGET = 2;
    // Which chip is consumed, stated for the canonical direction (the kind1 chip moved onto
    // the kind2 chip).
    static constexpr int32_t CONSUME_MOVING = 0;
    static constexpr int32_t CONSUME_STAYING = 1;

    static const Combo MineMine;
    static const Combo LineMine;
    static const Combo LineLine;
    static const Combo BombMine;
    static const Combo BombLine;
    static const Combo BombBomb;
    static const Combo OmniRegular;
    static const Combo OmniMine;
    static const Combo OmniLine;
    static const Combo OmniBomb;
    static const Combo OmniOmni;
    static const Combo TintRegular;
    static const Combo TintMine;
    static const Combo TintLine;
    static const Combo TintBomb;
    static const Combo TintOmni;
    static const Combo TintTint;
    static const Combo AltMineMine;
    static const Combo AltLineMine;
    static const Combo AltBombMine;
    static const Combo AltBombBomb;
    static const Combo AltLineLine;
    static const Combo AltBombLine;
    static const Combo AltOmniMine;
    static const Combo AltOmniLine;
    static const Combo AltOmniBomb;
    static const Combo AltOmniOmni;

    static constexpr size_t Count = 27;
    static const std::array<const Combo*, Count> List;

    // The combo with that id (its constant's name), or none.
    static const Combo* Find(std::string_view id);

    Combo(const Combo&) = delete;
    Combo& operator=(const Combo&) = delete;
    constexpr Combo(std::string_view id, const ChipKind& kind1, const ChipKind& kind2,
                    int32_t comboType, int32_t consumeStrategy)
        : id(id),
          kind1(&kind1),
          kind2(&kind2),
          comboType(comboType),
          consumeStrategy(consumeStrategy) {}

    // The kind of lower (higher) order; kind2 for both when the orders are equal.
    const ChipKind* kindLower() const;
    const ChipKind* kindHigher() const;

    const std::string_view id;
    const ChipKind* const kind1;
    const ChipKind* const kind2;
    const int32_t comboType;
    const int32_t consumeStrategy;
};

}  // namespace match3
