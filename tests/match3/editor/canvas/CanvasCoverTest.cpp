// The cover views: every kind's display tree against tests/data/editor-canvas/golden.txt,
// written by tests/tools/canvas_golden.py from the rules alone, then the pooling of the cover
// view and its place in the cell view.
#include "match3/editor/canvas/objects/CanvasCover.h"

#include <gtest/gtest.h>

#include "CanvasGoldenCovers.h"
#include "CanvasGoldenLines.h"
#include "PlainCanvasOwner.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "NamedSymbol.h"
#include "display/text/Text.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasCellSet.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeBoomberry.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "match3/level/cover/CoverTypeColoredStone.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeGarden.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/cover/CoverTypeTrack.h"
#include "math/Transform2D.h"
#include "support/LogCapture.h"

using kestrel::DisplayObject;
using match3::CanvasCover;
using match3::CanvasField;
using match3::Color;
using match3::CoverRegistry;
using match3::CoverTemplate;
using match3::CoverTemplateSet;

namespace {

using testing_support::makeCover;
using Values = testing_support::CoverValues;

// One expected display object. Depth is 0 for a direct child of the cover view, so a flat list in
// depth-first order is enough to describe the whole tree.
struct GoldenNode {
    int depth = 0;
    std::string name;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Texts only.
    std::string format, argb, shown;
    double width = 0, height = 0;
};

// One "cover" line of the golden file together with the "node" lines that follow it.
struct GoldenCase {
    std::string label;
    bool showPriority = false;
    // Kind and values, the set's head first.
    std::vector<std::pair<std::string, Values>> covers;
    std::vector<GoldenNode> nodes;
};

// Reads the file line by line, choosing by the first word and skipping lines that start otherwise.
// For example "cover L 1 K a=2 b=3 + M" becomes label L with priorities shown and two covers: K
// with a=2 and b=3, and M without values. A file that cannot be opened gives an empty list, which
// the size check in the golden test turns into a failure.
std::vector<GoldenCase> goldenCovers() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-canvas/golden.txt");
    std::vector<GoldenCase> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "cover") {
            GoldenCase c;
            int shown = 0;
            words >> c.label >> shown;
            c.showPriority = shown != 0;
            std::string word;
            // The first word after the flag, and the first after each "+", names a kind; the words
            // in between are values of the latest kind.
            bool kindNext = true;
            while (words >> word) {
                if (word == "+") {
                    kindNext = true;
                } else if (kindNext) {
                    c.covers.push_back({word, {}});
                    kindNext = false;
                } else {
                    // Values must be written as key=value, since the split is at the first equals
                    // sign; a value may itself contain further ones.
                    const size_t eq = word.find('=');
                    c.covers.back().second[word.substr(0, eq)] = word.substr(eq + 1);
                }
            }
            // The case is stored before its nodes are read, so the node lines below it can be
            // added to the last element.
            out.push_back(std::move(c));
        } else if (first == "node" && !out.empty()) {
            GoldenNode n;
            words >> n.depth >> n.name >> n.x >> n.y >> n.rotation >> n.scaleX >> n.scaleY;
            // The extra fields are present for texts alone. The shown string is quoted in the
            // file, which lets it hold spaces or be empty.
            if (n.name == "text")
                words >> n.format >> n.width >> n.height >> n.argb >> std::quoted(n.shown);
            out.back().nodes.push_back(std::move(n));
        }
    }
    return out;
}

// Packs the colour as eight hex digits, alpha first. Opaque with red 1, green 140/255 and blue
// 6/255 gives "ffff8c06". The zero fill keeps the leading digits when alpha is small. Channels
// must lie within 0 to 1, or a byte would spill into its neighbour.
std::string argbText(const DisplayObject& object) {
    const auto byte = [](double channel) {
        // Rounding matters: 140/255 times 255 may come out just under 140, and truncation would
        // then give 8b instead of 8c. The unsigned result keeps the shift by 24 clear of the sign
        // bit.
        return static_cast<uint32_t>(std::lround(channel * 255));
    };
    std::ostringstream out;
    out << std::hex << std::setfill('0') << std::setw(8)
        << (byte(object.alpha()) << 24 | byte(object.red()) << 16 | byte(object.green()) << 8 |
            byte(object.blue()));
    return out.str();
}

class CanvasCoverGolden : public ::testing::Test {
protected:
    CanvasCoverGolden() {
        cases = goldenCovers();
        // "plain" and "text" mark node kinds in the golden file, not symbols, so they are left
        // out. The names are registered before the resources receive the collection, and a name
        // that recurs is added once.
        for (const GoldenCase& c : cases)
            for (const GoldenNode& n : c.nodes)
                if (n.name != "plain" && n.name != "text" && !collection.findTemplate(n.name))
                    collection.addTemplate(n.name,
                                           std::make_shared<canvas_testing::NamedSymbol>(n.name));
        resources.initialize(collection);
        field = DisplayObject::Make<CanvasField>(owner, resources);
        // A text exposes its style as a pointer, not a name, so the styles are recognised by
        // address.
        formats = {{resources.aquariumLevelStyle.get(), "Text.Editor.AquariumLevel"},
                   {resources.magicboxLabelStyle.get(), "Text.Editor.MagicBoxLabel"},
                   {resources.drillCountStyle.get(), "Text.Editor.DrillCount"},
                   {resources.drillPriorityStyle.get(), "Text.Editor.DrillPriority"}};
    }

    // The cover view's tree below it, depth first in drawing order.
    void walk(DisplayObject& parent, int depth, std::vector<std::pair<int, DisplayObject*>>& out) {
        // A child is listed before its own children: A with a child A1, followed by B, gives (0,
        // A), (1, A1), (0, B). The golden nodes must be in this same order, because the two lists
        // are compared index by index.
        for (DisplayObject* child = parent.firstChild(); child; child = child->nextSibling()) {
            out.push_back({depth, child});
            walk(*child, depth + 1, out);
        }
    }

    // Compares the name and the placement of one node, and for a text also its style, size, colour
    // and string. Mismatches are reported without stopping, so one run shows every difference
    // within a tree.
    void compare(const GoldenNode& expected, DisplayObject& actual, const std::string& where) {
        auto* text = dynamic_cast<kestrel::Text*>(&actual);
        // The text check comes first, so a text counts as "text" whatever name it carries.
        const std::string name = text ? "text" : actual.name().empty() ? "plain" : actual.name();
        EXPECT_EQ(name, expected.name) << where;
        // Matrices are compared instead of rotation and scale, because different settings can mean
        // the same placement: a half turn equals a scale of -1 on both axes. The tolerance absorbs
        // rounding in the file's decimals and in the trigonometry.
        kestrel::Transform2D wanted;
        wanted.setPosition(expected.x, expected.y);
        wanted.setRotation(expected.rotation);
        wanted.setScaleX(expected.scaleX);
        wanted.setScaleY(expected.scaleY);
        const kestrel::Matrix2D& want = wanted.matrix();
        const kestrel::Matrix2D& got = actual.transform().matrix();
        for (auto [w, g, what] : {std::tuple{want.a, got.a, "a"},
                                  {want.b, got.b, "b"},
                                  {want.c, got.c, "c"},
                                  {want.d, got.d, "d"},
                                  {want.tx, got.tx, "tx"},
                                  {want.ty, got.ty, "ty"}})
            EXPECT_NEAR(g, w, 1e-6) << where << " " << what;
        if (!text)
            return;
        // Looking up an unknown style inserts an empty name, which then shows up as a mismatch
        // with the expected format.
        EXPECT_EQ(formats[text->style().get()], expected.format) << where;
        EXPECT_EQ(text->width(), expected.width) << where;
        EXPECT_EQ(text->height(), expected.height) << where;
        EXPECT_EQ(argbText(*text), expected.argb) << where;
        // A text that was never given a string is treated like one showing an empty string.
        EXPECT_EQ(text->lastText().value_or(""), expected.shown) << where;
    }

    // The field is declared after the collection, resources and owner it is built on, so it is
    // destroyed before them.
    kestrel::DisplayCollection collection;
    match3::CanvasResources resources;
    testing_support::PlainCanvasOwner owner;
    kestrel::DisplayRef<CanvasField> field;
    std::vector<GoldenCase> cases;
    std::map<const kestrel::TextStyle*, std::string> formats;
};

TEST_F(CanvasCoverGolden, EveryKindsSymbolsChildrenOffsetsAndRotations) {
    // Without this a missing or cut-off golden file would let the loop pass with little or nothing
    // compared.
    ASSERT_GT(cases.size(), 250u);
    for (const GoldenCase& c : cases) {
        // Set for every case, off as well as on, since one field serves them all and would
        // otherwise carry the flag over. It has to precede Make, which builds the tree.
        field->setShowDrillPriority(c.showPriority);
        CoverTemplateSet set;
        for (const auto& [kind, values] : c.covers)
            set.put(makeCover(kind, values));
        auto view = CanvasCover::Make(*field, set);
        // The view keeps the address of the set, not a copy, so the set has to outlive the view's
        // use of it.
        EXPECT_EQ(view->covers, &set) << c.label;
        std::vector<std::pair<int, DisplayObject*>> tree;
        walk(*view, 0, tree);
        // The loop below indexes both lists together, so a difference in length must end the test
        // here.
        ASSERT_EQ(tree.size(), c.nodes.size()) << c.label;
        for (size_t i = 0; i < tree.size(); ++i) {
            const std::string where = c.label + " node " + std::to_string(i);
            EXPECT_EQ(tree[i].first, c.nodes[i].depth) << where;
            compare(c.nodes[i], *tree[i].second, where);
        }
        // Disposed before the set goes out of scope at the end of the iteration; this also takes
        // the view out of the field's layer ahead of the next case.
        view->dispose();
    }
}

// A field over a level, its resources without a collection (every symbol an empty object).
class CanvasCoverTest : public ::testing::Test {
protected:
    CanvasCoverTest() : field(DisplayObject::Make<CanvasField>(owner, resources)) {
        field->level = &level;
    }

    static CoverTemplate* blocker(const match3::CoverTypeBlocker& kind) {
        return CoverTemplate::Make(kind);
    }

    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    match3::Level level;
    match3::Wave wave;
    kestrel::DisplayRef<CanvasField> field;
};

TEST_F(CanvasCoverTest, AReloadReplacesTheViewsAndDisposeReturnsTheObjectToItsList) {
    CoverTemplateSet one, two;
    one.put(blocker(CoverRegistry::Honey(0)));
    two.put(blocker(CoverRegistry::Bound(1)));
    two.put(blocker(CoverRegistry::Leaf(0)));
    auto view = CanvasCover::Make(*field, one);
    EXPECT_EQ(view->parent(), &field->layerOf(match3::CanvasLayer::Cover));
    // The scale is about 0.4386, bringing 114 units down to the 50 of a cell.
    EXPECT_NEAR(view->transform().scaleX(), 50.0 / 114.0, 1e-15);
    EXPECT_NEAR(view->transform().scaleY(), 50.0 / 114.0, 1e-15);
    ASSERT_EQ(view->views.size(), 1u);
    // A reference of the test's own keeps the old view object reachable after reload has dropped
    // it from the list.
    const kestrel::DisplayObjectRef first = view->views[0];

    view->reload(two);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(view->covers, &two);
    ASSERT_EQ(view->views.size(), 2u);
    // Made from the head on, each in front of the ones before: the head is drawn last.
    EXPECT_EQ(view->firstChild(), view->views[1].get());
    EXPECT_EQ(view->lastChild(), view->views[0].get());
    // Copied for the same reason: the references must survive dispose so that the objects can be
    // checked afterwards.
    const std::vector<kestrel::DisplayObjectRef> made = view->views;

    const size_t cached = CanvasCover::CachedCount();
    const uint32_t generation = view->generation();
    view->setAlpha(0.5);
    view->dispose();
    for (const auto& old : made)
        EXPECT_TRUE(old->disposed());
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(view->generation(), generation + 1);
    EXPECT_EQ(CanvasCover::CachedCount(), cached + 1);
    // The next view reuses the object, keeping what initialisation does not set.
    auto again = CanvasCover::Make(*field, one);
    // The first reference still points to the object after its disposal, which makes the reuse
    // visible as an equal address.
    EXPECT_EQ(again.get(), view.get());
    EXPECT_EQ(again->alpha(), 0.5);
    EXPECT_EQ(CanvasCover::CachedCount(), cached);
    again->dispose();
}

// A kind that shows nothing (a basket without cats data) adds no view; a set of such covers
// leaves the cover view empty.
TEST_F(CanvasCoverTest, AKindThatShowsNothingAddsNoView) {
    CoverTemplateSet set;
    set.put(CoverTemplate::Make(CoverRegistry::CatsBusket()));
    set.put(blocker(CoverRegistry::Stone(0)));
    auto view = CanvasCover::Make(*field, set);
    // The basket leaves no null entry behind: two covers give one view, the stone's.
    EXPECT_EQ(view->views.size(), 1u);
    EXPECT_EQ(view->firstChild(), view->views[0].get());
    EXPECT_EQ(view->firstChild()->nextSibling(), nullptr);
    view->dispose();
}

TEST(CanvasCoverSymbols, AMissingSymbolIsAnEmptyObjectWarnedOnceByName) {
    // The capture starts before the resources are set up. Unlike in the fixture, they do get a
    // collection here, an empty one, so looking up a symbol fails by name.
    testing_support::LogCapture log;
    kestrel::DisplayCollection collection;
    match3::CanvasResources resources;
    resources.initialize(collection);
    testing_support::PlainCanvasOwner owner;
    auto field = DisplayObject::Make<CanvasField>(owner, resources);
    CoverTemplateSet set;
    set.put(CoverTemplate::Make(match3::CoverTypeCage::Get(0)));
    // Warnings logged during setup are not part of the check; comparison starts from this count.
    const size_t before = log.at("warning").size();
    // The second round asks for the same symbols again and must add no further warning.
    for (int i = 0; i < 2; ++i) {
        auto view = CanvasCover::Make(*field, set);
        ASSERT_EQ(view->views.size(), 1u);
        EXPECT_EQ(view->views[0]->name(), "");
        view->dispose();
    }
    std::vector<std::string> warned;
    const auto lines = log.at("warning");
    for (size_t i = before; i < lines.size(); ++i)
        warned.push_back(lines[i].text);
    // One cage asks for three symbols yet makes a single view. The list is compared whole, so the
    // order of the requests counts too.
    EXPECT_EQ(warned, (std::vector<std::string>{"Missing symbol 'GameField.CoverCage_base'",
                                                "Missing symbol 'GameField.CoverCage_panda'",
                                                "Missing symbol 'GameField.CoverCage_0'"}));
}

// The cell view's cover view: at the cell's centre in the cover layer, showing the merged set,
// painted down when it shows the level under a selected wave.
TEST_F(CanvasCoverTest, TheCellViewShowsTheMergedCoversAtItsCentre) {
    match3::Cell& levelCell = level.field.cells.getCell(2, -1);
    levelCell.type = &match3::CellType::Normal;
    levelCell.covers.put(blocker(CoverRegistry::Honey(2)));
    levelCell.covers.put(blocker(CoverRegistry::Bound(0)));
    match3::Cell& waveCell = wave.cells.getCell(2, -1);

    struct Case {
        const char* what;
        bool waveSelected, showLevel, waveCovers;
        const CoverTemplateSet* shown;
        double paint;
    };
    // The order of the rows matters: the wave cell gets its cover in the fourth row and keeps it,
    // so rows that need it empty must come earlier. Sets are expected by address, so the wave's
    // can be named here while still empty.
    const std::vector<Case> cases{
        {"no wave", false, true, false, &levelCell.covers, 1.0},
        {"level under the wave", true, true, false, &levelCell.covers, 0.8},
        {"level hidden", true, false, false, nullptr, 1.0},
        {"wave covers", true, true, true, &waveCell.covers, 1.0},
        {"wave covers, level hidden", true, false, true, &waveCell.covers, 1.0},
    };
    for (const Case& c : cases) {
        // The check stops the last row from adding a second cover, which would break the view
        // count expected below.
        if (c.waveCovers && !waveCell.covers.hasAny())
            waveCell.covers.put(blocker(CoverRegistry::Frozen(0)));
        field->currentWave = c.waveSelected ? &wave : nullptr;
        field->showLevel = c.showLevel;
        // The same cell view goes through all the rows, so a reload must also drop the cover view
        // in the third row and make one again in the fourth.
        match3::CanvasCell* view = field->cells().getCell(2, -1);
        view->reload(field->getLevelCellAtIfExist(2, -1), field->findCurrentWaveCell(2, -1));
        if (!c.shown) {
            EXPECT_EQ(view->cover.get(), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(view->cover.get(), nullptr) << c.what;
        EXPECT_EQ(view->cover->covers, c.shown) << c.what;
        EXPECT_EQ(view->cover->parent(), &field->layerOf(match3::CanvasLayer::Cover)) << c.what;
        // Column -1 gives (-1 + 0.5) * 50 = -25 and row 2 gives (2 + 0.5) * 50 = 125.
        EXPECT_EQ(view->cover->transform().x(), -25) << c.what;
        EXPECT_EQ(view->cover->transform().y(), 125) << c.what;
        // The level's set holds two covers and the wave's one, so a second link in the chain
        // decides between the two counts.
        EXPECT_EQ(view->cover->views.size(), c.shown->top->next ? 2u : 1u) << c.what;
        for (double channel :
             {view->cover->red(), view->cover->green(), view->cover->blue(), view->cover->alpha()})
            EXPECT_EQ(channel, c.paint) << c.what;
    }
    // Removing the cell view returns its cover view too.
    const size_t cached = CanvasCover::CachedCount();
    // Fetched before the removal, after which the set no longer leads to it; the object itself
    // lives on in the cached list.
    CanvasCover* cover = field->cells().findCell(2, -1)->cover.get();
    field->cells().removeCell(2, -1);
    EXPECT_EQ(CanvasCover::CachedCount(), cached + 1);
    EXPECT_EQ(cover->parent(), nullptr);
}

// Switching the priority display on reloads the cell views: the drill gains the shadow and the
// number over its bit's cell; switching it off takes them away again.
TEST_F(CanvasCoverTest, TheDrillPriorityDisplayReloadsTheDrills) {
    match3::Cell& cell = level.field.cells.getCell(0, 0);
    cell.type = &match3::CellType::Normal;
    // The second number, 9, is the one the priority display must show below.
    cell.covers.put(
        CoverTemplate::Make(match3::CoverTypeDrill::Get(match3::Side::Right, Color::Orange),
                            match3::CoverDataDrill::Make(4, 9)));
    match3::CanvasCell* view = field->cells().getCell(0, 0);
    // Counts the direct children of the drill's view. The path starts from the cell view on each
    // call because a reload replaces the views inside the cover, while the cell view itself stays.
    const auto holders = [view]() {
        size_t n = 0;
        for (DisplayObject* c = view->cover->views.at(0)->firstChild(); c; c = c->nextSibling())
            ++n;
        return n;
    };
    EXPECT_EQ(holders(), 3u);
    field->setShowDrillPriority(true);
    EXPECT_EQ(holders(), 4u);
    // The shadow and the number arrive together in one added child, which is why the count rises
    // by one; the number is the last thing in it.
    auto* number = dynamic_cast<kestrel::Text*>(view->cover->views.at(0)->lastChild()->lastChild());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->lastText().value_or(""), "9");
    EXPECT_EQ(argbText(*number), "ffff8c06");
    field->setShowDrillPriority(false);
    EXPECT_EQ(holders(), 3u);
}

}  // namespace
