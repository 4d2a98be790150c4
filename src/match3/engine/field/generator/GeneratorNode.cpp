/*
 * Produces the chip that enters the field at one cell edge. A sequence, old or new, decides alone
 * when one is set; otherwise a special chip is tried and then a normal one. Colours are drawn from
 * adjustedWeights, which adjust derives from the level's weights and the field's colour increase,
 * so a changed weight counts only after the next adjust or initializeTurn. The draws share the
 * node's rng, so their number and order affect every later result.
 */
#include "match3/engine/field/generator/GeneratorNode.h"

#include <limits>
#include <utility>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/generator/GeneratorSequenceOld.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

GeneratorNode* GeneratorNode::Make(Field& field, int32_t row, int32_t column, const Side& side) {
    GeneratorNode* node = kestrel::FreeList<GeneratorNode>::Shared().Take();
    node->row = row;
    node->column = column;
    node->side = &side;
    node->overrideLevel = 0;
    node->enabled = true;
    node->edgeOnly = node->liquidOnly = false;
    node->rng.initialize(0, 0);
    // Plain assignment is enough here, because dispose has already released the old sequence and
    // the valve before a node goes back to the pool.
    node->sequenceOld = nullptr;
    node->sequence.reset();
    node->valve = nullptr;
    node->weights.fill(0);
    for (size_t i = 0; i < 6; ++i)
        node->weights[i] = DefaultWeight;
    // Has to follow the weights, since it computes adjustedWeights from them.
    node->initializeTurn(field);
    return node;
}

void GeneratorNode::dispose() {
    // Also drops the new-style sequence, because setSequenceOld resets both kinds.
    setSequenceOld(nullptr);
    setValve(nullptr);
    kestrel::FreeList<GeneratorNode>::Shared().Give(this);
}

bool GeneratorNode::willGenerate(Field&, CellEdge& edge) {
    // The two conditions must agree: a liquidOnly node serves only waterlogged targets, and any
    // other node only targets that are not. An edge without a target counts as not waterlogged,
    // which is why generate tests the target separately.
    if (liquidOnly != (edge.target && edge.target->isWaterlogged()))
        return false;
    return enabled;
}

Chip* GeneratorNode::generate(Field& field, CellEdge& edge, Chip*) {
    if (!willGenerate(field, edge) || !edge.target)
        return nullptr;
    const bool active = edge.target->active;
    if (sequenceOld || sequence) {
        // The old sequence has precedence. A null chip from either kind is returned as it is, with
        // no default chip in its place.
        Chip* chip = sequenceOld
                         ? sequenceOld->doGenerate(field, edge, *edge.target, active, rng)
                         : sequence::GeneratorProducer::Instance().generate(
                               field, edge, *edge.target, active, rng, sequence.get(), this, true);
        // While the vale splash phase is not 0, a chip that may not appear in it is disposed and
        // replaced by a default chip, so the edge still gets one.
        if (!chip || field.getValeSplashPhase() == 0 || chip->isAllowedToGenerateOnValeSplash())
            return chip;
        chip->dispose();
        return generateDefault(field, active);
    }
    // Null here means that no special chip was due, and control falls through to the default chip,
    // just as it does after a special chip is refused during the splash.
    if (Chip* special = generateSpecial(field, edge, *edge.target, active)) {
        if (field.getValeSplashPhase() == 0 || special->isAllowedToGenerateOnValeSplash())
            return special;
        special->dispose();
    }
    return generateDefault(field, active);
}

bool GeneratorNode::hasContent() const {
    // Looks at the new-style sequence only; a node with an old sequence reports false.
    return sequence && sequence::GeneratorUtils::HasNonstandardTags(*sequence);
}

void GeneratorNode::setSequence(sequence::GeneratorPtr tree) {
    // Clears both kinds before the new tree moves in, so a node never holds an old and a new
    // sequence together.
    setSequenceOld(nullptr);
    sequence = std::move(tree);
}

void GeneratorNode::setSequenceOld(GeneratorSequenceOld* old) {
    if (sequenceOld)
        sequenceOld->dispose();
    sequence.reset();
    sequenceOld = old;
}

void GeneratorNode::setValve(GeneratorValve* label) {
    if (valve)
        valve->dispose();
    valve = label;
}

Chip* GeneratorNode::generateSpecial(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                                     const Color* color) {
    // The colour is drawn before it is known whether a special chip results. When none does,
    // generateDefault draws again, so one chip can use up two colour draws.
    EngineColor* drawn = generateColor(field, active, color);
    return field.specialGeneration().generate(cell, this, edge, drawn);
}

Chip* GeneratorNode::generateDefault(Field& field, bool active, const Color* color) {
    EngineColor* drawn = generateColor(field, active, color);
    return NormalChip::Make(field)->withColor(drawn);
}

EngineColor* GeneratorNode::generateColor(Field& field, bool active, const Color* color) {
    ColorSet& colors = field.colorSet();
    if (color) {
        EngineColor* slot = colors.translate(*color);
        const bool locked = slot && field.isColorGenerationLocked(static_cast<size_t>(slot->index));
        // A requested colour is refused only if it is locked and the target cell is active; then a
        // weighted draw replaces it. A colour that translate maps to no slot is returned as null.
        if (!(locked && active))
            return slot;
    }
    return colors.atIndex(drawSlot(field, active));
}

int32_t GeneratorNode::drawSlot(Field& field, bool active) {
    // The locked slots as one mask, read once: bit i is set while slot i's lock count is not 0.
    const auto locked = static_cast<uint32_t>(field.getLockedGeneratorMask());
    // Level weights are bounded at import, so the sums fit the generator's 32-bit bound; they
    // are summed in 64 bits all the same.
    int64_t total = 0;
    int32_t weighted = 0;
    for (const int32_t weight : adjustedWeights) {
        total += weight;
        weighted += weight > 0 ? 1 : 0;
    }
    // Without a locked colour, the usual case, the unlocked slots are all of them; with one,
    // they are counted again.
    int64_t unlocked = total;
    // From here on, weighted counts only the unlocked slots with a positive weight. With weights
    // 10, 20 and 30 and the first slot locked, total stays 60, unlocked becomes 50 and weighted 2.
    if (locked != 0) {
        unlocked = 0;
        weighted = 0;
        for (size_t i = 0; i < SlotCount; ++i) {
            if ((locked >> i & 1u) == 0) {
                unlocked += adjustedWeights[i];
                if (adjustedWeights[i] > 0)
                    ++weighted;
            }
        }
    }
    // Both bounds passed to nextInt below are narrowed to 32 bits, and unlocked is never larger
    // than total, so this one check covers both.
    Match3Engine::Assert(total <= std::numeric_limits<int32_t>::max(),
                         "generator weights overflow");
    bool ignoreLocks = false;
    // With no unlocked colour left, or for an inactive cell, locks are ignored outright. With one
    // left they are ignored in one draw out of two, and with two left in one out of three, which
    // keeps the few remaining colours from taking every draw. The extra draw happens even when
    // nothing is locked, so skipping it would shift the rng.
    if (weighted == 0 || !active)
        ignoreLocks = true;
    else if (weighted == 1)
        ignoreLocks = rng.nextInt(2) == 0;
    else if (weighted == 2)
        ignoreLocks = rng.nextInt(3) == 0;
    if (ignoreLocks) {
        int32_t r = rng.nextInt(static_cast<int32_t>(total));
        for (size_t i = 0; i < SlotCount; ++i) {
            // Walks the weights and uses up r on the way. With weights 10, 20 and 30 and r 15, the
            // first slot leaves 5, and 20 is larger than 5, so slot 1 is chosen.
            if (adjustedWeights[i] > r)
                return static_cast<int32_t>(i);
            r -= adjustedWeights[i];
        }
    }
    int32_t r = rng.nextInt(static_cast<int32_t>(unlocked));
    for (size_t i = 0; i < SlotCount; ++i) {
        // Locked slots are passed over without reducing r, because their weights are not part of
        // unlocked. With slot 0 of 10, 20 and 30 locked and r 25, slot 1 leaves 5 and slot 2 is
        // chosen.
        if (locked >> i & 1u)
            continue;
        if (adjustedWeights[i] > r)
            return static_cast<int32_t>(i);
        r -= adjustedWeights[i];
    }
    return 0;
}

int32_t GeneratorNode::getOutgoingVelocity(Field& field) {
    // The velocity still counts at the very timestamp it was sent with and reads as 0 from the
    // next one on; it is not cleared here.
    return outVelocityValidTill >= field.engine().timestamp() ? outVelocity : 0;
}

void GeneratorNode::sendOutgoingVelocity(Field&, int32_t velocity, int32_t timestamp) {
    outVelocity = velocity;
    outVelocityValidTill = timestamp;
}

void GeneratorNode::initializeTurn(Field& field) {
    outVelocity = 0;
    outVelocityValidTill = 0;
    adjust(field);
}

void GeneratorNode::adjust(Field& field) {
    field.colorAdjust().adjust(weights, field.getColorIncrease(), adjustedWeights);
}

void GeneratorNode::setLevelWeight(size_t slot, int64_t weight) {
    // The range is tested on the 64-bit value, before the cast below could cut an oversized weight
    // down to an acceptable one. A bad weight raises an error naming the generator, while a bad
    // slot is an assertion about the caller.
    if (weight < 0 || weight > MaxWeight) {
        throw EngineExternalError("invalid_generator_weight",
                                  "generator at (" + std::to_string(row) + ", " +
                                      std::to_string(column) + ") " + std::string(side->id) +
                                      " has weight " + std::to_string(weight) +
                                      " for colour slot " + std::to_string(slot) +
                                      "; weights must be 0 to " + std::to_string(MaxWeight));
    }
    Match3Engine::Assert(slot < SlotCount, "generator colour slot out of range");
    weights[slot] = static_cast<int32_t>(weight);
}

size_t GeneratorNode::SlotOf(const Color& color) {
    if (color.is_exact())
        return static_cast<size_t>(color.exact_index());
    // Super is recognised by address, so the argument must be the shared Color object and not a
    // copy. Any other colour that is not exact falls into the none slot.
    return static_cast<size_t>(&color == &Color::Super ? EngineColor::SuperIndex
                                                       : EngineColor::NoneIndex);
}

void GeneratorNode::store(kestrel::IStore& out) const {
    out.storeObjectBegin("rng");
    rng.save(out);
    out.storeObjectEnd();
    out.storeInt("row", row);
    out.storeInt("column", column);
    out.storeStringID("side", side->id);
    // Flags, sequences, override level and valve are written only when they differ from the plain
    // state, so an absent key stands for the default.
    if (edgeOnly)
        out.storeBoolean("edgeonly", true);
    if (liquidOnly)
        out.storeBoolean("liquidonly", true);
    if (!enabled)
        out.storeBoolean("enabled", false);
    if (sequenceOld) {
        out.storeObjectBegin("sequence_old");
        sequenceOld->save(out);
        out.storeObjectEnd();
    }
    if (sequence) {
        out.storeObjectBegin("sequence");
        sequence::GeneratorRegistry::Save(*sequence, out);
        out.storeObjectEnd();
    }
    if (overrideLevel != 0)
        out.storeInt("overrideLevel", overrideLevel);
    bool allDefault = true;
    for (int32_t w : weights)
        allDefault = allDefault && w == DefaultWeight;
    if (!allDefault) {
        out.storeListBegin("weight");
        // Elements follow the order of Color::ALL, not the slot order. Each colour gets an
        // element, even an empty one for a default weight, because the position alone tells which
        // colour it belongs to.
        for (const Color* color : Color::ALL) {
            const int32_t w = weights[SlotOf(*color)];
            out.storeListElementBegin();
            if (w != DefaultWeight)
                out.storeInt("w", w);
            out.storeListElementEnd();
        }
        out.storeListEnd();
    }
    if (valve) {
        out.storeObjectBegin("valve");
        valve->store(out);
        out.storeObjectEnd();
    }
}

}  // namespace match3
