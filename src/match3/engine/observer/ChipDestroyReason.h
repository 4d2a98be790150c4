/*
 * Defines a closed-looking set of named constants whose addresses serve as their identity, each
 * carrying a short text id. The constants are declared inside the class, where its type is still
 * incomplete, and defined below it as inline constexpr. Being inline, each one is a single object
 * with one address however many source files include this header, which comparison by address
 * depends on. A new reason needs both the declaration and the definition.
 */
#pragma once
// Why a chip is destroyed (onChipDestroyed); the id also reaches the level scripts as the
// "reason" of their "chip_destroy" event. Values compare by identity.

#include <string>
#include <string_view>

namespace match3 {

class ChipDestroyReason {
public:
    static const ChipDestroyReason Match;
    static const ChipDestroyReason Mine;
    static const ChipDestroyReason Line;
    static const ChipDestroyReason Bomb;
    static const ChipDestroyReason Omni;
    static const ChipDestroyReason Tint;
    static const ChipDestroyReason FoodEaten;
    static const ChipDestroyReason DiamondCollect;
    static const ChipDestroyReason Other;
    static const ChipDestroyReason ComboFuse;
    static const ChipDestroyReason EatenByChocolate;
    static const ChipDestroyReason EatenByHotlava;
    static const ChipDestroyReason SnailConvert;
    static const ChipDestroyReason EggConvert;
    static const ChipDestroyReason GrassBallConvert;
    static const ChipDestroyReason GeneratorReplace;
    static const ChipDestroyReason AltBomb;
    static const ChipDestroyReason AltLine;
    static const ChipDestroyReason MagicBoxReplace;

    // A view of the string literal given at definition, so for the constants below it stays valid
    // for the whole run.
    std::string_view id() const { return id_; }

    // A copy would carry the same id at a different address and so compare unequal to its
    // original; deleting both operations makes callers pass a reference or pointer.
    ChipDestroyReason(const ChipDestroyReason&) = delete;
    ChipDestroyReason& operator=(const ChipDestroyReason&) = delete;
    // Being constexpr, it lets the constants be initialised at compile time, so static
    // initialisers elsewhere can use them in any order. Constructing another object with an
    // existing id gives a different identity, not the same reason.
    constexpr explicit ChipDestroyReason(std::string_view id) : id_(id) {}

private:
    // Does not own its text: an id must come from storage that outlives the object, as a literal
    // does.
    std::string_view id_;
};

// The ids are data that level scripts see, so changing the text changes what a script compares
// with, while renaming the C++ constant does not.
inline constexpr ChipDestroyReason ChipDestroyReason::Match{"match"};
inline constexpr ChipDestroyReason ChipDestroyReason::Mine{"mine"};
inline constexpr ChipDestroyReason ChipDestroyReason::Line{"line"};
inline constexpr ChipDestroyReason ChipDestroyReason::Bomb{"bomb"};
inline constexpr ChipDestroyReason ChipDestroyReason::Omni{"omni"};
inline constexpr ChipDestroyReason ChipDestroyReason::Tint{"tint"};
inline constexpr ChipDestroyReason ChipDestroyReason::FoodEaten{"food_eaten"};
inline constexpr ChipDestroyReason ChipDestroyReason::DiamondCollect{"diamond_collect"};
inline constexpr ChipDestroyReason ChipDestroyReason::Other{"other"};
inline constexpr ChipDestroyReason ChipDestroyReason::ComboFuse{"combo_fuse"};
inline constexpr ChipDestroyReason ChipDestroyReason::EatenByChocolate{"eaten_by_chocolate"};
inline constexpr ChipDestroyReason ChipDestroyReason::EatenByHotlava{"eaten_by_hotlava"};
inline constexpr ChipDestroyReason ChipDestroyReason::SnailConvert{"snail_convert"};
inline constexpr ChipDestroyReason ChipDestroyReason::EggConvert{"egg_convert"};
// The id is not a mechanical rewrite of the constant's name: GrassBall becomes "grassball" with no
// underscore, as AltBomb becomes "altbomb" and MagicBox "magicbox". Look an id up here rather than
// deriving it.
inline constexpr ChipDestroyReason ChipDestroyReason::GrassBallConvert{"grassball_convert"};
inline constexpr ChipDestroyReason ChipDestroyReason::GeneratorReplace{"generator_replace"};
inline constexpr ChipDestroyReason ChipDestroyReason::AltBomb{"altbomb"};
inline constexpr ChipDestroyReason ChipDestroyReason::AltLine{"altline"};
inline constexpr ChipDestroyReason ChipDestroyReason::MagicBoxReplace{"magicbox_replace"};

}  // namespace match3
