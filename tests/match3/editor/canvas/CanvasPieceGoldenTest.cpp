// The chip, subchip, tile and mutator views' symbols, the road arms, the belt turns and the
// colour conversion against tests/data/editor-canvas/golden.txt, written by
// tests/tools/canvas_golden.py from the rules alone.
#include <gtest/gtest.h>

#include "CanvasGoldenLines.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "match3/editor/canvas/objects/CanvasChip.h"
#include "match3/editor/canvas/objects/CanvasMutator.h"
#include "match3/editor/canvas/objects/CanvasSubchip.h"
#include "match3/editor/canvas/objects/CanvasTile.h"
#include "match3/editor/canvas/objects/TileRoadObject.h"
#include "match3/level/CellMutator.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipAltLine.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipFood.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTypeBird.h"
#include "match3/level/chip/ChipTypeClam.h"
#include "match3/level/chip/ChipTypeCookie.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipTypeGrassBall.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileJam.h"
#include "match3/level/tile/TileRegistry.h"
#include "math/HSV.h"

using match3::CanvasChip;
using match3::ChipRegistry;
using match3::Color;

namespace {
// The level model's kind for a golden chip line's kind, colour, fishy flag, level and
// parameter.
const match3::ChipType* chipKind(const std::string& id, const Color* color, bool fishy,
                                 int32_t level, int32_t param) {
    // The fishy flag picks between two registries of the same class. Only the first six ids below
    // read from it, so for every other id the flag changes nothing in the kind returned.
    match3::ChipMundaneRegistry& mundane = fishy ? ChipRegistry::Fishy() : ChipRegistry::Regulars();
    // The parameter means something different per kind. Line and altline read it as a direction,
    // where zero is vertical and any other value horizontal. Bird and grassball take it as a
    // number, and clam as a yes or no.
    const match3::Direction& direction =
        param ? match3::Direction::Horizontal : match3::Direction::Vertical;
    // Kinds that take a colour dereference the pointer without a check, so a golden line for one
    // of them must name a colour and not carry "-".
    if (id == "normal")
        return &mundane.Normal(*color);
    if (id == "tint")
        return &mundane.Tint(*color);
    if (id == "mine")
        return &mundane.Mine(*color);
    if (id == "bomb")
        return &mundane.Bomb(*color);
    if (id == "line")
        return &mundane.Line(*color, direction);
    if (id == "omni")
        return &mundane.Omni();
    if (id == "diamond")
        return &ChipRegistry::Diamond();
    if (id == "character")
        return &match3::Character::Bear().characterChip();
    if (id == "altmine")
        return &ChipRegistry::AltMine();
    if (id == "altbomb")
        return &ChipRegistry::AltBomb();
    if (id == "altomni")
        return &ChipRegistry::AltOmni();
    if (id == "coin")
        return &ChipRegistry::Coin();
    if (id == "magicchip")
        return &ChipRegistry::MagicChip();
    if (id == "chocolate")
        return &ChipRegistry::Chocolate();
    if (id == "fish")
        return &ChipRegistry::Fish();
    if (id == "food")
        return &ChipRegistry::Food(level);
    if (id == "wafer")
        return &ChipRegistry::Wafer(level);
    if (id == "egg")
        return &ChipRegistry::Egg(level);
    if (id == "cookie")
        return &match3::ChipTypeCookie::Get(level);
    if (id == "waterfish")
        return &match3::ChipWaterFish::Get(*color);
    if (id == "snail")
        return &match3::ChipSnail::Get(*color);
    if (id == "frog")
        return &match3::ChipFrog::Get(*color, 0, level);
    if (id == "bird")
        return &ChipRegistry::Bird(param);
    if (id == "clam")
        return &ChipRegistry::Clam(param != 0);
    // This getter already returns a pointer, so its result is passed on as it is, and a null would
    // be caught by the caller's assertion.
    if (id == "grassball")
        return match3::ChipTypeGrassBall::Get(param, level);
    if (id == "altline")
        return &ChipRegistry::AltLine(direction);
    // An id that no branch knows ends here, and the caller's ASSERT_NE then stops the test and
    // prints the id. A new kind in the golden lines therefore needs its own branch above.
    return nullptr;
}

// Golden lines write "-" where there is no name, so an empty symbol name is turned into the same
// word before the comparison.
std::string orDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

TEST(CanvasPieceGolden, ChipSymbolOfEveryKindColourFishyFlagAndLevel) {
    const auto lines = testing_support::canvasGoldenLines("chip");
    // Without a lower bound, an empty or cut-down set of lines would let the loop pass with little
    // or nothing compared.
    ASSERT_GT(lines.size(), 150u);
    for (const auto& w : lines) {
        // The words are id, colour or "-", fishy flag, level, parameter, symbol and child symbol.
        // The exact count is asserted first because the code below indexes up to w[6].
        ASSERT_EQ(w.size(), 7u);
        const Color* color = w[1] == "-" ? nullptr : &testing_support::GoldenColor(w[1]);
        const match3::ChipType* kind =
            chipKind(w[0], color, w[2] == "1", std::stoi(w[3]), std::stoi(w[4]));
        ASSERT_NE(kind, nullptr) << w[0];
        // This checks chipKind itself: a branch that returned the wrong kind would otherwise show
        // up only as a puzzling symbol mismatch.
        EXPECT_EQ(kind->id(), w[0]);
        EXPECT_EQ(orDash(CanvasChip::SymbolName(*kind)), w[5]) << kind->getName();
        EXPECT_EQ(orDash(CanvasChip::ChildSymbolName(*kind)), w[6]) << kind->getName();
    }
}

TEST(CanvasPieceGolden, SubchipTileAndMutatorSymbols) {
    const auto subchips = testing_support::canvasGoldenLines("subchip");
    ASSERT_EQ(subchips.size(), 1u);
    EXPECT_EQ(match3::CanvasSubchip::SymbolName(match3::SubchipRegistry::Energycube()),
              subchips[0][1]);

    // The receiver is a TileJam built here with an id of its own, so the same class is tested
    // under two ids, "jam" and "jam_receiver".
    static const match3::TileJam receiver("jam_receiver");
    const auto tiles = testing_support::canvasGoldenLines("tile");
    ASSERT_EQ(tiles.size(), 8u);
    for (const auto& w : tiles) {
        const int32_t level = std::stoi(w[1]);
        // The grass branch is cast to the base type because pointers to two different derived
        // classes have no common type in a conditional expression. Any id not listed falls through
        // to the receiver, and the id check that follows then fails for it.
        const match3::TileType* kind =
            w[0] == "golden"  ? &match3::TileRegistry::Golden(level)
            : w[0] == "ice"   ? &match3::TileRegistry::Ice(level)
            : w[0] == "grass" ? static_cast<const match3::TileType*>(&match3::TileGrass::Instance())
            : w[0] == "jam"   ? &match3::TileRegistry::Jam()
            : w[0] == "gum"   ? &match3::TileRegistry::Gum()
                              : &receiver;
        EXPECT_EQ(kind->id(), w[0]);
        EXPECT_EQ(orDash(match3::CanvasTile::SymbolName(*kind)), w[2]) << w[0] << " " << level;
    }

    const auto mutators = testing_support::canvasGoldenLines("mutator");
    // Tying the count to the model's own list means that a mutator added there fails this test
    // until it gets a golden line.
    ASSERT_EQ(mutators.size(), match3::CellMutator::All.size());
    for (const auto& w : mutators) {
        const match3::CellMutator* mutator = match3::CellMutator::Find(w[0]);
        ASSERT_NE(mutator, nullptr) << w[0];
        const auto look = match3::CanvasMutator::LookOf(*mutator);
        EXPECT_EQ(look.symbol, w[1]);
        // The comparison is exact, so the golden text has to parse to the very double that LookOf
        // returns.
        EXPECT_EQ(look.scale, std::stod(w[2])) << w[0];
    }
}

TEST(CanvasPieceGolden, RoadArmsAndBeltTurns) {
    const auto roads = testing_support::canvasGoldenLines("road");
    // Sixteen lines match the sixteen values of a four-bit mask. In each line word 0 is the mask,
    // word 2 the circle flag, and the arm angles start at index 4.
    ASSERT_EQ(roads.size(), 16u);
    for (const auto& w : roads) {
        const auto arms = match3::TileRoadObject::ArmsOf(std::stoi(w[0]));
        EXPECT_EQ(arms.circle ? "1" : "0", w[2]) << "mask " << w[0];
        std::vector<std::string> degrees;
        // Only the first count entries of rotations are read. Radians are rounded to whole degrees
        // so they can be compared as text: pi / 2 becomes "90". The order of the arms counts too,
        // since whole vectors are compared.
        for (int32_t i = 0; i < arms.count; ++i)
            degrees.push_back(std::to_string(
                std::lround(arms.rotations[static_cast<size_t>(i)] * 180 / std::numbers::pi)));
        // A mask without arms has "-" in the golden line, so the empty list gets the same single
        // word.
        if (degrees.empty())
            degrees.push_back("-");
        EXPECT_EQ(degrees, std::vector<std::string>(w.begin() + 4, w.end())) << "mask " << w[0];
    }
    const auto belts = testing_support::canvasGoldenLines("belt");
    ASSERT_EQ(belts.size(), 16u);
    for (const auto& w : belts) {
        const auto belt = match3::CanvasTile::BeltOf(std::stoi(w[0]), std::stoi(w[1]));
        EXPECT_EQ(belt.symbol, w[2]) << w[0] << " to " << w[1];
        // Converting degrees to radians can differ in the last bits from the way BeltOf gets its
        // angle, hence a tolerance here where the symbol and the mirror flag are compared exactly.
        EXPECT_NEAR(belt.rotation, std::stod(w[3]) * std::numbers::pi / 180, 1e-12)
            << w[0] << " to " << w[1];
        EXPECT_EQ(belt.mirrored, w[4] == "1") << w[0] << " to " << w[1];
    }
}

TEST(CanvasPieceGolden, HsvToRgb) {
    const auto lines = testing_support::canvasGoldenLines("hsv");
    ASSERT_GE(lines.size(), 5u);
    for (const auto& w : lines) {
        // The result packs red above bit 16, green in bits 8 to 15 and blue in the low byte, so
        // 0xFF8000 reads as "255 128 0". Red is not masked, so a stray bit above the 24 colour
        // bits would make it too large and fail the line.
        const uint32_t rgb = kestrel::HSV::ToRGB(std::stod(w[0]), std::stod(w[1]), std::stod(w[2]));
        EXPECT_EQ(std::to_string(rgb >> 16) + " " + std::to_string((rgb >> 8) & 255) + " " +
                      std::to_string(rgb & 255),
                  w[3] + " " + w[4] + " " + w[5])
            << w[0] << " " << w[1] << " " << w[2];
    }
    // Values no golden line can carry: every channel stays a byte.
    EXPECT_EQ(kestrel::HSV::ToRGB(NAN, 1, 1) >> 24, 0u);
    // A hue far beyond any integer range together with a NaN value has to come out as exactly
    // black, not merely as some colour.
    EXPECT_EQ(kestrel::HSV::ToRGB(1e300, 1, NAN), 0u);
}

}  // namespace
