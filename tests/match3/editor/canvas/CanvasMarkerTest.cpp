// The generator, portal and liquid markers and the canvas field's structure views: marker
// places, weight bars and link bands against tests/data/editor-canvas/golden.txt (written by
// tests/tools/canvas_golden.py from the rules alone), tints, seeded marks, portal symbols,
// liquid alphas, and how the field makes, selects and releases the views.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "NamedSymbol.h"
#include "PlainCanvasOwner.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/support/DrawRig.h"
#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasFossil.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/objects/CanvasLiquid.h"
#include "match3/editor/canvas/objects/CanvasPadlock.h"
#include "match3/editor/canvas/objects/CanvasPortal.h"
#include "match3/editor/canvas/objects/CanvasZone.h"
#include "match3/editor/canvas/tool/ToolLayer.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Portal.h"
#include "match3/level/PortalSet.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/padlock/PadlockSet.h"
#include "math/Transform2D.h"
#include "support/LogCapture.h"

using kestrel::DisplayObject;
using kestrel::testsupport::Drawn;
using match3::CanvasField;
using match3::CanvasGenerator;
using match3::CanvasLiquid;
using match3::CanvasPortal;
using match3::Color;
using match3::Side;

namespace {

// Returns the lines of the golden file that begin with kind, each split into words without that
// first one, so words[0] is the first value. A file that cannot be opened gives an empty list and
// no error, which is why the callers assert the number of lines before they loop.
std::vector<std::vector<std::string>> markerGolden(const std::string& kind) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-canvas/golden.txt");
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, word;
        words >> first;
        if (first != kind)
            continue;
        out.emplace_back();
        while (words >> word)
            out.back().push_back(word);
    }
    return out;
}

const Side& markerSide(const std::string& id) {
    const Side* side = Side::Find(id);
    if (!side)
        throw std::runtime_error("no side " + id);
    return *side;
}

// Equal as turns, whichever end of -pi..pi a half turn is stored at.
void expectSameTurn(double got, double expected, const std::string& what) {
    // The remainder takes the difference to the nearest whole turn: pi against -pi differs by 2 pi
    // and comes out as 0, while a quarter turn off stays at pi / 2 and fails.
    EXPECT_NEAR(std::remainder(got - expected, 2 * std::numbers::pi), 0, 1e-6) << what;
}

// A stamp of one unit quad, so each stamp drawn shows as four vertices.
class MarkerUnitStamp : public DisplayObject {
public:
    void doOwnRender(kestrel::Render2D& render) override {
        render.drawQuad(0, 0, 1, 1, 0, 0, 0, 0);
    }
};

std::array<uint32_t, 4> markerChannels(const kestrel::testsupport::Vertex& v) {
    // The fifth number of a vertex is its colour packed in 32 bits, with red in the lowest byte
    // and alpha in the highest: 0xFF00FFFF gives 255, 255, 0, 255, which is opaque yellow.
    const auto packed = static_cast<uint32_t>(v[4]);
    return {packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, packed >> 24};
}

class CanvasMarkerTest : public kestrel::testsupport::DrawRig {
protected:
    void SetUp() override {
        DrawRig::SetUp();
        // Each symbol carries its template's name, so a test can tell from picture->name() which
        // one a view has chosen. The templates have to be in the collection before the resources
        // are initialized from it.
        for (const char* name : {"Editor.BiPortalEditor", "Editor.TargetPortalEditor",
                                 "Editor.SourcePortalEditor", "GameField_light.Fossil_2x1"})
            collection.addTemplate(name, std::make_shared<canvas_testing::NamedSymbol>(name));
        resources.initialize(collection);
        field = DisplayObject::Make<CanvasField>(owner, resources);
        field->generatorSymbol = DisplayObject::Make<MarkerUnitStamp>();
        field->generatorSeededSymbol = DisplayObject::Make<MarkerUnitStamp>();
    }

    testing_support::PlainCanvasOwner owner;
    kestrel::DisplayCollection collection;
    match3::CanvasResources resources;
    match3::Level level;
    kestrel::DisplayRef<CanvasField> field;
};

TEST_F(CanvasMarkerTest, GoldenMarkerPlaces) {
    // The level is empty: getGenerator and getPortal make a view for a place on demand, with no
    // structure in the level behind it.
    field->reload(&level, false);
    const auto lines = markerGolden("generatorplace");
    ASSERT_EQ(lines.size(), 12u);
    // A line holds row, column and side, then the expected x, y and rotation. Both kinds of marker
    // share place, turn and scale, so one line serves both; they differ in their layer.
    for (const auto& words : lines) {
        const int32_t row = std::stoi(words[0]), column = std::stoi(words[1]);
        const Side& side = markerSide(words[2]);
        const std::string what = words[0] + " " + words[1] + " " + words[2];
        CanvasGenerator* generator = field->getGenerator(row, column, side);
        CanvasPortal* portal = field->getPortal(row, column, side);
        ASSERT_NE(generator, nullptr) << what;
        ASSERT_NE(portal, nullptr) << what;
        for (DisplayObject* view :
             {static_cast<DisplayObject*>(generator), static_cast<DisplayObject*>(portal)}) {
            EXPECT_NEAR(view->transform().x(), std::stod(words[3]), 1e-9) << what;
            EXPECT_NEAR(view->transform().y(), std::stod(words[4]), 1e-9) << what;
            expectSameTurn(view->transform().rotation(), std::stod(words[5]), what);
            EXPECT_NEAR(view->transform().scaleX(), 50.0 / 114.0, 1e-12) << what;
            EXPECT_NEAR(view->transform().scaleY(), 50.0 / 114.0, 1e-12) << what;
        }
        EXPECT_EQ(generator->parent(), &field->layerAt(13));
        EXPECT_EQ(portal->parent(), &field->layerAt(10));
        EXPECT_EQ(field->getGenerator(row, column, side), generator);
    }
    // Beyond the coordinate limit there is no view.
    EXPECT_EQ(field->getGenerator(16384, 0, Side::Left), nullptr);
    EXPECT_EQ(field->getPortal(0, -16384, Side::Left), nullptr);
}

TEST_F(CanvasMarkerTest, GoldenWeightBars) {
    const auto lines = markerGolden("generatorbar");
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& words : lines) {
        // A golden line holds the use-defaults flag, then the weights of the colours from index 1
        // on, then from word 8 the expected edges, or "none" where no bar is due.
        match3::Generator* generator = match3::Generator::Make(0, 0, Side::Right);
        for (size_t i = 1; i < Color::Count; ++i)
            generator->setWeightForColor(*Color::ALL[i], std::stoi(words[i]));
        generator->setUseDefaults(words[0] == "1");
        std::array<double, Color::Count + 1> edges{};
        const bool bar = CanvasGenerator::WeightBar(*generator, edges);
        std::string what;
        for (const auto& w : words)
            what += w + " ";
        ASSERT_EQ(bar, words[8] != "none") << what;
        // The stretch from edge i - 1 to edge i is one colour's band, so a colour between two
        // equal edges draws nothing: edges 0, 0, 10 would make one band. Without a bar the loop is
        // skipped, since std::stod would throw on "none".
        size_t bands = 0;
        for (size_t i = 0; bar && i < edges.size(); ++i) {
            EXPECT_NEAR(edges[i], std::stod(words[8 + i]), 1e-6) << what << i;
            bands += i > 0 && edges[i] > edges[i - 1] ? 1 : 0;
        }
        // Drawn: the symbol, then one band per colour with room.
        auto view = CanvasGenerator::Make(*field, 0, 0, Side::Right);
        view->reload(generator);
        const Drawn drawn = frame([&] { view->doOwnRender(render); });
        ASSERT_EQ(drawn.vertices.size(), 4u * (1 + bands)) << what;
        // The first four vertices are the symbol's unit quad, so the first band starts at vertex
        // 4. It spans x from -7.5 to 0.
        if (bands > 0) {
            EXPECT_NEAR(drawn.vertices[4][0], -7.5, 1e-9);
            EXPECT_NEAR(drawn.vertices[5][0], 0, 1e-9);
        }
        view->dispose();
        generator->dispose();
    }
}

TEST_F(CanvasMarkerTest, GeneratorTintsAndSeededMark) {
    struct Case {
        bool edgeOnly, liquidOnly;
        std::optional<std::string> sequence, valve;
        std::array<uint32_t, 4> symbol;
        bool seeded;
    };
    // A sequence such as "r g" or a valve is enough for the seeded mark. When both flags are set,
    // edgeOnly wins: the symbol is yellow, as with edgeOnly alone, and not blue.
    const std::vector<Case> cases{
        {false, false, std::nullopt, std::nullopt, {255, 255, 255, 255}, false},
        {true, false, std::nullopt, std::nullopt, {255, 255, 0, 255}, false},
        {false, true, std::nullopt, std::nullopt, {0, 0, 255, 255}, false},
        {true, true, std::nullopt, std::nullopt, {255, 255, 0, 255}, false},
        {false, false, std::string(), std::nullopt, {255, 255, 255, 255}, false},
        {false, false, std::string("r g"), std::nullopt, {255, 255, 255, 255}, true},
        {false, false, std::nullopt, std::string("gate"), {255, 255, 255, 255}, true},
    };
    auto view = CanvasGenerator::Make(*field, 1, 1, Side::Top);
    // A view that has not been given a generator draws nothing at all, not even the symbol.
    EXPECT_TRUE(frame([&] { view->doOwnRender(render); }).vertices.empty());
    for (const Case& c : cases) {
        match3::Generator* generator = match3::Generator::Make(1, 1, Side::Top);
        generator->edgeOnly = c.edgeOnly;
        generator->liquidOnly = c.liquidOnly;
        generator->sequence = c.sequence;
        generator->valve = c.valve;
        view->reload(generator);
        const Drawn drawn = frame([&] { view->doOwnRender(render); });
        const std::string what = std::to_string(c.edgeOnly) + std::to_string(c.liquidOnly) +
                                 c.sequence.value_or("-") + c.valve.value_or("-");
        // Four vertices are the symbol alone; eight are the symbol followed by the seeded mark,
        // whose first vertex is number 4 and has to be white.
        ASSERT_EQ(drawn.vertices.size(), c.seeded ? 8u : 4u) << what;
        EXPECT_EQ(markerChannels(drawn.vertices[0]), c.symbol) << what;
        if (c.seeded) {
            EXPECT_EQ(markerChannels(drawn.vertices[4]),
                      (std::array<uint32_t, 4>{255, 255, 255, 255}));
        }
        // One view serves all the cases, so it lets go of the generator before that is disposed;
        // otherwise it would hold a pointer to a disposed one until the next reload.
        view->reload(nullptr);
        generator->dispose();
    }
    view->dispose();
}

TEST_F(CanvasMarkerTest, GoldenPortalLinks) {
    const auto lines = markerGolden("portallink");
    ASSERT_EQ(lines.size(), 4u);
    // Words 0 to 2 are the source's row, column and side and words 3 to 5 the target's, but
    // Portal::Make takes the four coordinates first and both sides last, hence the jump in the
    // indices.
    for (const auto& words : lines)
        level.field.portals.add(match3::Portal::Make(
            "normal", std::stoi(words[0]), std::stoi(words[1]), std::stoi(words[3]),
            std::stoi(words[4]), markerSide(words[2]), markerSide(words[5])));
    field->reload(&level, false);
    CanvasPortal* first = field->findPortal(0, 0, Side::Bottom);
    ASSERT_NE(first, nullptr);
    // The reload leaves the links off, and the view draws nothing of its own. Choosing the Portals
    // layer switches them on for views that exist already, and going back to Default switches them
    // off.
    EXPECT_FALSE(first->showLinks);
    EXPECT_TRUE(frame([&] { first->doOwnRender(render); }).vertices.empty());
    field->setLayer(match3::ToolLayer::Portals);
    for (const auto& words : lines) {
        CanvasPortal* source =
            field->findPortal(std::stoi(words[0]), std::stoi(words[1]), markerSide(words[2]));
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->showLinks);
        EXPECT_TRUE(source->isLinkedWithTargetAt(std::stoi(words[3]), std::stoi(words[4]),
                                                 markerSide(words[5])));
        const Drawn drawn = frame([&] { source->doOwnRender(render); });
        ASSERT_EQ(drawn.vertices.size(), 4u) << words[0] << words[1] << words[2];
        // Triangles 0 1 2 and 2 3 1 share the edge between corners 1 and 2 and together make up
        // the band. Corners 0 and 1 are cyan, 2 and 3 orange, so the colour runs from one pair to
        // the other.
        EXPECT_EQ(drawn.indices, (std::vector<int>{0, 1, 2, 2, 3, 1}));
        // Corner i has its x at word 8 + 2i and its y at word 9 + 2i, so corner 3 uses words 14
        // and 15. Words 6 and 7 are not read by this test.
        for (size_t i = 0; i < 4; ++i) {
            // Vertex positions are single precision.
            EXPECT_NEAR(drawn.vertices[i][0], std::stod(words[8 + 2 * i]), 1e-4) << i;
            EXPECT_NEAR(drawn.vertices[i][1], std::stod(words[9 + 2 * i]), 1e-4) << i;
            EXPECT_EQ(markerChannels(drawn.vertices[i]),
                      i < 2 ? (std::array<uint32_t, 4>{0, 255, 255, 255})
                            : (std::array<uint32_t, 4>{255, 127, 0, 255}))
                << i;
        }
    }
    EXPECT_FALSE(first->isLinkedWithTargetAt(3, 0, Side::Bottom));
    field->setLayer(match3::ToolLayer::Default);
    EXPECT_FALSE(first->showLinks);
}

TEST_F(CanvasMarkerTest, PortalSymbolsByEnds) {
    // The two portals join the same two places in opposite directions. The view at row 0, column
    // 0, bottom is the start of normal and the end of belt, so it can be given both roles.
    match3::Portal* normal = match3::Portal::Make("normal", 0, 0, 2, 0, Side::Bottom, Side::Top);
    match3::Portal* belt = match3::Portal::Make("belt", 2, 0, 0, 0, Side::Top, Side::Bottom);
    auto view = CanvasPortal::Make(*field, 0, 0, Side::Bottom);
    EXPECT_EQ(view->picture.get(), nullptr);
    view->addSource(*normal);
    EXPECT_EQ(view->picture->name(), "Editor.SourcePortalEditor");
    EXPECT_DOUBLE_EQ(view->picture->green(), 1);
    view->addTarget(*belt);
    EXPECT_EQ(view->picture->name(), "Editor.BiPortalEditor");
    EXPECT_DOUBLE_EQ(view->picture->red(), 1);
    EXPECT_DOUBLE_EQ(view->picture->green(), 0.5);
    EXPECT_DOUBLE_EQ(view->picture->blue(), 0.5);
    // Adding the same portal again changes nothing, as targets holds it once. One removal is then
    // enough to clear it.
    view->addTarget(*belt);
    EXPECT_EQ(view->targets.size(), 1u);
    view->removeSource(*normal);
    EXPECT_EQ(view->picture->name(), "Editor.TargetPortalEditor");
    // First and last child being the same means that one picture is left: a change of symbol has
    // to take the old one out.
    EXPECT_EQ(view->firstChild(), view->lastChild());
    view->removeTarget(*belt);
    EXPECT_EQ(view->picture.get(), nullptr);
    EXPECT_EQ(view->firstChild(), nullptr);
    // A reused view starts with neither sets nor picture.
    view->addSource(*normal);
    // The view is disposed with a source still in it. Make then hands the same object out for
    // another place, so a set or picture that was not cleared would show up there.
    view->dispose();
    auto again = CanvasPortal::Make(*field, 1, 1, Side::Left);
    EXPECT_EQ(again.get(), view.get());
    EXPECT_TRUE(again->sources.empty());
    EXPECT_EQ(again->picture.get(), nullptr);
    again->dispose();
    normal->dispose();
    belt->dispose();
}

// A level 3 liquid is strong while its type's active level reaches 3 and faint below; other
// types' levels do not count.
TEST_F(CanvasMarkerTest, LiquidAlphaFollowsTheActiveLevel) {
    // The values are level 3, then type 2. The view stands at the centre of row 1, column 2: x is
    // 2 * 50 + 25 = 125 and y is 50 + 25 = 75.
    level.field.liquid.getCell(1, 2).setLiquidValue(3, 2);
    field->reload(&level, false);
    CanvasLiquid* view = field->findLiquid(1, 2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), &field->layerAt(9));
    EXPECT_EQ(view->transform().x(), 125);
    EXPECT_EQ(view->transform().y(), 75);
    ASSERT_TRUE(view->levelText);
    EXPECT_EQ(view->levelText->getText(), "3");
    EXPECT_EQ(view->levelText->transform().x(), -25);
    EXPECT_EQ(view->levelText->width(), 50);
    // Type 1 gets a level far above 3 first; the type 2 liquid must stay faint all the same while
    // its own level is below 3.
    field->setActiveLiquidLevel(1, 9);
    for (int32_t active = 0; active <= 5; ++active) {
        field->setActiveLiquidLevel(2, active);
        const Drawn drawn = frame([&] { view->doOwnRender(render); });
        ASSERT_EQ(drawn.vertices.size(), 4u);
        // With active at 2 the alpha is 0.25 and at 3 it is 0.7. Premultiplied, red 0xDA = 218
        // becomes 54.5 or 152.6; the tolerance of 1 covers the rounding to whole bytes.
        const double alpha = active >= 3 ? 0.7 : 0.25;
        const auto c = markerChannels(drawn.vertices[0]);
        EXPECT_NEAR(c[3], alpha * 255, 1) << active;
        // 0xDA710B, premultiplied.
        EXPECT_NEAR(c[0], 0xDA * alpha, 1) << active;
        EXPECT_NEAR(c[1], 0x71 * alpha, 1) << active;
        EXPECT_EQ(drawn.vertices[0][0], -24);
        EXPECT_EQ(drawn.vertices[2][1], 24);
    }
    EXPECT_EQ(field->getActiveLiquidLevel(0), 0);
    // A type beyond the colour table draws no square.
    level.field.liquid.getCell(1, 2).setLiquidValue(4, 6);
    field->reloadLiquid(1, 2);
    EXPECT_EQ(view->levelText->getText(), "4");
    EXPECT_TRUE(frame([&] { view->doOwnRender(render); }).vertices.empty());
    // The liquid gone, its view goes too.
    const size_t waiting = CanvasLiquid::CachedCount();
    level.field.liquid.removeCell(1, 2);
    field->reloadLiquid(1, 2);
    EXPECT_EQ(field->findLiquid(1, 2), nullptr);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(CanvasLiquid::CachedCount(), waiting + 1);
}

// Fills the level with one or two of each structure, and a wave with a fossil and a padlock of its
// own. Nothing is shown yet: each test calls reload itself and can prepare its checks before that.
class CanvasFieldStructureTest : public CanvasMarkerTest {
protected:
    void SetUp() override {
        CanvasMarkerTest::SetUp();
        // The portal starts and ends at the same place, so one view has to hold it both as source
        // and as target.
        level.field.portals.add(match3::Portal::Make("normal", 0, 0, 0, 0, Side::Left, Side::Left));
        generator = match3::Generator::Make(2, 3, Side::Top);
        level.field.generators.add(generator);
        level.field.liquid.getCell(4, 4).setLiquidValue(1, 0);
        fossil = match3::FossilTemplate::Make(match3::FossilType::Fossil_2x1, 1, 1,
                                              match3::FossilRotation::Base);
        level.field.fossils.add(fossil);
        levelPadlock = match3::Padlock::Make();
        levelPadlock->add(0, 0);
        level.field.padlocks.add(levelPadlock);
        zoneA = match3::Zone::Make("A", 0, 0, 1, 1);
        zoneB = match3::Zone::Make("B", 2, 2, 3, 3);
        level.appendZone(zoneA);
        level.appendZone(zoneB);
        wave = match3::Wave::Create("w");
        waveFossil = match3::FossilTemplate::Make(match3::FossilType::Fossil_2x1, 5, 5,
                                                  match3::FossilRotation::RotateLeft);
        wave->fossils.add(waveFossil);
        wavePadlock = match3::Padlock::Make();
        wave->padlocks.add(wavePadlock);
        level.appendWave(wave);
    }

    match3::Generator* generator = nullptr;
    match3::FossilTemplate* fossil = nullptr;
    match3::FossilTemplate* waveFossil = nullptr;
    match3::Padlock* levelPadlock = nullptr;
    match3::Padlock* wavePadlock = nullptr;
    match3::Zone* zoneA = nullptr;
    match3::Zone* zoneB = nullptr;
    match3::Wave* wave = nullptr;
};

// A reload makes a view for every structure and warns about none of them; the next reload
// releases them all to their lists before making them anew.
TEST_F(CanvasFieldStructureTest, ReloadMakesAndReleasesEveryView) {
    testing_support::LogCapture log;
    field->reload(&level, false);
    EXPECT_TRUE(log.at("warning").empty());
    CanvasPortal* self = field->findPortal(0, 0, Side::Left);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->sources.size(), 1u);
    EXPECT_EQ(self->targets.size(), 1u);
    EXPECT_EQ(self->picture->name(), "Editor.BiPortalEditor");
    ASSERT_NE(field->findGenerator(2, 3, Side::Top), nullptr);
    EXPECT_EQ(field->findGenerator(2, 3, Side::Top)->generator, generator);
    EXPECT_EQ(field->findGenerator(2, 3, Side::Bottom), nullptr);
    ASSERT_NE(field->findLiquid(4, 4), nullptr);
    ASSERT_NE(field->findFossil(*fossil), nullptr);
    EXPECT_EQ(field->findFossil(*waveFossil), nullptr);
    ASSERT_NE(field->findZone(*zoneA), nullptr);
    ASSERT_NE(field->findZone(*zoneB), nullptr);
    EXPECT_EQ(field->layerAt(14).firstChild(), field->findZone(*zoneA));
    ASSERT_NE(field->findPadlock(*levelPadlock), nullptr);
    const std::array<size_t, 6> waiting{
        CanvasPortal::CachedCount(),       CanvasGenerator::CachedCount(),
        CanvasLiquid::CachedCount(),       match3::CanvasFossil::CachedCount(),
        match3::CanvasZone::CachedCount(), match3::CanvasPadlock::CachedCount()};
    DisplayObject* zoneView = field->findZone(*zoneA);
    // Reloading with no level releases the views and makes none, so the counts show the release
    // alone. With a level, new views would be taken from the same lists again.
    field->reload(nullptr, false);
    EXPECT_EQ(zoneView->parent(), nullptr);
    EXPECT_EQ(field->findZone(*zoneA), nullptr);
    EXPECT_EQ(field->findPortal(0, 0, Side::Left), nullptr);
    const std::array<size_t, 6> released{
        CanvasPortal::CachedCount(),       CanvasGenerator::CachedCount(),
        CanvasLiquid::CachedCount(),       match3::CanvasFossil::CachedCount(),
        match3::CanvasZone::CachedCount(), match3::CanvasPadlock::CachedCount()};
    // Each list grows by as many views as were shown: two zones and one of each other kind. The
    // portal counts once, as both its ends share a view.
    EXPECT_EQ(released, (std::array<size_t, 6>{waiting[0] + 1, waiting[1] + 1, waiting[2] + 1,
                                               waiting[3] + 1, waiting[4] + 2, waiting[5] + 1}));
    for (auto* layer : {&field->layerAt(9), &field->layerAt(10), &field->layerAt(13),
                        &field->layerAt(2), &field->layerAt(14), &field->layerAt(15)})
        EXPECT_EQ(layer->firstChild(), nullptr);
}

TEST_F(CanvasFieldStructureTest, AWaveShowsItsOwnFossilsAndPadlocks) {
    field->reload(&level, false);
    field->selectPadlock(levelPadlock);
    field->selectWave(wave);
    // The level's padlock loses its view when the wave is selected, so its selection is dropped
    // too. The owner hears of both steps: first the padlock, then null.
    EXPECT_EQ(field->getSelectedPadlock(), nullptr);
    EXPECT_EQ(owner.activePadlocks, (std::vector<match3::Padlock*>{levelPadlock, nullptr}));
    EXPECT_EQ(field->findFossil(*fossil), nullptr);
    ASSERT_NE(field->findFossil(*waveFossil), nullptr);
    EXPECT_EQ(field->findPadlock(*levelPadlock), nullptr);
    EXPECT_NE(field->findPadlock(*wavePadlock), nullptr);
    field->selectWave(nullptr);
    EXPECT_NE(field->findFossil(*fossil), nullptr);
    EXPECT_EQ(field->findFossil(*waveFossil), nullptr);
    EXPECT_NE(field->findPadlock(*levelPadlock), nullptr);
    EXPECT_EQ(field->findPadlock(*wavePadlock), nullptr);
}

// With zones hidden only the selected zone shows, at 0.4 and on top; selecting another hides
// the first again.
TEST_F(CanvasFieldStructureTest, ZoneSelectionAndVisibility) {
    field->reload(&level, false);
    match3::CanvasZone* a = field->findZone(*zoneA);
    match3::CanvasZone* b = field->findZone(*zoneB);
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(b->visible());
    field->selectZone(zoneA);
    EXPECT_TRUE(a->visible());
    EXPECT_TRUE(a->primary);
    EXPECT_DOUBLE_EQ(a->alpha(), 0.4);
    EXPECT_EQ(field->layerAt(14).lastChild(), a);
    field->selectZone(zoneB);
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(a->primary);
    EXPECT_TRUE(b->visible());
    EXPECT_TRUE(b->primary);
    // Once all zones are shown, the selected one gets no special alpha: B is at 1 like A, although
    // it is still selected.
    field->showZones(true);
    EXPECT_TRUE(a->visible());
    EXPECT_DOUBLE_EQ(a->alpha(), 1);
    EXPECT_DOUBLE_EQ(b->alpha(), 1);
    field->showPadlocks(false);
    EXPECT_FALSE(field->findPadlock(*levelPadlock)->visible());
    field->selectPadlock(levelPadlock);
    // Hiding is asked for a second time, now with a padlock selected: that one stays in sight at
    // 0.4, as a selected zone does while zones are hidden.
    field->showPadlocks(false);
    EXPECT_TRUE(field->findPadlock(*levelPadlock)->visible());
    EXPECT_DOUBLE_EQ(field->findPadlock(*levelPadlock)->alpha(), 0.4);
    // A reload drops the selections.
    field->reload(&level, false);
    // Both zoneB and levelPadlock are still in the level, so it is the reload itself that clears
    // the selections.
    EXPECT_EQ(field->getSelectedZone(), nullptr);
    EXPECT_EQ(field->getSelectedPadlock(), nullptr);
}

}  // namespace
