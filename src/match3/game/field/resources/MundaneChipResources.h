#pragma once
// The shared instances of the plain and bonus chips of one tag in every exact colour, looked
// up with warnings (a missing symbol gives the fallback picture). Lists are indexed by the
// colour's position in Color::ALL; the colorless position stays empty and only normalChips
// holds a chip at the position of super. The open tint chips carry no tag, so every tag shows
// the same open tint pictures.

#include <array>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/level/Color.h"

namespace match3 {

class ResourceBuilder;

class MundaneChipResources {
public:
    using ChipList = std::array<kestrel::DisplayObjectRef, Color::Count>;

    explicit MundaneChipResources(std::string tag = "");

    void initialize(ResourceBuilder& builder);

    const std::string& tag() const { return tag_; }

    ChipList normalChips;
    ChipList bombChips;
    ChipList mineChips;
    ChipList lineHorChips;
    ChipList lineVerChips;
    ChipList tintBombChips;
    ChipList tintBombChipsOpen;
    kestrel::DisplayObjectRef omniChip;

private:
    std::string tag_;
};

}  // namespace match3
