// The zone, padlock, tag, fossil and plate views: zone hues, labels and edge strips, plate and
// fossil pictures against tests/data/editor-canvas/golden.txt (written by
// tests/tools/canvas_golden.py from the rules alone), then their drawing and pooling.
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

#include "PlainCanvasOwner.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/DisplayTemplate.h"
#include "display/support/DrawRig.h"
#include "display/text/Text.h"
#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasCellSet.h"
#include "match3/editor/canvas/objects/CanvasFossil.h"
#include "match3/editor/canvas/objects/CanvasPadlock.h"
#include "match3/editor/canvas/objects/CanvasPlate.h"
#include "match3/editor/canvas/objects/CanvasTag.h"
#include "match3/editor/canvas/objects/CanvasZone.h"
#include "match3/level/Cell.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/Level.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/plate/PlateType.h"
#include "math/Transform2D.h"

using kestrel::DisplayObject;
using kestrel::testsupport::Drawn;
using match3::CanvasField;
using match3::CanvasZone;

namespace {

// The golden lines of one kind, split into words after the kind; the text after a "|", when
// asked for, goes into the last word whole.
std::vector<std::vector<std::string>> structureGolden(const std::string& kind, bool tail = false) {
    // A file that can't be opened gives an empty result and no error here, so the callers assert
    // the number of lines; otherwise their loops would pass without checking anything.
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-canvas/golden.txt");
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::string rest;
        // The tail is cut off before the line is split, because reading words would lose its
        // spaces. A label such as " (1x1)" for an unnamed zone starts with one.
        if (tail) {
            const size_t bar = line.find('|');
            if (bar != std::string::npos) {
                rest = line.substr(bar + 1);
                line.resize(bar);
            }
        }
        std::istringstream words(line);
        std::string first, word;
        words >> first;
        if (first != kind)
            continue;
        out.emplace_back();
        while (words >> word)
            out.back().push_back(word);
        // Pushed even when the line has no bar, as an empty string, so a caller that asked for the
        // tail can rely on the last word being it.
        if (tail)
            out.back().push_back(rest);
    }
    return out;
}

// Turns pairs of hex digits into bytes, so "5a6f" gives "Zo". Names are written this way because
// spaces would break the splitting into words, and "-" stands for an empty name, which would
// otherwise be no word at all. An odd last digit is ignored.
std::string fromHex(const std::string& hex) {
    std::string out;
    if (hex == "-")
        return out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// A symbol whose instances carry its name; "Editor.ZoneLabel" instances hold a text named
// "label", as the zone label template does.
class StructureNamedSymbol final : public kestrel::DisplayTemplate {
public:
    StructureNamedSymbol(std::string name, kestrel::TextStylePtr style)
        : name_(std::move(name)), style_(std::move(style)) {}
    kestrel::DisplayObjectRef createInstance() const override {
        kestrel::DisplayObjectRef object = DisplayObject::Make();
        object->setName(name_);
        // The zone view's text is looked up by the child name "label", so this symbol needs a real
        // text inside. For the other symbols the instance's own name is enough, as that is what
        // the tests compare.
        if (name_ == "Editor.ZoneLabel") {
            auto text = DisplayObject::Make<kestrel::Text>(style_, 100, 20);
            text->setName("label");
            object->appendChild(text.get());
        }
        return object;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

private:
    std::string name_;
    kestrel::TextStylePtr style_;
};

// A stamp drawing one unit quad, so where it is drawn shows in the vertices.
class StructureUnitStamp : public DisplayObject {
public:
    // With corners at (0, 0) and (1, 1), the last vertex shows scale, turn and position together,
    // which lets a test compute it by hand.
    void doOwnRender(kestrel::Render2D& render) override {
        render.drawQuad(0, 0, 1, 1, 0, 0, 0, 0);
    }
};

std::array<uint32_t, 4> structureChannels(const kestrel::testsupport::Vertex& v) {
    // The fifth value of a vertex is its packed colour, with the first channel in the lowest byte
    // and alpha in the highest: 0x80402010 comes apart as 16, 32, 64 and 128.
    const auto packed = static_cast<uint32_t>(v[4]);
    return {packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, packed >> 24};
}

// The vertex's colour is the straight colour times its alpha, to a byte.
void expectPremultiplied(const kestrel::testsupport::Vertex& v, std::array<double, 4> rgba) {
    const auto got = structureChannels(v);
    // Colour is scaled by alpha, but alpha itself is not. For {0.5, 0.5, 1, 0.3} the expected
    // values are 38.25, 38.25, 76.5 and 76.5, and the tolerance of 1 allows for either way of
    // rounding.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], rgba[i] * rgba[3] * 255, 1) << i;
    EXPECT_NEAR(got[3], rgba[3] * 255, 1);
}

class CanvasStructureTest : public kestrel::testsupport::DrawRig {
protected:
    void SetUp() override {
        DrawRig::SetUp();
        for (const char* name :
             {"Editor.ZoneLabel", "Editor.TagSet", "Editor.TagUnset", "GameField.PlateBlocker",
              "GameField.TripleBlocker_1", "GameField.TripleBlocker_2", "GameField.TripleBlocker_3",
              "Editor.PlateSolid", "GameField_light.Fossil_2x1", "GameField_light.Fossil_4x2",
              "GameField_light.Fossil_6x3"})
            collection.addTemplate(name, std::make_shared<StructureNamedSymbol>(
                                             name, std::make_shared<kestrel::TextStyle>()));
        resources.initialize(collection);
        // Set after initialize and before the field is made, so the zones in these tests draw
        // their strips with the unit stamp and the vertices can be predicted.
        resources.zoneBorder = DisplayObject::Make<StructureUnitStamp>();
        field = DisplayObject::Make<CanvasField>(owner, resources);
        field->reload(&level, false);
    }

    testing_support::PlainCanvasOwner owner;
    kestrel::DisplayCollection collection;
    match3::CanvasResources resources;
    match3::Level level;
    // Declared last and so released first, while the level, resources and owner it was set up with
    // still exist.
    kestrel::DisplayRef<CanvasField> field;
};

TEST_F(CanvasStructureTest, GoldenZoneHuesAndColours) {
    const auto lines = structureGolden("zonehue");
    ASSERT_EQ(lines.size(), 10u);
    for (const auto& words : lines) {
        std::optional<std::string> name;
        size_t at = 0;
        // Two layouts share this kind. An unnamed zone has "none", hue, red, green, blue; a named
        // one has name, piece, repeat count and then the same four. The name is completed by
        // appending the piece that many times, and the offset of 2 skips the extra words. No name
        // and an empty name stay different inputs.
        if (words[0] != "none") {
            std::string piece = fromHex(words[1]);
            name = fromHex(words[0]);
            for (int i = std::stoi(words[2]); i > 0; --i)
                *name += piece;
            at = 2;
        }
        const std::string shown = words[0] + " " + (at ? words[1] + " x" + words[2] : "");
        EXPECT_EQ(CanvasZone::Hue(name), std::stoi(words[at + 1])) << shown;
        match3::Zone* zone = match3::Zone::Make(name, 0, 0, 0, 0);
        auto view = CanvasZone::Make(*field, *zone);
        // The golden colours are whole bytes while the view keeps fractions of 1. The tight
        // tolerance means the view's colour has to be a byte value divided by 255, not the
        // unrounded result of the hue.
        EXPECT_NEAR(view->red * 255, std::stoi(words[at + 2]), 1e-9) << shown;
        EXPECT_NEAR(view->green * 255, std::stoi(words[at + 3]), 1e-9) << shown;
        EXPECT_NEAR(view->blue * 255, std::stoi(words[at + 4]), 1e-9) << shown;
        view->dispose();
        zone->dispose();
    }
}

TEST_F(CanvasStructureTest, GoldenZoneLabelsAndEdges) {
    const auto lines = structureGolden("zone", true);
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& words : lines) {
        // The words are the name, the four rectangle numbers, the label's x and y, then x, y,
        // rotation and x scale for each of four edges, and the label text last. Edge 3 therefore
        // ends at word 22 and the label is word 23.
        std::optional<std::string> name;
        if (words[0] != "none")
            name = fromHex(words[0]);
        match3::Zone* zone = match3::Zone::Make(name, std::stoi(words[1]), std::stoi(words[2]),
                                                std::stoi(words[3]), std::stoi(words[4]));
        auto view = CanvasZone::Make(*field, *zone);
        const std::string& label = words.back();
        EXPECT_EQ(CanvasZone::LabelText(*zone), label);
        auto* text = dynamic_cast<kestrel::Text*>(view->label->findChildByName("label"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), label);
        EXPECT_NEAR(view->label->transform().x(), std::stod(words[5]), 1e-6) << label;
        EXPECT_NEAR(view->label->transform().y(), std::stod(words[6]), 1e-6) << label;
        const auto edges = CanvasZone::Edges(*zone);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(edges[i].x, std::stod(words[7 + i * 4]), 1e-6) << label << " " << i;
            EXPECT_NEAR(edges[i].y, std::stod(words[8 + i * 4]), 1e-6) << label << " " << i;
            EXPECT_NEAR(edges[i].rotation, std::stod(words[9 + i * 4]), 1e-6) << label;
            EXPECT_NEAR(edges[i].scaleX, std::stod(words[10 + i * 4]), 1e-6) << label;
        }
        view->dispose();
        zone->dispose();
    }
}

// The strips are the unit stamp stretched along each edge with its y pointing inward, then the
// fill; primary zones draw at 1 and 0.5, the others at 0.1 and 0.3.
TEST_F(CanvasStructureTest, ZoneDrawsFourStripsAndTheFill) {
    // Rows 0 to 2 and columns 2 to 6. With cells of 50 units the rectangle runs from (100, 0) to
    // (350, 150).
    match3::Zone* zone = match3::Zone::Make("Zone 1", 0, 2, 2, 6);
    auto view = CanvasZone::Make(*field, *zone);
    for (bool primary : {false, true}) {
        view->selectAsPrimary(primary);
        const Drawn drawn = frame([&] { view->doOwnRender(render); });
        ASSERT_EQ(drawn.vertices.size(), 5u * 4u);
        // Each strip's far corner, the unit quad's (1, 1) (its fourth vertex), after scale and
        // turn.
        const std::vector<std::array<double, 2>> far{{105, 1}, {349, 3}, {345, 149}, {101, 147}};
        // The strips go round clockwise from the top-left corner, scaled by the number of cells
        // along the edge. The top one starts at (100, 0) and reaches 5 right and 1 down, (105, 1).
        // The right one starts at (350, 0) and reaches 3 down and 1 inward, (349, 3). The bottom
        // one runs left from (350, 150) and the left one up from (100, 150).
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(drawn.vertices[i * 4 + 3][0], far[i][0], 1e-4) << i;
            EXPECT_NEAR(drawn.vertices[i * 4 + 3][1], far[i][1], 1e-4) << i;
            EXPECT_NEAR(structureChannels(drawn.vertices[i * 4])[3], (primary ? 1 : 0.1) * 255, 1);
        }
        // The fill is the fifth quad, so it has vertices 16 to 19, from its top-left corner to its
        // bottom-right one at (350, 150).
        EXPECT_NEAR(drawn.vertices[16][0], 100, 1e-9);
        EXPECT_NEAR(drawn.vertices[19][0], 350, 1e-9);
        EXPECT_NEAR(drawn.vertices[19][1], 150, 1e-9);
        const auto fill = structureChannels(drawn.vertices[16]);
        const double alpha = primary ? 0.5 : 0.3;
        EXPECT_NEAR(fill[3], alpha * 255, 1);
        // Hue 109 at 0.95 gives (54, 242, 12), premultiplied by the alpha.
        EXPECT_NEAR(fill[1], 242 * alpha, 1);
        EXPECT_NEAR(fill[0], 54 * alpha, 1);
    }
    // A rectangle changed without a reload is drawn at once; the label follows at the reload.
    zone->maxColumn = 2;
    const Drawn moved = frame([&] { view->doOwnRender(render); });
    // Only column 2 is left, so the right edge is at (2 + 1) * 50 = 150. The drawing reads the
    // zone itself, while the label keeps the text made at the last reload and still says 5x3.
    EXPECT_NEAR(moved.vertices[19][0], 150, 1e-9);
    EXPECT_EQ(view->labelText, "Zone 1 (5x3)");
    zone->name = "Zone 2";
    view->reload(*zone);
    EXPECT_EQ(view->labelText, "Zone 2 (1x3)");
    EXPECT_EQ(CanvasZone::Hue(zone->name), 287);
    view->dispose();
    zone->dispose();
}

TEST_F(CanvasStructureTest, PadlockIsGreenWhileSelectedWithoutAReload) {
    match3::Padlock* padlock = match3::Padlock::Make();
    auto view = match3::CanvasPadlock::Make(*field, *padlock);
    EXPECT_TRUE(frame([&] { view->doOwnRender(render); }).vertices.empty());
    padlock->add(0, 0);
    padlock->add(-1, 3);
    Drawn drawn = frame([&] { view->doOwnRender(render); });
    ASSERT_EQ(drawn.vertices.size(), 8u);
    // In the padlock's own (spiral) order: (0, 0) first.
    EXPECT_EQ(drawn.vertices[0][0], 0);
    // Column 3 and row -1 put the second quad at x 150 and y -50; cells above or left of the
    // origin are drawn like the rest.
    EXPECT_EQ(drawn.vertices[4][0], 150);
    EXPECT_EQ(drawn.vertices[4][1], -50);
    EXPECT_EQ(drawn.vertices[7][0], 200);
    expectPremultiplied(drawn.vertices[0], {0.5, 0.5, 1, 0.3});
    EXPECT_FALSE(view->selected);
    // The field alone is told of the selection. The view takes it up at its next draw, which is
    // why its selected flag is checked after the frame and not before it.
    field->selectPadlock(padlock);
    drawn = frame([&] { view->doOwnRender(render); });
    EXPECT_TRUE(view->selected);
    expectPremultiplied(drawn.vertices[0], {0.4, 1, 0.4, 0.5});
    EXPECT_EQ(owner.activePadlocks, (std::vector<match3::Padlock*>{padlock}));
    // The selection is dropped before the padlock is disposed of, so the field doesn't keep
    // pointing at it.
    field->selectPadlock(nullptr);
    view->dispose();
    padlock->dispose();
}

TEST_F(CanvasStructureTest, TagMarkerPictures) {
    match3::CellTag* tag = match3::CellTag::Make("t");
    match3::CellTagging* set = match3::CellTagging::Make(*tag, true);
    match3::CellTagging* unset = match3::CellTagging::Make(*tag, false);
    auto marker = match3::CanvasTag::Make(*field, set);
    EXPECT_EQ(marker->picture->name(), "Editor.TagSet");
    EXPECT_EQ(marker->parent(), &field->layerAt(5));
    marker->dispose();
    // The same object again: the old picture goes, the new one comes.
    marker = match3::CanvasTag::Make(*field, unset);
    EXPECT_EQ(marker->picture->name(), "Editor.TagUnset");
    // First and last child being the same means exactly one child, so the earlier picture did not
    // stay underneath.
    EXPECT_EQ(marker->firstChild(), marker->lastChild());
    marker->dispose();
    marker = match3::CanvasTag::Make(*field, nullptr);
    EXPECT_EQ(marker->picture.get(), nullptr);
    EXPECT_EQ(marker->firstChild(), nullptr);
    marker->dispose();
    set->dispose();
    unset->dispose();
    tag->dispose();
}

// A cell view marks its level cell's tagging of the selected tag at its own place; the wave's
// cells carry no taggings that show.
TEST_F(CanvasStructureTest, CellViewsMarkTheSelectedTag) {
    match3::CellTag* tag = match3::CellTag::Make("t");
    match3::CellTag* other = match3::CellTag::Make("u");
    level.field.cells.getCell(1, 2).setTag(*tag);
    // unsetTag leaves a tagging with its bit off, which shows as the unset picture. The cell
    // tagged with the other tag gets no marker, as a marker belongs to the selected tag only.
    level.field.cells.getCell(1, 3).unsetTag(*tag);
    level.field.cells.getCell(1, 4).setTag(*other);
    match3::CanvasCell* set = field->cells().getCell(1, 2);
    match3::CanvasCell* unset = field->cells().getCell(1, 3);
    match3::CanvasCell* untagged = field->cells().getCell(1, 4);
    EXPECT_EQ(set->tag.get(), nullptr);
    field->selectTag(tag);
    ASSERT_NE(set->tag.get(), nullptr);
    EXPECT_EQ(set->tag->picture->name(), "Editor.TagSet");
    // The marker sits in the middle of its cell: column 2 gives 2 * 50 + 25 = 125 and row 1 gives
    // 50 + 25 = 75.
    EXPECT_EQ(set->tag->transform().x(), 125);
    EXPECT_EQ(set->tag->transform().y(), 75);
    EXPECT_DOUBLE_EQ(set->tag->alpha(), 1);
    ASSERT_NE(unset->tag.get(), nullptr);
    EXPECT_EQ(unset->tag->picture->name(), "Editor.TagUnset");
    EXPECT_EQ(untagged->tag.get(), nullptr);
    // Counted while both markers are in use. Dropping the selection must then send exactly two to
    // the free list, since the third cell never had one.
    const size_t waiting = match3::CanvasTag::CachedCount();
    field->selectTag(nullptr);
    EXPECT_EQ(set->tag.get(), nullptr);
    EXPECT_EQ(match3::CanvasTag::CachedCount(), waiting + 2);
    field->reload(nullptr, false);
    tag->dispose();
    other->dispose();
}

TEST_F(CanvasStructureTest, GoldenPlatePictures) {
    const auto lines = structureGolden("plate");
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& words : lines) {
        match3::PlateType type(words[0], std::stoi(words[1]));
        match3::PlateTemplate* plate = match3::PlateTemplate::Make(type);
        // A plate type may have no picture. Its name is then empty and the view is still made, on
        // the same layer and with the same scale, but without a child.
        const std::string expected = words[2] == "none" ? "" : words[2];
        EXPECT_EQ(match3::CanvasPlate::PictureName(*plate), expected) << words[0];
        auto view = match3::CanvasPlate::Make(*field, *plate, match3::CanvasPlate::Transparent);
        EXPECT_EQ(view->parent(), &field->layerAt(12));
        EXPECT_DOUBLE_EQ(view->alpha(), 0.5);
        EXPECT_NEAR(view->transform().scaleX(), 50.0 / 114.0, 1e-12);
        if (expected.empty()) {
            EXPECT_EQ(view->firstChild(), nullptr) << words[0];
        } else {
            ASSERT_NE(view->firstChild(), nullptr) << words[0];
            EXPECT_EQ(view->firstChild()->name(), expected);
        }
        view->dispose();
        // Made again without the flag after the transparent view was released, so a half alpha
        // left over from the earlier use would show here.
        view = match3::CanvasPlate::Make(*field, *plate, 0);
        EXPECT_DOUBLE_EQ(view->alpha(), 1);
        view->dispose();
        plate->dispose();
    }
}

TEST_F(CanvasStructureTest, GoldenFossilPlacement) {
    const auto lines = structureGolden("fossil");
    ASSERT_EQ(lines.size(), 12u);
    for (const auto& words : lines) {
        // The words are type, rotation, row, column, picture name, turn, x and y. The turn is
        // checked on the picture, while position and scale are checked on the view that holds it.
        match3::FossilTemplate* fossil = match3::FossilTemplate::Make(
            match3::FossilType::Find(words[0]), std::stoi(words[2]), std::stoi(words[3]),
            match3::FossilRotation::Find(words[1]));
        auto view = match3::CanvasFossil::Make(*field, *fossil);
        const std::string shown = words[0] + " " + words[1];
        EXPECT_EQ(view->parent(), &field->layerAt(2));
        ASSERT_NE(view->picture.get(), nullptr);
        EXPECT_EQ(view->picture->name(), words[4]) << shown;
        // Rotations are kept in -pi..pi, so 180 degrees may read as -pi.
        const double turn = view->picture->transform().rotation();
        // Compares the angles modulo a full turn. If pi is expected and -pi is read, the plain
        // difference is -2 pi, but its remainder is 0.
        EXPECT_NEAR(std::remainder(turn - std::stod(words[5]), 2 * std::numbers::pi), 0, 1e-6)
            << shown;
        EXPECT_NEAR(view->transform().x(), std::stod(words[6]), 1e-9) << shown;
        EXPECT_NEAR(view->transform().y(), std::stod(words[7]), 1e-9) << shown;
        EXPECT_NEAR(view->transform().scaleY(), 50.0 / 114.0, 1e-12);
        view->dispose();
        fossil->dispose();
    }
}

// Released views wait on their class's list and come back from it; a zone view drops its
// label when released and makes a fresh one when used again.
TEST_F(CanvasStructureTest, ViewsReturnToTheirFreeLists) {
    match3::Zone* zone = match3::Zone::Make(std::nullopt, 1, 1, 1, 1);
    auto first = CanvasZone::Make(*field, *zone);
    // Taken while the first view is in use, so its release must raise the count by one. The list
    // may already hold views from earlier tests, hence a difference and not a fixed number.
    const size_t waiting = CanvasZone::CachedCount();
    const uint32_t generation = first->generation();
    first->dispose();
    EXPECT_EQ(CanvasZone::CachedCount(), waiting + 1);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->firstChild(), nullptr);
    auto second = CanvasZone::Make(*field, *zone);
    // The same object comes back, so the view released last is the first to be reused. The
    // generation goes up by one, which tells this use from the one before although the address is
    // equal.
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->generation(), generation + 1);
    ASSERT_NE(second->label.get(), nullptr);
    EXPECT_EQ(second->firstChild(), second->label.get());
    EXPECT_EQ(second->firstChild(), second->lastChild());
    // Without a name the label is just the size, with the space that would follow the name still
    // in front.
    EXPECT_EQ(second->labelText, " (1x1)");
    EXPECT_EQ(second->parent(), &field->layerAt(14));
    second->dispose();
    // Releasing a view twice has to throw; a second entry on the free list would hand one object
    // to two users.
    EXPECT_THROW(second->dispose(), kestrel::Error);
    zone->dispose();
}

}  // namespace
