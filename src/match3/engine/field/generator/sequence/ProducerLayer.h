#pragma once
// The place of a cell that a piece of generated content occupies: the chip, one of the cover
// kinds, one of the tile kinds or the subchip. Every producer tag aims at one layer, and one
// step of a generator sequence gathers its tags into one group per layer. Compared by
// identity; never saved (the name is for messages only).

#include <string_view>

namespace match3::sequence {

class ProducerLayer {
public:
    static const ProducerLayer None;
    static const ProducerLayer Chip;
    static const ProducerLayer Honey;
    static const ProducerLayer Bound;
    static const ProducerLayer Chocolate;
    static const ProducerLayer Stone;
    static const ProducerLayer Ice;
    static const ProducerLayer Golden;
    static const ProducerLayer Energycube;
    static const ProducerLayer Jam;
    static const ProducerLayer Frozen;
    static const ProducerLayer FizzPurple;
    static const ProducerLayer FizzBlue;
    static const ProducerLayer CatsBusket;
    static const ProducerLayer Statue;
    static const ProducerLayer Gum;
    static const ProducerLayer Aquarium;
    static const ProducerLayer JamReciever;
    static const ProducerLayer EnergyCubeReciever;
    static const ProducerLayer Butterfly;
    static const ProducerLayer Chest;

    std::string_view name() const { return name_; }

    ProducerLayer(const ProducerLayer&) = delete;
    ProducerLayer& operator=(const ProducerLayer&) = delete;

private:
    explicit constexpr ProducerLayer(std::string_view name) : name_(name) {}
    std::string_view name_;
};

}  // namespace match3::sequence
