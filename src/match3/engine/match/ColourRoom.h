#pragma once
// The colour test that opens a match scan, on a board of colours laid out flat (one entry a
// position, a row stride apart) with two positions of margin holding no colour on every side:
// whether the colours alone leave room for a shape through the position of colour k, a line of
// three, or a square or an enclave beside a neighbour of that colour. The match scanner's memo
// and the move finder's taken board both ask it; only whether an arm reaches one or two cells
// matters, and a margin ends every arm at the frame's edge.

#include <cstdint>

namespace match3 {

template <class Colour>
[[gnu::always_inline]] inline bool ColourRoomAround(const Colour* at, int64_t s, Colour k) {
    const bool left = at[-1] == k;
    const bool right = at[1] == k;
    const bool up = at[-s] == k;
    const bool down = at[s] == k;
    // Most cells have no neighbour of their colour.
    if (!(left || right || up || down))
        return false;
    if ((left && (right || at[-2] == k)) || (right && at[2] == k) ||
        (up && (down || at[-2 * s] == k)) || (down && at[2 * s] == k))
        return true;
    const auto upLeft = [&] { return at[-s - 1] == k; };
    const auto upRight = [&] { return at[-s + 1] == k; };
    const auto downLeft = [&] { return at[s - 1] == k; };
    const auto downRight = [&] { return at[s + 1] == k; };
    if (left && (upLeft() ? up || downLeft() : down && downLeft()))
        return true;
    if (right && (upRight() ? up || downRight() : down && downRight()))
        return true;
    return (up && upLeft() && upRight()) || (down && downLeft() && downRight());
}

}  // namespace match3
