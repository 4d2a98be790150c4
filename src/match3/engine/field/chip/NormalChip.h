#pragma once
// The regular coloured chip, by far the most common piece on the board. Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class NormalChip final : public ColorChip {
public:
    // A fresh chip without a colour; callers set it with withColor.
    static NormalChip* Make(Field& field);
    // The same as Make; the colour and the fish come afterwards through read.
    static NormalChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<NormalChip>;
    }
    std::string getDescription() const override { return "regular"; }
    std::string getID() const override { return "normal"; }
    const ChipKind* getKind() const override;
    // The exact colours and the super colour.
    bool willAcceptColor(const EngineColor* c) const override;
    int32_t getSpecialGenPriority(const SpecialGeneratorType& type) const override;
    bool isMorphedWithBonus() const override { return !isDecaying(); }
    int32_t willAcceptChocolate() const override { return 2; }
    // A fishy chip takes part only in a weak reshuffle.
    bool canReshuffle(bool weak) const override { return weak || !fishy; }
};

}  // namespace match3
