#pragma once
// The vocabulary of the generator sequence language: one tag per property of one piece (a
// colour, a chip kind, a line direction, a level, a cover, tile or subchip kind, or no content
// at all). Tags are constants compared by identity, created once in a fixed order; saved
// sequences store a tag by its id, and the parser looks tags up by id or short form.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace match3::sequence {

class ProducerLayer;

class ProducerTag {
public:
    static constexpr int32_t PriorityLow = 0;
    static constexpr int32_t PriorityHigh = 1;
    // The tags that do not count as content ("normal", "chip", "none").
    static constexpr int32_t FLAG_CONTENT_IGNORE = 1;

    // What the producer reads a tag as (bits of `kind`): one of the six plain colours, a chip
    // kind it makes, a chip kind whose level tag means something, a cover, tile or subchip
    // kind ("gum" is both a cover and a tile), a level tag. Modifiers ("super", directions,
    // "fish", "bee") and the tags without content have none.
    static constexpr int32_t KIND_COLOR = 1;
    static constexpr int32_t KIND_CHIP = 2;
    static constexpr int32_t KIND_LEVELLED = 4;
    static constexpr int32_t KIND_COVER = 8;
    static constexpr int32_t KIND_TILE = 16;
    static constexpr int32_t KIND_SUBCHIP = 32;
    static constexpr int32_t KIND_LEVEL = 64;

    static const ProducerTag ColorPurple;
    static const ProducerTag ColorBlue;
    static const ProducerTag ColorGreen;
    static const ProducerTag ColorOrange;
    static const ProducerTag ColorRed;
    static const ProducerTag ColorYellow;
    static const ProducerTag ColorSuper;
    static const ProducerTag DirHor;
    static const ProducerTag DirVer;
    static const ProducerTag Normal;
    static const ProducerTag Mine;
    static const ProducerTag Line;
    static const ProducerTag Bomb;
    static const ProducerTag Omni;
    static const ProducerTag Tint;
    static const ProducerTag AltMine;
    static const ProducerTag AltLine;
    static const ProducerTag AltBomb;
    static const ProducerTag AltOmni;
    static const ProducerTag AltTint;
    static const ProducerTag Diamond;
    static const ProducerTag Food;
    static const ProducerTag Wafer;
    static const ProducerTag Bird;
    static const ProducerTag Fish;
    static const ProducerTag Bee;
    static const ProducerTag Frog;
    static const ProducerTag Snail;
    static const ProducerTag Egg;
    static const ProducerTag Chip;
    static const ProducerTag Clam;
    static const ProducerTag WaterFish;
    static const ProducerTag GrassBall;
    static const ProducerTag GrassBallDouble;
    static const ProducerTag GrassBallPink;
    static const ProducerTag Coin;
    static const ProducerTag Cookie;
    static const ProducerTag MagicChip;
    static const ProducerTag Bound;
    static const ProducerTag Stone;
    static const ProducerTag Statue;
    static const ProducerTag Honey;
    static const ProducerTag Chocolate;
    static const ProducerTag Hotlava;
    static const ProducerTag Frozen;
    static const ProducerTag FizzPurple;
    static const ProducerTag FizzBlue;
    static const ProducerTag ButterflyRed;
    static const ProducerTag ButterflyPurple;
    static const ProducerTag ColoredStone;
    static const ProducerTag Grass;
    static const ProducerTag Golden;
    static const ProducerTag Ice;
    static const ProducerTag Jam;
    static const ProducerTag Energycube;
    static const ProducerTag CatsBusket;
    static const ProducerTag Aquarium;
    static const ProducerTag Bank;
    static const ProducerTag Chest;
    static const ProducerTag JamReciever;
    static const ProducerTag EnergyCubeReciever;
    static const ProducerTag Gum;
    static const ProducerTag Layer1;
    static const ProducerTag Layer2;
    static const ProducerTag Layer3;
    static const ProducerTag Layer4;
    static const ProducerTag Layer5;
    static const ProducerTag None;
    static const ProducerTag NonstandardPlaceholder;

    // Every tag in creation order.
    static const std::vector<const ProducerTag*>& All();
    // The tag whose id or short form is the text, or none (the dictionary of all tags).
    static const ProducerTag* Find(std::string_view text);

    std::string_view id;
    std::optional<std::string_view> shortForm;
    // None only for the level tags "v1" to "v5".
    const ProducerLayer* layer;
    // A colour tag: its position in Color::ALL; a level tag: its level; otherwise 0.
    int32_t data1;
    int32_t layerPriority;
    int32_t flags;
    int32_t kind;

    bool is(int32_t kindBits) const { return (kind & kindBits) != 0; }

    ProducerTag(const ProducerTag&) = delete;
    ProducerTag& operator=(const ProducerTag&) = delete;

private:
    ProducerTag(std::string_view id, std::optional<std::string_view> shortForm,
                const ProducerLayer* layer, int32_t data1, int32_t layerPriority, int32_t flags,
                int32_t kind);
    static std::vector<const ProducerTag*>& list();
};

}  // namespace match3::sequence
