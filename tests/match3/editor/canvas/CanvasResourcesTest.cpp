/*
 * Checks what the canvas resources prepare from a symbol collection, once with the gravity symbols
 * registered and once with almost nothing registered. Each test fills a collection, calls
 * initialize, and then reads the public fields. The first follows the sixteen diagonal masks to
 * their stamps. The second shows that missing names still leave usable fields and are logged in a
 * fixed order, so the order of look-ups in initialize is part of what is tested.
 */
#include "match3/editor/canvas/CanvasResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NamedSymbol.h"
#include "support/LogCapture.h"

using kestrel::DisplayCollection;
using match3::CanvasResources;

namespace {

TEST(CanvasResources, DiagonalStampsFollowTheMaskEachAnObjectOfItsOwn) {
    DisplayCollection collection;
    for (const char* name :
         {"Editor.GravityDiaNone", "Editor.GravityDiaLeftTop", "Editor.GravityDiaLeftBottom",
          "Editor.GravityDiaLeft", "Editor.GravityDiaRightTop", "Editor.GravityDiaTop",
          "Editor.GravityDiaRightBottom", "Editor.GravityDiaBottom", "Editor.GravityDiaRight",
          "Editor.GravityDiaInvalid"})
        collection.addTemplate(name, std::make_shared<canvas_testing::NamedSymbol>(name));
    // The collection is filled before initialize runs, because the names are resolved during that
    // call.
    CanvasResources resources;
    resources.initialize(collection);
    // Bits: left-top 1, left-bottom 2, right-top 4, right-bottom 8.
    const std::vector<std::string> expected{
        "Editor.GravityDiaNone",    "Editor.GravityDiaLeftTop",  "Editor.GravityDiaLeftBottom",
        "Editor.GravityDiaLeft",    "Editor.GravityDiaRightTop", "Editor.GravityDiaTop",
        "Editor.GravityDiaInvalid", "Editor.GravityDiaInvalid",  "Editor.GravityDiaRightBottom",
        "Editor.GravityDiaInvalid", "Editor.GravityDiaBottom",   "Editor.GravityDiaInvalid",
        "Editor.GravityDiaRight",   "Editor.GravityDiaInvalid",  "Editor.GravityDiaInvalid",
        "Editor.GravityDiaInvalid"};
    // One bit picks a corner, and two bits on the same side pick that side: 1 + 2 = 3 is left, 1 +
    // 4 = 5 top, 2 + 8 = 10 bottom, 4 + 8 = 12 right. The opposite corners, 6 and 9, and all masks
    // with three or four bits are invalid.
    for (size_t mask = 0; mask < expected.size(); ++mask) {
        ASSERT_TRUE(resources.diagGravitySymbols[mask]) << mask;
        EXPECT_EQ(resources.diagGravitySymbols[mask]->name(), expected[mask]) << mask;
        // Seven masks share the invalid name, so equal names are fine but equal pointers are not.
        // Comparing each mask with the lower ones covers every pair once.
        for (size_t other = 0; other < mask; ++other)
            EXPECT_NE(resources.diagGravitySymbols[mask].get(),
                      resources.diagGravitySymbols[other].get());
    }
}

TEST(CanvasResources, ACollectionWithoutEditorSymbolsStillGivesEveryField) {
    // The log is created before initialize runs, so it catches every warning compared at the end.
    testing_support::LogCapture log;
    DisplayCollection collection;
    // One text format and one symbol are registered, so the test also shows that a name that is
    // found is used and is left out of the warnings.
    auto snailFormat = std::make_shared<kestrel::platform::TextFormat>();
    collection.addTextFormat("Text.Editor.SnailInline", snailFormat);
    collection.addTemplate("GameField.ArrowFallaway", std::make_shared<canvas_testing::NamedSymbol>(
                                                          "GameField.ArrowFallaway"));
    CanvasResources resources;
    resources.initialize(collection);

    // The resources keep a pointer to the collection, so the collection has to outlive them.
    EXPECT_EQ(resources.display, &collection);
    EXPECT_EQ(resources.cellFallAway->name(), "GameField.ArrowFallaway");
    // Stamps exist even when their symbol is missing, so code that draws them needs no null check.
    for (const auto* stamp : {&resources.cellLight, &resources.cellDark, &resources.cellFallThrough,
                              &resources.diagBlocked, &resources.zoneBorder, &resources.roadCircle,
                              &resources.roadPiece})
        ASSERT_TRUE(*stamp);
    // These three fields hold templates directly, and a missing name gives them the collection's
    // own null template, compared here by identity.
    EXPECT_EQ(resources.modifyView, collection.nullTemplate());
    EXPECT_EQ(resources.zoneLabel, collection.nullTemplate());
    EXPECT_EQ(resources.gravityArrow, collection.nullTemplate());
    // The style shares the registered format; the missing ones share the default format.
    EXPECT_EQ(resources.snail_inline_style->format, snailFormat);
    for (const auto* style :
         {&resources.snail_lut_style, &resources.liquidLevelStyle, &resources.aquariumLevelStyle,
          &resources.drillCountStyle, &resources.drillPriorityStyle, &resources.magicboxLabelStyle})
        EXPECT_EQ((*style)->format, collection.getDefaultTextFormat());

    // Each missing name warned once, in the order of preparation.
    std::vector<std::string> warned;
    for (const auto& line : log.at("warning"))
        warned.push_back(line.text);
    // The gravity names at the end follow the masks upwards. The invalid one stands where mask 6
    // first needs it, between top (5) and right-bottom (8), and does not return for the later
    // invalid masks.
    const std::vector<std::string> expected{"Missing symbol 'Editor.EditorCellLight'",
                                            "Missing symbol 'Editor.EditorCellDark'",
                                            "Missing symbol 'Editor.CellFallthrough'",
                                            "Missing symbol 'Editor.ModifiedView'",
                                            "Missing symbol 'Editor.ZoneLabel'",
                                            "Missing symbol 'Editor.GravityArrow'",
                                            "Missing symbol 'Editor.GravityDiaBlocked'",
                                            "Missing symbol 'Editor.ZoneBorder'",
                                            "Missing symbol 'Editor.RoadCircle'",
                                            "Missing symbol 'Editor.RoadPiece'",
                                            "Missing text format 'Text.Editor.SnailLUT'",
                                            "Missing text format 'Text.Editor.LiquidLevel'",
                                            "Missing text format 'Text.Editor.AquariumLevel'",
                                            "Missing text format 'Text.Editor.DrillCount'",
                                            "Missing text format 'Text.Editor.DrillPriority'",
                                            "Missing text format 'Text.Editor.MagicBoxLabel'",
                                            "Missing symbol 'Editor.GravityDiaNone'",
                                            "Missing symbol 'Editor.GravityDiaLeftTop'",
                                            "Missing symbol 'Editor.GravityDiaLeftBottom'",
                                            "Missing symbol 'Editor.GravityDiaLeft'",
                                            "Missing symbol 'Editor.GravityDiaRightTop'",
                                            "Missing symbol 'Editor.GravityDiaTop'",
                                            "Missing symbol 'Editor.GravityDiaInvalid'",
                                            "Missing symbol 'Editor.GravityDiaRightBottom'",
                                            "Missing symbol 'Editor.GravityDiaBottom'",
                                            "Missing symbol 'Editor.GravityDiaRight'"};
    // Whole lists are compared, so a name added to initialize, dropped from it or looked up in
    // another place has to be changed here as well.
    EXPECT_EQ(warned, expected);
}

}  // namespace
