/*
 * Keeps the field's edge generators in an ordered map from a packed cell-and-side key to a node,
 * makes nodes on demand and rebuilds them from snapshot elements. Creating, finding and reading go
 * through the same key, so one cell side leads to one node however it is asked for. The map holds
 * plain pointers, so a node has to be disposed before its entry goes. The turn-wide calls pass the
 * field on to the nodes one after the other in key order.
 */
#include "match3/engine/field/generator/GeneratorNodes.h"

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/GeneratorSequenceOld.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"
#include "serialize/IRead.h"

namespace match3 {

// Four consecutive keys belong to one spiral index, one per straight side: spiral index 5 with
// side index 2 gives 5 * 4 + 2 = 22, and 24 already belongs to index 6.
int64_t GeneratorNodes::KeyOf(int32_t row, int32_t column, const Side& side) {
    Match3Engine::Assert(side.straight, "generator side must be straight");
    Match3Engine::Assert(kestrel::MathExt::IsInSpiralRange(row, column),
                         "generator position out of range");
    return int64_t{kestrel::MathExt::NormalToSpiral(row, column)} * 4 + side.straightIndex();
}

void GeneratorNodes::reset() {
    for (auto& [key, node] : nodes_)
        node->dispose();
    nodes_.clear();
}

void GeneratorNodes::iterate(const std::function<void(GeneratorNode&)>& callback) const {
    for (const auto& [key, node] : nodes_)
        callback(*node);
}

GeneratorNode* GeneratorNodes::create(int32_t row, int32_t column, const Side& side) {
    // The lookup inserts a null pointer for a new key, and the reference lets the assignment below
    // fill that same entry. A node that already exists comes back unchanged, with its weights and
    // sequence.
    GeneratorNode*& node = nodes_[KeyOf(row, column, side)];
    if (!node)
        node = GeneratorNode::Make(field_, row, column, side);
    return node;
}

GeneratorNode* GeneratorNodes::find(int32_t row, int32_t column, const Side& side) const {
    // Tested before KeyOf, which raises for both cases: a search with a diagonal side or a far
    // position simply finds nothing, while create treats it as an error.
    if (!side.straight || !kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    auto it = nodes_.find(KeyOf(row, column, side));
    return it == nodes_.end() ? nullptr : it->second;
}

void GeneratorNodes::initializeTurn() {
    for (auto& [key, node] : nodes_)
        node->initializeTurn(field_);
}

void GeneratorNodes::adjust() {
    for (auto& [key, node] : nodes_)
        node->adjust(field_);
}

GeneratorNode& GeneratorNodes::readNode(kestrel::IRead& read) {
    const std::optional<std::string> sideId = read.readString("side", std::nullopt);
    const Side* side = sideId ? Side::Find(*sideId) : nullptr;
    if (!side || !side->straight)
        throw EngineExternalError("no_generator_side", "generator missing side");
    const int32_t row = read.readInt("row", 0);
    const int32_t column = read.readInt("column", 0);
    if (!kestrel::MathExt::IsInSpiralRange(row, column)) {
        throw EngineExternalError("generator_out_of_range", "generator at (" + std::to_string(row) +
                                                                ", " + std::to_string(column) +
                                                                ") lies outside the field range");
    }
    if (!read.beginReadObject("rng"))
        throw EngineExternalError("no_generator_rng", "generator tag missing rng");
    // Side, position and "rng" are checked before this call, so an element refused for one of them
    // adds no node. The node may have existed before, which is why the flags, sequences, override
    // level and valve are set below even when the element leaves them out.
    GeneratorNode& node = *create(row, column, *side);
    node.rng.read(read);
    read.endReadObject();
    node.edgeOnly = read.readBoolean("edgeonly", false);
    node.liquidOnly = read.readBoolean("liquidonly", false);
    node.enabled = read.readBoolean("enabled", true);
    node.setSequence(nullptr);
    if (read.beginReadObject("sequence_old")) {
        node.setSequenceOld(GeneratorSequenceOld::Read(node, read));
        read.endReadObject();
    }
    if (read.beginReadObject("sequence")) {
        node.setSequence(sequence::GeneratorRegistry::Read(read));
        read.endReadObject();
    }
    node.overrideLevel = read.readInt("overrideLevel", 0);
    if (read.beginReadList("weight")) {
        // The position in the list picks the level colour and SlotOf its slot, so the order of
        // Color::ALL is part of the snapshot form.
        size_t index = 0;
        while (read.beginReadListElement()) {
            // One element per level colour; elements past the eighth are read and ignored.
            if (index < Color::ALL.size())
                node.setLevelWeight(GeneratorNode::SlotOf(*Color::ALL[index]),
                                    read.readInt("w", GeneratorNode::DefaultWeight));
            ++index;
            read.endReadListElement();
        }
        read.endReadList();
    } else {
        // The list is left out exactly when every weight is 100, also the colourless and
        // super slots that a new node starts without.
        node.weights.fill(GeneratorNode::DefaultWeight);
    }
    node.setValve(nullptr);
    if (read.beginReadObject("valve")) {
        node.setValve(GeneratorValve::Read(read));
        read.endReadObject();
    }
    return node;
}

}  // namespace match3
