/*
 * Holds the strings that booster moves return as their type id; since these are stored, a changed
 * one no longer matches older records.
 */
#pragma once

namespace match3 {

// Type ids of the booster moves.
struct BoosterMoveID {
    static constexpr const char* Hammer = "hammer";
    static constexpr const char* Cross = "cross";
    static constexpr const char* Hand = "hand";
    static constexpr const char* Shuffle = "shuffle";
    static constexpr const char* FrogLine = "frog_line";
    static constexpr const char* Wand = "wand";
    static constexpr const char* Mallet = "mallet";
};

}  // namespace match3
