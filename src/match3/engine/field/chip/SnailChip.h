#pragma once
// The snail: a coloured chip that carries a generator sequence of its own. It matches and
// moves like a plain chip, but the first hit converts it instead: after SnailConvertTime the
// next step of its sequence is produced into its cell in its place, drawing from one
// class-wide generator seeded with the snail's two seeds, so that equal snails make equal
// choices whenever they convert. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3 {

class SnailChip final : public Chip {
public:
    static const ChipEventID ConvertBeginID;
    static const ChipEventID ConvertID;

    static SnailChip* Make(Field& field, int32_t seed1, int32_t seed2);
    // "s1" and "s2" (defaults 0) into Make; read sets the colour and the sequence.
    static SnailChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<SnailChip>;
    }
    std::string getDescription() const override { return "snail"; }
    std::string getID() const override { return "snail"; }
    bool isContainer() const override { return true; }
    const ChipKind* getKind() const override;
    void colorize(const EngineColor* c) override { setColor(c); }
    bool needsColor() const override { return getColor() == nullptr; }
    // Only the six exact colours.
    bool willAcceptColor(const EngineColor* c) const override;
    bool isReactive() const override { return !converting && Chip::isReactive(); }
    // The first hit starts the conversion and is taken; a converting snail takes no hit.
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    bool canSwap() const override { return true; }
    int32_t willAcceptChocolate() const override { return 1; }
    bool canReshuffle(bool weak) const override { return weak; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    // "color", "s1", "s2", and the object "gen" with the sequence when it has one.
    void save(kestrel::IStore& store) const override;
    void read(Match3Engine& engine, kestrel::IRead& read) override;

    void setGenerator(sequence::GeneratorPtr node) { generator = std::move(node); }

    sequence::GeneratorPtr generator;
    int32_t seed1 = 0;
    int32_t seed2 = 0;
    bool converting = false;

private:
    // Destroyed and taken out of its cell, the snail gives the cell its next step and goes.
    void convert(Field& field);
};

}  // namespace match3
