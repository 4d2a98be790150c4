#pragma once
// The layers of a cell's cover stack, numbered from 1. A cell holds at most one cover per
// layer, so kinds that share a layer exclude each other in one cell.

#include <cstdint>

namespace match3 {

class CoverLayer {
public:
    static constexpr int32_t Padlock = 1;
    static constexpr int32_t Leaf = 2;
    static constexpr int32_t Honey = 3;
    static constexpr int32_t Bounds = 4;
    static constexpr int32_t Gum = 5;
    static constexpr int32_t Butterfly = 6;
    static constexpr int32_t Garden = 7;
    static constexpr int32_t Snake = 8;
    static constexpr int32_t Jewel = 9;
    static constexpr int32_t Ducks = 10;
    static constexpr int32_t Bush = 11;
    static constexpr int32_t Bookshelf = 12;
    static constexpr int32_t Boomberry = 13;
    static constexpr int32_t Blooplet = 14;
    static constexpr int32_t SausageHorizontal = 15;
    static constexpr int32_t SausageVertical = 16;
    static constexpr int32_t SausageDog = 17;
    static constexpr int32_t Chocolate = 18;
    static constexpr int32_t Stone = 19;
    static constexpr int32_t Fizz = 20;
    static constexpr int32_t Magnet = 21;
    static constexpr int32_t Track = 22;
    static constexpr int32_t Frozen = 23;
    static constexpr int32_t Drill = 24;
    static constexpr int32_t Chest = 25;
    static constexpr int32_t CatsBusket = 26;
    static constexpr int32_t Statue = 27;
    static constexpr int32_t Aquarium = 28;
    static constexpr int32_t MagicBox = 29;
    static constexpr int32_t Reciever = 30;
    static constexpr int32_t Nest = 31;
    static constexpr int32_t Cage = 32;
    static constexpr int32_t IceCream = 33;
    // No kind's layer: requests that remove covers use it to mean every layer.
    static constexpr int32_t MetaAll = 2147483647;
};

}  // namespace match3
