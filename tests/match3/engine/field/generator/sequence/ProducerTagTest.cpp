#include "match3/engine/field/generator/sequence/ProducerTag.h"

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/generator/sequence/GeneratorTags.h"
#include "match3/engine/field/generator/sequence/ProducerLayer.h"

using namespace match3;
using namespace match3::sequence;

namespace {

TEST(ProducerTag, AllHoldsTheSixtyNineTagsInCreationOrder) {
    const auto& all = ProducerTag::All();
    ASSERT_EQ(all.size(), 69u);
    EXPECT_EQ(all.front(), &ProducerTag::ColorPurple);
    EXPECT_EQ(all[6], &ProducerTag::ColorSuper);
    EXPECT_EQ(all[29], &ProducerTag::Chip);
    EXPECT_EQ(all[62], &ProducerTag::Layer1);
    EXPECT_EQ(all.back(), &ProducerTag::NonstandardPlaceholder);
}

TEST(ProducerTag, RowsCarryLayerDataPriorityAndFlags) {
    struct Row {
        const ProducerTag* tag;
        const char* id;
        const char* shortForm;  // "" for none
        const ProducerLayer* layer;
        int32_t data1, priority, flags;
    };
    const Row rows[] = {
        {&ProducerTag::ColorPurple, "purple", "1", &ProducerLayer::Chip, 2, 0, 0},
        {&ProducerTag::ColorYellow, "yellow", "6", &ProducerLayer::Chip, 7, 0, 0},
        {&ProducerTag::ColorSuper, "super", "S", &ProducerLayer::Chip, 1, 1, 0},
        {&ProducerTag::DirVer, "ver", "|", &ProducerLayer::Chip, 0, 1, 0},
        {&ProducerTag::Normal, "normal", "N", &ProducerLayer::Chip, 0, 1, 1},
        {&ProducerTag::Bee, "bee", "", &ProducerLayer::Honey, 0, 1, 0},
        {&ProducerTag::Hotlava, "hotlava", "", &ProducerLayer::Chocolate, 0, 1, 0},
        {&ProducerTag::Bank, "bank", "", &ProducerLayer::Chest, 0, 1, 0},
        {&ProducerTag::Grass, "grass", "", &ProducerLayer::Golden, 0, 1, 0},
        {&ProducerTag::Layer3, "v3", "", nullptr, 3, 1, 0},
        {&ProducerTag::None, "none", "", &ProducerLayer::None, 0, 1, 1},
        {&ProducerTag::NonstandardPlaceholder, "placeholder", "", &ProducerLayer::None, 0, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.tag->id, r.id);
        EXPECT_EQ(r.tag->shortForm.value_or(""), r.shortForm);
        EXPECT_EQ(r.tag->layer, r.layer);
        EXPECT_EQ(r.tag->data1, r.data1);
        EXPECT_EQ(r.tag->layerPriority, r.priority);
        EXPECT_EQ(r.tag->flags, r.flags);
    }
}

TEST(ProducerTag, FindTakesIdsAndShortFormsOnly) {
    EXPECT_EQ(ProducerTag::Find("1"), &ProducerTag::ColorPurple);
    EXPECT_EQ(ProducerTag::Find("purple"), &ProducerTag::ColorPurple);
    EXPECT_EQ(ProducerTag::Find("|"), &ProducerTag::DirVer);
    EXPECT_EQ(ProducerTag::Find("-"), &ProducerTag::DirHor);
    EXPECT_EQ(ProducerTag::Find("placeholder"), &ProducerTag::NonstandardPlaceholder);
    EXPECT_EQ(ProducerTag::Find("none"), &ProducerTag::None);
    for (const char* text : {"0", "7", "12", "Purple", "", "v6"})
        EXPECT_EQ(ProducerTag::Find(text), nullptr) << text;
    // Every id and short form names its own tag: no text is entered twice.
    size_t entries = 0;
    for (const ProducerTag* tag : ProducerTag::All()) {
        EXPECT_EQ(ProducerTag::Find(tag->id), tag);
        ++entries;
        if (tag->shortForm) {
            EXPECT_EQ(ProducerTag::Find(*tag->shortForm), tag);
            ++entries;
        }
    }
    EXPECT_EQ(entries, 69u + 18u);
}

TEST(GeneratorTags, GroupsStandInTheOrderTheirLayersFirstReceivedSomething) {
    GeneratorTags* tags = GeneratorTags::Make();
    tags->get_group(&ProducerLayer::Chip).add(ProducerTag::ColorPurple);
    tags->get_group(&ProducerLayer::Stone).add(ProducerTag::Stone);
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
    GeneratorTagsGroup& group = again->get_group(&ProducerLayer::Stone);
    EXPECT_TRUE(group.tags.empty());
    EXPECT_TRUE(group.numbers.empty());
    EXPECT_TRUE(group.generators.empty());
    again->dispose();
}

}  // namespace
