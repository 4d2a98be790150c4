#pragma once
// The levels the headless player is shown and tested with, built with the level model so
// that the project's own writer turns them into files: the demo level and the fixtures of
// the end-to-end tests. Each uses only kinds the engine plays.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace match3 {

class Level;

class SampleLevels {
public:
    // 9 x 9, five colours, plain chips with a line, a bomb and an omni chip, 25 moves, the
    // task "red" 30.
    static std::unique_ptr<Level> Demo();
    // 8 x 8 plain chips, six colours, 20 moves, the task "blue" 20.
    static std::unique_ptr<Level> Plain();
    // 9 x 9 with bound, honey and stone blockers and their tasks.
    static std::unique_ptr<Level> Blockers();
    // 9 x 9 with ice, golden and jam tiles and their tasks.
    static std::unique_ptr<Level> Tiles();
    // 9 x 9 with blocker, triple blocker and solid plates on borders and their tasks.
    static std::unique_ptr<Level> Plates();
    // 9 x 9 with a dog on the bottom row between two chains of four sausage links, and the
    // tasks "sausage" and "dog".
    static std::unique_ptr<Level> Sausages();
    // 9 x 9 with two magnets facing each other across seven tracks on the bottom row, and the
    // tasks "magnet" and "magnet_x".
    static std::unique_ptr<Level> Magnets();
    // 9 x 9 with a red and a blue drill in the bottom corners pointing up, and the task
    // "drill".
    static std::unique_ptr<Level> Drills();
    // 9 x 9 with two magic boxes of 6 and 3 chips, and the task "green".
    static std::unique_ptr<Level> MagicBoxes();
    // Chocolate with a volcano, hot lava, grass and gum tiles that grow between turns.
    static std::unique_ptr<Level> Growth();
    // A duck pond, a cage, a bush and a blooplet box.
    static std::unique_ptr<Level> TwoByTwo();
    // A boomberry, a bookshelf and an ice cream.
    static std::unique_ptr<Level> Collectors();
    // A small and a large jewel box.
    static std::unique_ptr<Level> Jewels();
    // 9 x 9, five colours, 30 moves, with a row of garden patches over three cats baskets;
    // with red and violet butterflies and three coloured stones; with three fossils under
    // honey; with a horizontal and a mirrored vertical snake; each with its tasks.
    static std::unique_ptr<Level> Gardens();
    static std::unique_ptr<Level> Butterflies();
    static std::unique_ptr<Level> Fossils();
    static std::unique_ptr<Level> Snakes();
    // size x size plain chips, six colours, with a "Start" zone over the whole board (the
    // default start frame is 9 x 9) and the task "red" size * size / 2. Without generators
    // nothing refills the board, so every cascade dies out: on a board of 40 x 40 fed from
    // the top, new bonuses keep firing for minutes of engine time.
    static std::unique_ptr<Level> Square(int32_t size, int32_t moves, bool generators = true);
    // 9 x 9 with bird nests, chests and banks, jam receivers, and padlocks (one of nine
    // cells), each family with its tasks (SampleCollectorLevels.cpp).
    static std::unique_ptr<Level> Nests();
    static std::unique_ptr<Level> Banks();
    static std::unique_ptr<Level> Receivers();
    static std::unique_ptr<Level> Padlocks();
    // 9 x 9 with fishy chips and two liquids under the bottom rows (liquid 0 under the left
    // five columns at levels 0, 3 and 5, liquid 1 under the right four at 0 and 2), fed from
    // below by liquid-only generators; with a clockwise belt ring round the middle and a
    // bottom-row belt closed through a belt portal (SampleMechanismLevels.cpp).
    static std::unique_ptr<Level> Liquids();
    static std::unique_ptr<Level> Belts();
    // 9 x 9 with three energy cubes in the top row and three energy-cube receivers in the
    // bottom row, and the tasks "energy_cube_reciever" and "energycube"
    // (SampleEnergycubeLevels.cpp).
    static std::unique_ptr<Level> EnergyCubes();
    // 9 x 9, five colours, 30 moves, with three diamonds in the top row over a fall-away
    // bottom row, three frogs, two snails and a character on a road, and the tasks "diamond",
    // "frog_any" and "snail"; with four water fish over a liquid under the bottom three rows
    // and the task "waterfish"; with a character on a road that turns down at a junction,
    // four food chips of 8 levels in all and the task "road_walk" 7
    // (SampleSpecialChipLevels.cpp).
    static std::unique_ptr<Level> SpecialChips();
    static std::unique_ptr<Level> WaterFish();
    static std::unique_ptr<Level> RoadWalk();
    // 9 x 9, five colours, 30 moves, a fall-away bottom row, and special generators: diamonds
    // and gold tiles spawned onto the board, food and fish chips handed to the generators, a
    // stone generator that never places; the tasks "diamond", "gold_tile" and "food".
    static std::unique_ptr<Level> SpecialGeneration();
    // The same board without special generators of its own, whose level script makes them:
    // diamonds spawned from the start, food handed to the generators, gold tiles and a changed
    // food chance from turn 8, the tiles alone from turn 16.
    static std::unique_ptr<Level> ScriptedSpecialGeneration();
    // 9 x 9, five colours, 30 moves, a "Start" zone without the top two rows, so chips enter
    // the start frame from cells outside it, a fish generator of the generate mode, and the
    // task "red" 15.
    static std::unique_ptr<Level> EntryFromOutside();
    // 9 x 9, five colours, 25 moves, with line, bomb, omni, tint and mine chips and the four
    // alternate bonuses, and the tasks "red" 30 and "make_bonus" 4; played under both presets
    // (SampleBonusLevels.cpp).
    static std::unique_ptr<Level> Bonuses();
    // 9 x 9 with coins, wafers, a cookie and a food chip in the bottom row and two grass
    // balls above them, with their tasks; and with birds, clams and eggs with theirs
    // (SampleObstacleLevels.cpp).
    static std::unique_ptr<Level> Collectibles();
    static std::unique_ptr<Level> Critters();
    // 9 x 9, five colours, 30 moves, no stones at first: a start-up wave of three stones, a
    // regular wave and a loop wave of three stones each, and the task "stone" 15, so the loop
    // wave comes back whenever the board is cleared of stones (SampleWaveLevels.cpp).
    static std::unique_ptr<Level> Waves();
    // The same board and waves under a level script: a named generator, a tutorial, a speech
    // and a wait at the start, a wave spawned from a rest trigger followed by a camera move and a
    // wait, a condition on the score, the other two waves spawned in turn at the rests without
    // stones, a repeating turn-start trigger and a score trigger, and the task "stone" 9.
    static std::unique_ptr<Level> Scripted();
    // 9 x 9, six colours, 30 moves, the task "red" 40, with five top generators playing
    // sequences: of the generator language, and of the older text form
    // (SampleSequenceLevels.cpp).
    static std::unique_ptr<Level> Sequences();
    static std::unique_ptr<Level> LegacySequences();

    struct Entry {
        // The file name, under the folder the entry belongs to.
        std::string file;
        // true: data/levels (source form); false: tests/data/levels.
        bool demo;
        // Written in the compressed form (else the source form).
        bool compressed;
        std::function<std::unique_ptr<Level>()> make;
    };
    // Every level written to a file, the demo first.
    static const std::vector<Entry>& All();
};

}  // namespace match3
