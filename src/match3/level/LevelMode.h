/*
 * Defines a closed set of level modes as constants, each a single object that carries its text id.
 * Code compares the addresses of these objects, while text from outside is turned into such an
 * address by Find, which scans All. A new mode therefore needs a declaration in the class, a
 * definition below it and an entry in All, with the array size raised in both places.
 */
#pragma once
// The modes of a level, compared by identity and found by their id. The engine derives the
// level's main goal from the mode.

#include <array>
#include <string_view>

namespace match3 {

class LevelMode {
public:
    // Only declared here, because the class is still incomplete at this point and cannot have
    // constexpr members of its own type; the values follow the class.
    static const LevelMode Tiles;
    static const LevelMode Fishes;
    static const LevelMode Diamonds;
    static const LevelMode Road;
    static const LevelMode Trophy;
    static const LevelMode Jam;
    static const LevelMode HoneyBee;
    static const LevelMode Chocolate;
    static const LevelMode Tasks;
    static const LevelMode Fossils;
    static const LevelMode Energycube;
    static const LevelMode Ice;
    static const LevelMode Grass;
    static const LevelMode Stone;
    static const LevelMode Food;
    static const LevelMode Hotlava;
    static const LevelMode Frog;
    static const LevelMode Ducks;
    static const LevelMode FizzPurple;
    static const LevelMode FizzBlue;
    static const LevelMode Gum;
    static const LevelMode CatsBusket;
    static const LevelMode Statue;
    static const LevelMode Bird;
    static const LevelMode Aquarium;
    static const LevelMode JamReciever;
    static const LevelMode EnergyCubeReciever;
    static const LevelMode Bubble;
    static const LevelMode Pearl;
    static const LevelMode WaterFish;
    static const LevelMode Flower;
    static const LevelMode Sausage;
    static const LevelMode Leaf;
    static const LevelMode Blooplet;
    static const LevelMode Magnet;
    static const LevelMode Book;

    // The size is repeated in the definition and the two must agree. Find dereferences each entry,
    // so a size larger than the number of listed modes would leave null pointers at the end for it
    // to run into.
    static const std::array<const LevelMode*, 36> All;

    // The mode with exactly that id; nullptr otherwise.
    static const LevelMode* Find(std::string_view id);

    // A view, not a copy: the text must outlive the mode, which the string literals used below do.
    std::string_view id;

    // Being constexpr, it lets the modes be built at compile time, so they are ready before any
    // dynamic initialiser of another source file uses them.
    constexpr explicit LevelMode(std::string_view id) : id(id) {}
    // A copy would have the same id but another address, and would compare unequal to the mode it
    // came from.
    LevelMode(const LevelMode&) = delete;
    LevelMode& operator=(const LevelMode&) = delete;
};

// Inline gives the whole program one object per mode even though many source files include this
// header; comparison by address depends on that.
inline constexpr LevelMode LevelMode::Tiles{"tiles"};
inline constexpr LevelMode LevelMode::Fishes{"fishes"};
inline constexpr LevelMode LevelMode::Diamonds{"diamonds"};
inline constexpr LevelMode LevelMode::Road{"road"};
inline constexpr LevelMode LevelMode::Trophy{"trophy"};
inline constexpr LevelMode LevelMode::Jam{"jam"};
inline constexpr LevelMode LevelMode::HoneyBee{"honeybee"};
inline constexpr LevelMode LevelMode::Chocolate{"chocolate"};
inline constexpr LevelMode LevelMode::Tasks{"tasks"};
inline constexpr LevelMode LevelMode::Fossils{"fossils"};
inline constexpr LevelMode LevelMode::Energycube{"energycube"};
inline constexpr LevelMode LevelMode::Ice{"ice"};
inline constexpr LevelMode LevelMode::Grass{"grass"};
inline constexpr LevelMode LevelMode::Stone{"stone"};
inline constexpr LevelMode LevelMode::Food{"food"};
inline constexpr LevelMode LevelMode::Hotlava{"hotlava"};
inline constexpr LevelMode LevelMode::Frog{"frog"};
inline constexpr LevelMode LevelMode::Ducks{"ducks"};
inline constexpr LevelMode LevelMode::FizzPurple{"fizzpurple"};
inline constexpr LevelMode LevelMode::FizzBlue{"fizzblue"};
inline constexpr LevelMode LevelMode::Gum{"gum"};
// The id is not always the constant's name in lower case, so it cannot be derived from the name:
// this one is "cats".
inline constexpr LevelMode LevelMode::CatsBusket{"cats"};
inline constexpr LevelMode LevelMode::Statue{"statue"};
inline constexpr LevelMode LevelMode::Bird{"bird"};
inline constexpr LevelMode LevelMode::Aquarium{"aquarium"};
// Find matches the spelling character by character, so a changed id would no longer be found under
// its former text.
inline constexpr LevelMode LevelMode::JamReciever{"jam_reciever"};
inline constexpr LevelMode LevelMode::EnergyCubeReciever{"energy_cube_reciever"};
inline constexpr LevelMode LevelMode::Bubble{"bubble"};
inline constexpr LevelMode LevelMode::Pearl{"pearl"};
inline constexpr LevelMode LevelMode::WaterFish{"waterfish"};
inline constexpr LevelMode LevelMode::Flower{"flower"};
inline constexpr LevelMode LevelMode::Sausage{"sausage"};
inline constexpr LevelMode LevelMode::Leaf{"leaf"};
inline constexpr LevelMode LevelMode::Blooplet{"blooplet"};
inline constexpr LevelMode LevelMode::Magnet{"magnet"};
inline constexpr LevelMode LevelMode::Book{"book"};
// A mode missing from this list can still be used by name in code, but Find answers nullptr for
// its id. If two entries had the same id, the earlier one would be found.
inline constexpr std::array<const LevelMode*, 36> LevelMode::All{
    &LevelMode::Tiles,      &LevelMode::Fishes,      &LevelMode::Diamonds,
    &LevelMode::Road,       &LevelMode::Trophy,      &LevelMode::Jam,
    &LevelMode::HoneyBee,   &LevelMode::Chocolate,   &LevelMode::Tasks,
    &LevelMode::Fossils,    &LevelMode::Energycube,  &LevelMode::Ice,
    &LevelMode::Grass,      &LevelMode::Stone,       &LevelMode::Food,
    &LevelMode::Hotlava,    &LevelMode::Frog,        &LevelMode::Ducks,
    &LevelMode::FizzPurple, &LevelMode::FizzBlue,    &LevelMode::Gum,
    &LevelMode::CatsBusket, &LevelMode::Statue,      &LevelMode::Bird,
    &LevelMode::Aquarium,   &LevelMode::JamReciever, &LevelMode::EnergyCubeReciever,
    &LevelMode::Bubble,     &LevelMode::Pearl,       &LevelMode::WaterFish,
    &LevelMode::Flower,     &LevelMode::Sausage,     &LevelMode::Leaf,
    &LevelMode::Blooplet,   &LevelMode::Magnet,      &LevelMode::Book};

}  // namespace match3
