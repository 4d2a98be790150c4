#pragma once
// Turns one step of a generator sequence into engine pieces: the chip a generator edge drops
// (generate), or the chip, covers, tiles and subchip put into a cell, straight (spawn) or
// through the open wave batch (spawnWithWave). Each group of the step describes one piece by
// its tags; tags that do not fit the piece are logged under "generator" and ignored.

#include <cstdint>
#include <vector>

#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3 {
class CellEdge;
class Chip;
class Cover;
class EngineCell;
class Field;
class GeneratorNode;
class Tile;
class WaveGenerator;
}  // namespace match3

namespace match3::sequence {

class GeneratorTags;
class GeneratorTagsGroup;
class ProducerTag;

class GeneratorProducer {
public:
    static GeneratorProducer& Instance();

    // Resets the sequence when it has no more steps.
    static void resetIfEmpty(Field& field, Generator* sequence);
    // The chip for a generator edge: a special chip of the node first (when allowed), else the
    // chip of the sequence's next step, else the node's default chip. Without a node a chip
    // that needs a colour has no colour source and is dropped, and a frozen group has no chip
    // to carry it. The sequence is never reset here.
    Chip* generate(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                   kestrel::JavaLCG& rng, Generator* sequence, GeneratorNode* node,
                   bool specialAllowed);
    // Places the next step into the cell; whether any group had a layer other than none.
    bool spawn(Field& field, kestrel::JavaLCG& rng, EngineCell& cell, Generator* sequence,
               int32_t protectTime);
    // The same through the open wave batch, whose replacement rules and listener reports
    // apply when it commits; a chip that needs a colour is coloured then. No chip under a
    // destroying cover is destroyed here.
    bool spawnWithWave(Field& field, kestrel::JavaLCG& rng, EngineCell& cell, Generator* sequence,
                       int32_t protectTime, WaveGenerator& wave);
    // A plain chip becomes fishy (true); any other chip gives false.
    static bool fishyficate(Chip* chip);

private:
    struct Produce {
        bool createdChip = false;
        bool destroyAllChip = false;
        bool destroyRegularChip = false;
    };

    Chip* makeChip(Field& field, kestrel::JavaLCG& rng, const GeneratorTagsGroup& group);
    // Seeds drawn from the step's generator, copies of the group's nested sequences (a step
    // whose snail has none fails with EngineExternalError "doesn't have generator for snail"
    // before anything of it is made).
    Chip* makeSnail(Field& field, kestrel::JavaLCG& rng, const GeneratorTagsGroup& group);
    // The obstacle chips; v is the group's level tag, 0 without one.
    Chip* makeObstacle(Field& field, kestrel::JavaLCG& rng, const GeneratorTagsGroup& group,
                       const ProducerTag* shape, int32_t v);
    Cover* makeCover(Field& field, EngineCell& cell, const GeneratorTagsGroup& group,
                     Produce& produce);
    Tile* makeTile(Field& field, EngineCell& cell, const GeneratorTagsGroup& group);
    void placeChip(Field& field, EngineCell& cell, Chip* chip, int32_t protectTime,
                   Produce& produce);
    void placeCover(Field& field, EngineCell& cell, Cover* cover, int32_t protectTime);
    void placeTile(Field& field, EngineCell& cell, Tile* tile, int32_t protectTime);
    void placeChipThroughWave(Field& field, EngineCell& cell, Chip* chip, int32_t protectTime,
                              Produce& produce, WaveGenerator& wave);
    void placeCoverThroughWave(Field& field, EngineCell& cell, Cover* cover, int32_t protectTime,
                               WaveGenerator& wave);
    void placeTileThroughWave(Field& field, EngineCell& cell, Tile* tile, int32_t protectTime,
                              WaveGenerator& wave);
    void placeSubchip(Field& field, EngineCell& cell, const GeneratorTagsGroup& group);
    // Takes the next step and places its groups in order, straight or through the wave batch;
    // whether any group had a layer other than none.
    bool placeStep(Field& field, kestrel::JavaLCG& rng, EngineCell& cell, Generator* sequence,
                   int32_t protectTime, WaveGenerator* wave);
    // Refuses the step when one of its groups asks for a chip that is not built.

    // Basket entries: a listed colour tag, or none for a drawn colour.
    std::vector<const ProducerTag*> basket_;
};

}  // namespace match3::sequence
