/*
 * Composes symbol names from the tag, the chip kind and the colour, and stores one instance from
 * the builder for each.
 */
#include "match3/game/field/resources/MundaneChipResources.h"

#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

namespace {

// "Purple" for purple: the colour's name with its first letter in capitals.
std::string capitalName(const Color& color) {
    std::string name(color.getName());
    // Works only on a lowercase ASCII letter, as 'p' to 'P'; the name must not be empty.
    name.front() = static_cast<char>(name.front() - 'a' + 'A');
    return name;
}

}  // namespace

MundaneChipResources::MundaneChipResources(std::string tag) : tag_(std::move(tag)) {}

void MundaneChipResources::initialize(ResourceBuilder& builder) {
    const std::string chip = "Chip" + tag_;
    for (const Color* color : Color::Exacts) {
        const std::string colour = "_" + capitalName(*color);
        // The slot comes from the colour itself and not from a loop count, so readers can index
        // with get_index() whatever the order of Exacts.
        const auto at = static_cast<size_t>(color->get_index());
        normalChips[at] = builder.createObject(chip + "Regular" + colour);
        mineChips[at] = builder.createObject(chip + "Mine" + colour);
        bombChips[at] = builder.createObject(chip + "Bomb" + colour);
        tintBombChips[at] = builder.createObject(chip + "Tint" + colour);
        // With the tag "Special" the closed picture is "ChipSpecialTint_Purple" but this one is
        // "ChipTint_Purple_Open".
        tintBombChipsOpen[at] = builder.createObject("ChipTint" + colour + "_Open");
        lineHorChips[at] = builder.createObject(chip + "LineH" + colour);
        lineVerChips[at] = builder.createObject(chip + "LineV" + colour);
    }
    normalChips[static_cast<size_t>(Color::Super.get_index())] =
        builder.createObject(chip + "Super");
    omniChip = builder.createObject(chip + "Omni");
}

}  // namespace match3
