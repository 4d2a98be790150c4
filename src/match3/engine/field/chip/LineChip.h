#pragma once
// The line bonus of the default set: a coloured chip with a direction. Activated, it waits
// its explode time and fires two arrows from its cell in opposite directions along it. Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class Direction;

class LineChip final : public ColorChip {
public:
    static LineChip* Make(Field& field, const Direction& direction);
    // "dir" (default true): true for horizontal; the colour and the fish come afterwards
    // through read.
    static LineChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    std::string getDescription() const override { return "line"; }
    std::string getID() const override { return "line"; }
    const ChipKind* getKind() const override;
    // The colour keys, then "dir".
    void save(kestrel::IStore& store) const override;

    const Direction* direction() const { return direction_; }

protected:
    void initialize(Field& field) override;

private:
    const Direction* direction_ = nullptr;
};

}  // namespace match3
