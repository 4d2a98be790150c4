#pragma once
// The egg: up to five levels; after its last level it hatches: it leaves the board and its
// cell receives the next element of its own generator sequence. The draws of a hatching come
// from a generator seeded from the egg's two seeds at that moment, so an egg hatches into the
// same content whatever the turn. Pooled; the egg owns its sequence.

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/generator/sequence/instances/Generator.h"

namespace match3 {

class EngineChipEgg final : public Chip {
public:
    static const ChipEventID ConvertBeginID;
    static const ChipEventID ConvertID;

    static EngineChipEgg* Make(Field& field, int32_t level, int32_t seed1, int32_t seed2);
    // "level", "s1", "s2" (defaults 0; "invalid_chip_level" for a level outside 0 to 4); the
    // sequence is read by read.
    static EngineChipEgg* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<EngineChipEgg>;
    }
    std::string getDescription() const override { return "egg"; }
    std::string getID() const override { return "egg"; }
    int32_t getLevels() const override { return level + 1; }
    bool isContainer() const override { return true; }
    bool isBadGuy() const override { return true; }
    bool canSwap() const override { return true; }
    bool isReactive() const override { return !converting && Chip::isReactive(); }
    bool willRespondToNearMatch(const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(int32_t) const override { return true; }
    bool isCoveringFossil(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    // "level", "s1", "s2", then the object "gen" with the sequence when it has one.
    void save(kestrel::IStore& store) const override;
    // The object "gen", when present, as the egg's sequence.
    void read(Match3Engine& engine, kestrel::IRead& read) override;

    int32_t level = 0;
    int32_t seed1 = 0;
    int32_t seed2 = 0;
    // What the egg hatches into; none: it leaves its cell empty.
    sequence::GeneratorPtr generator;
    bool converting = false;

private:
    void hatch(Field& field);
};

}  // namespace match3
