#pragma once
// A named overlay of cells that the level script spawns onto the running board: the cells
// where it changes something, their fossils, the plates on its borders and its padlocks.
// Pooled: Create takes a wave from the class's free list, dispose empties it and puts it
// back, after which the former holder must not use it.

#include <string>

#include "match3/level/BorderSet.h"
#include "match3/level/CellSet.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/padlock/PadlockSet.h"

namespace match3 {

class Wave {
public:
    Wave() = default;
    Wave(const Wave&) = delete;
    Wave& operator=(const Wave&) = delete;

    // Repeat on, startup off, empty sets.
    static Wave* Create(std::string name);
    void dispose();

    std::string name;
    // The standard level script keeps spawning it in its loop.
    bool repeat = true;
    // Spawned when the play starts instead of in the regular sequence.
    bool startup = false;
    CellSet cells;
    FossilSet fossils;
    BorderSet borders{cells};
    PadlockSet padlocks;
};

}  // namespace match3
