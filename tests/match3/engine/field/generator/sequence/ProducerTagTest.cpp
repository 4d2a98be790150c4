/*
 * Pins the static table of producer tags, the lookup of a tag by its text, and the way
 * GeneratorTags sorts what a step delivers into one group per layer. Tags and layers are single
 * static objects, so they are compared by address throughout. A GeneratorTags record is taken with
 * Make, filled through get_group and given back with dispose, after which it may be taken again.
 */
#include "match3/engine/field/generator/sequence/ProducerTag.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/generator/sequence/GeneratorTags.h"
#include "match3/engine/field/generator/sequence/ProducerLayer.h"

using namespace match3;
using namespace match3::sequence;

namespace {

// Checks a few positions as well as the size, so a tag created in the middle of the table shows up
// as a shift of those behind it.
TEST(ProducerTag, AllHoldsTheSixtyNineTagsInCreationOrder) {
    const auto& all = ProducerTag::All();
    ASSERT_EQ(all.size(), 69u);
    EXPECT_EQ(all.front(), &ProducerTag::ColorPurple);
    EXPECT_EQ(all[6], &ProducerTag::ColorSuper);
    EXPECT_EQ(all[29], &ProducerTag::Chip);
    EXPECT_EQ(all[62], &ProducerTag::Layer1);
    EXPECT_EQ(all.back(), &ProducerTag::NonstandardPlaceholder);
}

// A sample of rows from each kind of tag. Purple has short form "1" and data1 2, yellow "6" and 7,
// so data1 is one above the digit. Plain colours have priority 0 and the other rows 1. Level tags
// have no layer of their own and carry the level in data1.
TEST(ProducerTag, RowsCarryLayerDataPriorityFlagsAndKind) {
    using P = ProducerTag;
    struct Row {
        const ProducerTag* tag;
        const char* id;
        const char* shortForm;  // "" for none
        const ProducerLayer* layer;
        // kind is a set of bits, so a tag can belong to several kinds: gum is both cover and tile,
        // and bird is a chip that takes a level. It can also be 0, as for super, which does not
        // count as KIND_COLOR.
        int32_t data1, priority, flags, kind;
    };
    const Row rows[] = {
        {&P::ColorPurple, "purple", "1", &ProducerLayer::Chip, 2, 0, 0, P::KIND_COLOR},
        {&P::ColorYellow, "yellow", "6", &ProducerLayer::Chip, 7, 0, 0, P::KIND_COLOR},
        {&P::ColorSuper, "super", "S", &ProducerLayer::Chip, 1, 1, 0, 0},
        {&P::DirVer, "ver", "|", &ProducerLayer::Chip, 0, 1, 0, 0},
        {&P::Normal, "normal", "N", &ProducerLayer::Chip, 0, 1, 1, P::KIND_CHIP},
        {&P::AltTint, "alttint", "", &ProducerLayer::Chip, 0, 1, 0, 0},
        {&P::Bird, "bird", "", &ProducerLayer::Chip, 0, 1, 0, P::KIND_CHIP | P::KIND_LEVELLED},
        {&P::Coin, "coin", "", &ProducerLayer::Chip, 0, 1, 0, P::KIND_CHIP},
        {&P::Fish, "fish", "F", &ProducerLayer::Chip, 0, 1, 0, 0},
        {&P::Bee, "bee", "", &ProducerLayer::Honey, 0, 1, 0, 0},
        {&P::Hotlava, "hotlava", "", &ProducerLayer::Chocolate, 0, 1, 0, P::KIND_COVER},
        {&P::Bank, "bank", "", &ProducerLayer::Chest, 0, 1, 0, P::KIND_COVER},
        {&P::Gum, "gum", "", &ProducerLayer::Gum, 0, 1, 0, P::KIND_COVER | P::KIND_TILE},
        {&P::Grass, "grass", "", &ProducerLayer::Golden, 0, 1, 0, P::KIND_TILE},
        {&P::Energycube, "energycube", "", &ProducerLayer::Energycube, 0, 1, 0, P::KIND_SUBCHIP},
        {&P::Layer3, "v3", "", nullptr, 3, 1, 0, P::KIND_LEVEL},
        {&P::None, "none", "", &ProducerLayer::None, 0, 1, 1, 0},
        {&P::NonstandardPlaceholder, "placeholder", "", &ProducerLayer::None, 0, 1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.tag->id, r.id);
        EXPECT_EQ(r.tag->shortForm.value_or(""), r.shortForm);
        EXPECT_EQ(r.tag->layer, r.layer);
        EXPECT_EQ(r.tag->data1, r.data1);
        EXPECT_EQ(r.tag->layerPriority, r.priority);
        EXPECT_EQ(r.tag->flags, r.flags);
        EXPECT_EQ(r.tag->kind, r.kind);
    }
}

TEST(ProducerTag, FindTakesIdsAndShortFormsOnly) {
    EXPECT_EQ(ProducerTag::Find("1"), &ProducerTag::ColorPurple);
    EXPECT_EQ(ProducerTag::Find("purple"), &ProducerTag::ColorPurple);
    EXPECT_EQ(ProducerTag::Find("|"), &ProducerTag::DirVer);
    EXPECT_EQ(ProducerTag::Find("-"), &ProducerTag::DirHor);
    EXPECT_EQ(ProducerTag::Find("placeholder"), &ProducerTag::NonstandardPlaceholder);
    EXPECT_EQ(ProducerTag::Find("none"), &ProducerTag::None);
    // Lookup is exact: case matters, "12" is not split into two colours, and a tag's data1 is not
    // a name for it.
    for (const char* text : {"0", "7", "12", "Purple", "", "v6"})
        EXPECT_EQ(ProducerTag::Find(text), nullptr) << text;
    // Every id and short form names its own tag: no text is entered twice.
    size_t entries = 0;
    for (const ProducerTag* tag : ProducerTag::All()) {
        // If two tags shared a text, Find could return only one of them and this check would fail
        // for the other.
        EXPECT_EQ(ProducerTag::Find(tag->id), tag);
        ++entries;
        if (tag->shortForm) {
            EXPECT_EQ(ProducerTag::Find(*tag->shortForm), tag);
            ++entries;
        }
    }
    // 69 ids plus 18 short forms make 87 texts, so adding a tag or a short form means changing
    // this sum.
    EXPECT_EQ(entries, 69u + 18u);
}

// Four calls give three groups, because the second request for the chip layer returns the group
// already there. Purple was added twice and is listed twice: repeated tags are kept.
TEST(GeneratorTags, GroupsStandInTheOrderTheirLayersFirstReceivedSomething) {
    GeneratorTags* tags = GeneratorTags::Make();
    tags->get_group(&ProducerLayer::Chip).add(ProducerTag::ColorPurple);
    tags->get_group(&ProducerLayer::Stone).add(ProducerTag::Stone);
    // A null layer is a key like any other and gets a group of its own.
    tags->get_group(nullptr).add_numbers(7);
    tags->get_group(&ProducerLayer::Chip).add(ProducerTag::ColorPurple);
    const auto& groups = tags->get_groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->layer, &ProducerLayer::Chip);
    EXPECT_EQ(groups[0]->tags, (std::vector<const ProducerTag*>{&ProducerTag::ColorPurple,
                                                                &ProducerTag::ColorPurple}));
    EXPECT_EQ(groups[1]->layer, &ProducerLayer::Stone);
    EXPECT_EQ(groups[2]->layer, nullptr);
    EXPECT_EQ(groups[2]->numbers, std::vector<int32_t>{7});
    tags->dispose();

    // A record taken again after dispose starts without groups, and its groups are empty.
    GeneratorTags* again = GeneratorTags::Make();
    EXPECT_TRUE(again->get_groups().empty());
    // The stone layer held a tag in the first round, so leftovers in a reused group would show up
    // here.
    GeneratorTagsGroup& group = again->get_group(&ProducerLayer::Stone);
    EXPECT_TRUE(group.tags.empty());
    EXPECT_TRUE(group.numbers.empty());
    EXPECT_TRUE(group.generators.empty());
    again->dispose();
}

}  // namespace
