#pragma once
// The edge generators of the field, at most one per cell side. A node is keyed by 4 x the
// spiral index of its cell plus the side's straight index (right 0, bottom 1, left 2, top 3),
// in 64 bits so that every position the spiral index covers has its own key; iteration
// visits ascending keys, which fixes the order of generator edges and of snapshot lists.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "match3/engine/field/generator/GeneratorNode.h"
#include "utils/NodePool.h"

namespace match3 {}  // namespace match3
namespace kestrel {
class IRead;
}  // namespace kestrel
namespace match3 {

class Chip;
class EngineColor;
class Field;
class Generator;
class Side;

class GeneratorNodes {
public:
    // Raises "assertion_failed" for a diagonal side or a position without a spiral index.
    static int64_t KeyOf(int32_t row, int32_t column, const Side& side);

    explicit GeneratorNodes(Field& field) : field_(field) {}
    GeneratorNodes(const GeneratorNodes&) = delete;
    GeneratorNodes& operator=(const GeneratorNodes&) = delete;
    ~GeneratorNodes() { reset(); }

    void reset();
    void iterate(const std::function<void(GeneratorNode&)>& callback) const;
    GeneratorNode* create(int32_t row, int32_t column, const Side& side);
    GeneratorNode* find(int32_t row, int32_t column, const Side& side) const;
    void initializeTurn();
    // Every node re-derives its adjusted weights.
    void adjust();
    // A node from its snapshot element (the form GeneratorNode::store writes). Raises
    // "no_generator_side" without a straight "side", "no_generator_rng" without "rng",
    // "generator_out_of_range" or "invalid_generator_weight" for bad positions and weights,
    // "invalid_valve_tag" for a valve tag without text, and the sequence readers' errors. Both
    // sequences are read ("sequence" replaces "sequence_old" when an element holds both).
    GeneratorNode& readNode(kestrel::IRead& read);
    Field& field() const { return field_; }

private:
    Field& field_;
    // The map's nodes come from a pool that keeps them when the field is reset, so that the
    // next game's generators make no heap allocations for them.
    using Entry = std::pair<const int64_t, GeneratorNode*>;
    kestrel::NodePool pool_;
    std::map<int64_t, GeneratorNode*, std::less<int64_t>, kestrel::NodePoolAllocator<Entry>> nodes_{
        kestrel::NodePoolAllocator<Entry>(pool_)};
};

}  // namespace match3
