// The chip sets: every bonus kind in the six exact colours at the colours' list positions,
// the super chip only among the plain chips, open tint chips shared by every tag, and a
// warning with the fallback picture for each missing symbol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/MundaneChipResources.h"

namespace match3 {
namespace {

// The order matters: the expected lists are built by appending these names after two leading
// slots, so Purple stands at index 2 and Red, the fifth name, at 2 + 4 = 6.
const std::vector<std::string> kColours{"Purple", "Blue", "Green", "Orange", "Red", "Yellow"};

class MundaneChipResourcesTest : public resources_testing::BoardBundleRig {
protected:
    // Every chip symbol of the tag, and the open tint chips, which carry no tag.
    void addChips(const std::string& tag) {
        for (const std::string& colour : kColours) {
            for (const char* kind : {"Regular", "Mine", "Bomb", "Tint", "LineH", "LineV"})
                sprite("GameField.Chip" + tag + kind + "_" + colour);
            // This name is built without the tag, so filling the bundle for two tags adds the same
            // six open symbols both times.
            sprite("GameField.ChipTint_" + colour + "_Open");
        }
        sprites({"GameField.Chip" + tag + "Super", "GameField.Chip" + tag + "Omni"});
    }
};

// Two sets with different tags are filled from one bundle and compared as whole lists, so a chip
// at the wrong index fails as surely as a missing one.
TEST_F(MundaneChipResourcesTest, ListsHoldTheExactColoursAtTheirListPositions) {
    addChips("");
    addChips("Special");
    load();
    MundaneChipResources regular;
    regular.initialize(builder);
    MundaneChipResources special("Special");
    special.initialize(builder);

    struct List {
        MundaneChipResources::ChipList MundaneChipResources::*member;
        const char* kind;
    };
    // A null kind marks the list whose symbol names carry neither kind nor tag; the expectation
    // below takes its other branch for it.
    const List lists[] = {
        {&MundaneChipResources::normalChips, "Regular"},
        {&MundaneChipResources::mineChips, "Mine"},
        {&MundaneChipResources::bombChips, "Bomb"},
        {&MundaneChipResources::tintBombChips, "Tint"},
        {&MundaneChipResources::lineHorChips, "LineH"},
        {&MundaneChipResources::lineVerChips, "LineV"},
        {&MundaneChipResources::tintBombChipsOpen, nullptr},
    };
    for (const MundaneChipResources* set : {&regular, &special})
        for (const List& list : lists) {
            const auto& chips = set->*list.member;
            // The first two slots belong to no colour and read as empty text. Only the plain chips
            // fill slot 1, with "GameField.ChipSuper" for the untagged set and
            // "GameField.ChipSpecialSuper" for the other.
            std::vector<std::string> expected{"", ""};
            if (list.member == &MundaneChipResources::normalChips)
                expected[1] = "GameField.Chip" + set->tag() + "Super";
            for (const std::string& colour : kColours)
                expected.push_back(list.kind
                                       ? "GameField.Chip" + set->tag() + list.kind + "_" + colour
                                       : "GameField.ChipTint_" + colour + "_Open");
            std::vector<std::string> got;
            for (const auto& chip : chips)
                got.push_back(shown(chip));
            EXPECT_EQ(got, expected) << set->tag() << " " << (list.kind ? list.kind : "Open");
        }
    EXPECT_EQ(shown(regular.omniChip), "GameField.ChipOmni");
    EXPECT_EQ(shown(special.omniChip), "GameField.ChipSpecialOmni");
    // Instances are the set's own, even of a shared symbol.
    EXPECT_NE(regular.tintBombChipsOpen[2].get(), special.tintBombChipsOpen[2].get());
    EXPECT_TRUE(warnings().empty());
}

TEST_F(MundaneChipResourcesTest, EachMissingSymbolWarnsInLookupOrderAndShowsTheFallback) {
    addChips("");
    load();
    // No symbol was added for this tag, yet the open tint chips are still found because the call
    // for the empty tag put them in the bundle.
    MundaneChipResources bare("Bare");
    bare.initialize(builder);

    // The sequence is colour first, then kind, then the two single chips: 6 * 6 + 2 = 38 warnings.
    // The open tint chips are absent from it because they are found.
    std::vector<std::string> expected;
    for (const std::string& colour : kColours)
        for (const char* kind : {"Regular", "Mine", "Bomb", "Tint", "LineH", "LineV"})
            expected.push_back("Missing symbol: ChipBare" + std::string(kind) + "_" + colour);
    expected.push_back("Missing symbol: ChipBareSuper");
    expected.push_back("Missing symbol: ChipBareOmni");
    EXPECT_EQ(warnings(), expected);
    // A miss still leaves a picture in the slot, so code that indexes a list by colour gets an
    // object and not an empty entry.
    EXPECT_EQ(shown(bare.bombChips[Color::Red.get_index()]), ResourceBuilder::MissingSymbol);
    EXPECT_EQ(shown(bare.normalChips[Color::Super.get_index()]), ResourceBuilder::MissingSymbol);
    EXPECT_EQ(shown(bare.tintBombChipsOpen[Color::Red.get_index()]), "GameField.ChipTint_Red_Open");
    EXPECT_EQ(shown(bare.omniChip), ResourceBuilder::MissingSymbol);
}

}  // namespace
}  // namespace match3
