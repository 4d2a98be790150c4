/*
 * Checks the linked list of cover templates that belongs to one cell. The list starts at top,
 * follows next and stays sorted by layer, with at most one template on a layer, so put either
 * inserts at the right place or replaces what was there. Tests build a set with put, then flatten
 * it to a list of types and compare both content and order. Types are shared objects compared by
 * address, while templates are separate objects that carry the links.
 */
#include "match3/level/cover/CoverTemplateSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"

namespace match3 {
namespace {

// Walks the list from top and keeps its order, so comparing the result also checks sorting.
std::vector<const CoverType*> kinds(const CoverTemplateSet& set) {
    std::vector<const CoverType*> out;
    for (CoverTemplate* t = set.top; t; t = t->next)
        out.push_back(t->type);
    return out;
}

TEST(CoverTemplateSetTest, KindsOnOneLayerReplaceEachOther) {
    const struct {
        const CoverType* first;
        const CoverType* second;
    } pairs[] = {
        {&CoverRegistry::Chest(), &CoverRegistry::Bank()},
        {&CoverRegistry::Stone(2), &CoverRegistry::ColoredStone(Color::Red, 1)},
        {&CoverRegistry::Jewel(Color::Blue, 3), &CoverRegistry::JewelSmall(Color::Blue, 3)},
        {&CoverRegistry::Honey(1), &CoverRegistry::HoneyBee(1)},
        {&CoverRegistry::Chocolate(0), &CoverRegistry::HotLava(1)},
        {&CoverRegistry::RedButterfly(0), &CoverRegistry::VioletButterfly(0)},
        {&CoverRegistry::RecieverJam(), &CoverRegistry::RecieverEnergycube()},
    };
    // Leaf and ice cream lie on either side of the tested layer. The second kind must take the
    // first one's place between them, which also shows that replacing keeps the links on both
    // sides intact.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.second->id());
        CoverTemplateSet set;
        set.put(CoverTemplate::Make(CoverRegistry::Leaf(0)));
        set.put(CoverTemplate::Make(*p.first));
        set.put(CoverTemplate::Make(CoverTypeIceCream::Get()));
        set.put(CoverTemplate::Make(*p.second));
        EXPECT_EQ(kinds(set), (std::vector<const CoverType*>{&CoverRegistry::Leaf(0), p.second,
                                                             &CoverTypeIceCream::Get()}));
    }
}

TEST(CoverTemplateSetTest, SausagePiecesAndTheDogShareACell) {
    CoverTemplateSet set;
    // The three are put in the reverse of their list order and none pushes another out, so the two
    // sausage sides count as separate layers and not as one kind.
    set.put(CoverTemplate::Make(CoverRegistry::Dog()));
    set.put(CoverTemplate::Make(CoverRegistry::Sausage(Side::Bottom)));
    set.put(CoverTemplate::Make(CoverRegistry::Sausage(Side::Right)));
    EXPECT_EQ(kinds(set), (std::vector<const CoverType*>{&CoverRegistry::Sausage(Side::Right),
                                                         &CoverRegistry::Sausage(Side::Bottom),
                                                         &CoverRegistry::Dog()}));
}

TEST(CoverTemplateSetTest, TheListStaysSortedAfterAnyOrderOfPuts) {
    // Listed in the order the set must produce; the index lists below refer to these positions.
    const std::vector<const CoverType*> byLayer{
        &CoverRegistry::Leaf(1),  &CoverRegistry::Bound(0),     &CoverRegistry::Garden(1, true),
        &CoverRegistry::Stone(0), &CoverRegistry::CatsBusket(), &CoverRegistry::MagicBox()};
    // Covers inserting at the end, at the front and in between. The third order, for example, puts
    // Garden, MagicBox, Leaf, Stone, Bound and then CatsBusket.
    const std::vector<std::vector<size_t>> orders{
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 5, 0, 3, 1, 4}, {3, 0, 4, 1, 5, 2}};
    for (const auto& order : orders) {
        CoverTemplateSet set;
        for (size_t i : order)
            set.put(CoverTemplate::Make(*byLayer[i]));
        EXPECT_EQ(kinds(set), byLayer);
        EXPECT_EQ(set.find(CoverLayer::Stone)->type, &CoverRegistry::Stone(0));
        // A layer with nothing on it gives nullptr, even when other layers are filled.
        EXPECT_EQ(set.find(CoverLayer::Padlock), nullptr);
    }
}

TEST(CoverTemplateSetTest, FindAndRemoveLeaveStrangersAlone) {
    CoverTemplateSet set;
    EXPECT_FALSE(set.hasAny());
    EXPECT_EQ(set.find(CoverLayer::Gum), nullptr);
    CoverTemplate* gum = CoverTemplate::Make(CoverRegistry::Gum());
    CoverTemplate* stone = CoverTemplate::Make(CoverRegistry::Stone(1));
    set.put(gum);
    set.put(stone);
    CoverTemplateSet other;
    // Same type as gum but a different object, so removing it from set tests that remove goes by
    // the template itself and not by its layer or type.
    CoverTemplate* foreign = CoverTemplate::Make(CoverRegistry::Gum());
    other.put(foreign);
    set.remove(foreign);
    // Removing nullptr is allowed and does nothing.
    set.remove(nullptr);
    EXPECT_EQ(kinds(set),
              (std::vector<const CoverType*>{&CoverRegistry::Gum(), &CoverRegistry::Stone(1)}));
    EXPECT_EQ(other.top, foreign);
    set.remove(gum);
    // A removed template is unlinked, so it no longer points into the list it left.
    EXPECT_EQ(gum->next, nullptr);
    EXPECT_EQ(set.top, stone);
    // Remove does not dispose, which leaves the template to the caller.
    gum->dispose();
    set.reset();
    EXPECT_FALSE(set.hasAny());
}

}  // namespace
}  // namespace match3
