/*
 * Turns symbol templates into drawn vertices and display objects and checks both against numbers
 * worked out by hand. Sprites and nine-slices take their piece and texture from an atlas and
 * follow it as it loads and unloads. Compounds build trees of other templates, while particle and
 * text templates make objects around shared systems and styles. The collection finds templates and
 * text formats by name and stands in for missing ones.
 */
#include "display/atlas/DisplayTemplate.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/CompoundTemplate.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/ParticleEffectTemplate.h"
#include "display/atlas/SpriteSlice9Template.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/atlas/TextFieldTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/sprite/SpriteInstance.h"
#include "display/sprite/SpriteSlice9Instance.h"
#include "display/support/AtlasRig.h"
#include "display/text/Text.h"
#include "error/Error.h"

namespace kestrel {
namespace {

using testing::AtlasTablePiece;
using testsupport::Drawn;
using testsupport::Vertex;
using Positions = std::vector<std::array<double, 2>>;

class DisplayTemplateTest : public testsupport::AtlasRig {
protected:
    // The atlas "ui" of 200 × 100 pixels: "half" covers the middle half of its symbol's width,
    // "whole" the whole symbol and image.
    std::shared_ptr<Atlas> uiAtlas(const ResourceRegistry& registry) {
        addAtlas(200, 100,
                 {{"half", 50, 25, 150, 100, 0.25, 0, 0.75, 1}, {"whole", 0, 0, 200, 100}});
        return loadedAtlas(registry);
    }
};

// By default the symbol is a square of 100 units around the origin. The template may be made
// before its atlas is loaded, since the piece is given by name only.
std::shared_ptr<SpriteTemplate> Sprite(const AtlasPtr& atlas, const std::string& piece,
                                       SymbolRect rect = {-50, -50, 50, 50}) {
    return std::make_shared<SpriteTemplate>(rect, SymbolRect{-60, -60, 60, 60}, atlas, piece);
}

TEST_F(DisplayTemplateTest, ASpriteDrawsItsPieceInsideTheSymbolRectangle) {
    auto atlas = uiAtlas(keeps);
    auto sprite = Sprite(atlas, "half");
    Drawn drawn = frame([&] { sprite->render(render); });
    // The piece covers the fractions 0.25 to 0.75 of the width, so x runs from -50 + 25 = -25 to
    // 25, while y keeps its full height. Corners come in the order top left, top right, bottom
    // left, bottom right. In each vertex fields 0 and 1 are the position, 2 and 3 the texture
    // coordinates.
    EXPECT_EQ(drawn.positions(), (Positions{{-25, -50}, {25, -50}, {-25, 50}, {25, 50}}));
    EXPECT_EQ(drawn.vertices[0][2], 0.25);
    EXPECT_EQ(drawn.vertices[0][3], 0.25);
    EXPECT_EQ(drawn.vertices[3][2], 0.75);
    EXPECT_EQ(drawn.vertices[3][3], 1);
    EXPECT_EQ(drawn.texture, atlas->texture()->texture_id());
    std::vector<AtlasPtr> atlases;
    sprite->findAtlases(atlases);
    sprite->findAtlases(atlases);
    // Each call adds to the list and does not look for repeats, so callers that need distinct
    // atlases must sort them out themselves.
    EXPECT_EQ(atlases, (std::vector<AtlasPtr>{atlas, atlas}));
}

TEST_F(DisplayTemplateTest, AFallbackAtlasDrawsTheWholeSymbolInWhite) {
    auto atlas = loadedAtlas(keeps, "absent");
    ASSERT_TRUE(atlas->fallback());
    auto sprite = Sprite(atlas, "half");
    Drawn drawn = frame([&] { sprite->render(render); });
    // The fallback piece spans the whole symbol, so the sprite fills all 100 units instead of the
    // middle 50 that the real table gives this name.
    EXPECT_EQ(drawn.positions(), (Positions{{-50, -50}, {50, -50}, {-50, 50}, {50, 50}}));
    for (const Vertex& v : drawn.vertices) {
        EXPECT_EQ(v[2], 0);
        EXPECT_EQ(v[3], 0);
    }
    EXPECT_EQ(drawn.texture, atlas->fallbackTexture()->texture_id());
}

TEST_F(DisplayTemplateTest, APieceMissingFromTheTableDrawsNothingQuietly) {
    auto atlas = uiAtlas(keeps);
    auto sprite = Sprite(atlas, "nowhere");
    EXPECT_TRUE(frame([&] { sprite->render(render); }).vertices.empty());
    // A null texture marks a sprite with nothing to draw. An atlas that was read well but lacks
    // the piece leaves it so, unlike one in fallback mode, which answers to any name.
    EXPECT_EQ(sprite->texture, nullptr);
    EXPECT_TRUE(log.at("warning").empty());
}

TEST_F(DisplayTemplateTest, SpritesDrawNothingWhileTheirAtlasIsReleased) {
    addAtlas(200, 100, {{"half", 50, 25, 150, 100, 0.25, 0, 0.75, 1}});
    auto atlas = std::make_shared<Atlas>(device, fs, unloads, "ui");
    auto sprite = Sprite(atlas, "half");
    auto draws = [&] { return frame([&] { sprite->render(render); }).vertices.size(); };
    // Before the first load nothing is drawn, not even the white fallback, so symbols do not flash
    // up while their atlas is on its way.
    EXPECT_EQ(draws(), 0u);
    atlas->addLoadRequest();
    settle();
    EXPECT_EQ(draws(), 4u);
    atlas->removeLoadRequest();
    // The texture is gone as soon as the request is removed, before anything is settled, so no
    // frame in between can use a released one.
    EXPECT_EQ(sprite->texture, nullptr);
    EXPECT_EQ(draws(), 0u);
    atlas->addLoadRequest();
    settle();
    EXPECT_EQ(draws(), 4u);
}

// Nine-slice symbols 100 wide and 40 high, borders 20 and 30 across and 10 and 10 down, with
// the origin in the left border, the middle or the right border.
struct NineSlice {
    // The guides are positions in the same coordinates as the rectangle, not border widths. For
    // kMiddle the left border is -30 - (-50) = 20 wide and the right one 50 - 20 = 30.
    SymbolRect rect, guides;
};
const NineSlice kMiddle{{-50, -20, 50, 20}, {-30, -10, 20, 10}};
const NineSlice kLeft{{-10, -20, 90, 20}, {10, -10, 60, 10}};
const NineSlice kRight{{-90, -20, 10, 20}, {-70, -10, -20, 10}};

std::shared_ptr<SpriteSlice9Template> Slice9(const AtlasPtr& atlas, const NineSlice& s) {
    return std::make_shared<SpriteSlice9Template>(s.rect, s.rect, s.guides, atlas, "whole");
}

// One field of four vertices, step apart; checked within float precision.
void ExpectColumn(const Drawn& drawn, size_t field, size_t step, std::vector<double> want) {
    ASSERT_EQ(drawn.vertices.size(), 16u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(drawn.vertices[i * step][field], want[i], 1e-5)
            << "field " << field << " #" << i;
}

TEST_F(DisplayTemplateTest, ANineSliceAtScaleOneReproducesItsSymbol) {
    auto atlas = uiAtlas(keeps);
    for (const NineSlice& s : {kMiddle, kLeft, kRight}) {
        SCOPED_TRACE(s.rect.left);
        auto nine = Slice9(atlas, s);
        Drawn drawn = frame([&] { nine->render(render, 1, 1); });
        // The same check inside the helper ends only the helper, so the test needs its own to stop
        // here.
        ASSERT_EQ(drawn.vertices.size(), 16u);
        ExpectColumn(drawn, 0, 1, {s.rect.left, s.guides.left, s.guides.right, s.rect.right});
        ExpectColumn(drawn, 1, 4, {s.rect.top, s.guides.top, s.guides.bottom, s.rect.bottom});
        // The piece is the whole image, so the texture coordinates are the guides as fractions of
        // the symbol: 20 / 100 = 0.2 and 70 / 100 = 0.7 across, 10 / 40 = 0.25 and 30 / 40 = 0.75
        // down.
        ExpectColumn(drawn, 2, 1, {0, 0.2, 0.7, 1});
        ExpectColumn(drawn, 3, 4, {0, 0.25, 0.75, 1});
    }
    // Cells column by column, rows inside.
    auto nine = Slice9(atlas, kMiddle);
    Drawn drawn = frame([&] { nine->render(render, 1, 1); });
    // Nine cells of two triangles make 54 indices over the 16 shared vertices. The first cell uses
    // 0, 1, 4 and 1, 5, 4; the next one is the cell below it, which starts at 4.
    EXPECT_EQ(drawn.indices,
              (std::vector<int>{0, 1, 4, 1, 5, 4, 4, 5, 8,  5, 9,  8,  8,  9,  12, 9,  13, 12,
                                1, 2, 5, 2, 6, 5, 5, 6, 9,  6, 10, 9,  9,  10, 13, 10, 14, 13,
                                2, 3, 6, 3, 7, 6, 6, 7, 10, 7, 11, 10, 10, 11, 14, 11, 15, 14}));
}

TEST_F(DisplayTemplateTest, ANineSliceNarrowerThanItsBordersHasNoMiddle) {
    auto atlas = uiAtlas(keeps);
    auto nine = Slice9(atlas, kMiddle);
    // Scale 0.4 across: the borders take 0.4 and 0.6 of the drawn width, 40 and 60 locally.
    Drawn drawn = frame([&] { nine->render(render, 0.4, 1); });
    // The symbol is drawn 100 * 0.4 = 40 wide, less than the 20 + 30 its borders need. They shrink
    // to 16 and 24, which are 40 and 60 before scaling. Both inner columns meet at 0, so the
    // middle cells have no width.
    ExpectColumn(drawn, 0, 1, {-40, 0, 0, 60});
    ExpectColumn(drawn, 1, 4, {-20, -10, 10, 20});
}

TEST_F(DisplayTemplateTest, ANineSliceOfNoSizeOrScaleDrawsNothing) {
    auto atlas = loadedAtlas(keeps, "absent");
    const NineSlice flat{{0, -20, 0, 20}, {0, -10, 0, 10}};
    auto none = Slice9(atlas, flat);
    auto nine = Slice9(atlas, kMiddle);
    EXPECT_TRUE(frame([&] { none->render(render, 1, 1); }).vertices.empty());
    EXPECT_TRUE(frame([&] { nine->render(render, 0, 1); }).vertices.empty());
    EXPECT_TRUE(frame([&] { nine->render(render, 1, 0); }).vertices.empty());
    // The same template and atlas do draw at scale 1, which shows that the empty frames came from
    // the size and the scale and not from the fallback atlas.
    EXPECT_EQ(frame([&] { nine->render(render, 1, 1); }).vertices.size(), 16u);
}

TEST_F(DisplayTemplateTest, ACompoundCreatesItsChildrenInRecordOrder) {
    auto atlas = uiAtlas(keeps);
    auto compound = std::make_shared<CompoundTemplate>();
    CompoundChildTemplate below;
    below.name = "below";
    // The colour is packed as alpha, red, green, blue from the highest byte down: alpha 0x80 = 128
    // of 255, full red, no green and no blue.
    below.color = 0x80FF0000u;
    below.tx = 100;
    below.symbol = Sprite(atlas, "half");
    CompoundChildTemplate above;
    above.name = "above";
    above.a = 2;
    above.d = 0.5;
    above.b = 0.25;
    above.ty = -7;
    above.symbol = Sprite(atlas, "whole", {0, 0, 10, 10});
    compound->addChild(below);
    compound->addChild(above);
    DisplayObjectRef object = compound->createInstance();
    DisplayObject* first = object->firstChild();
    ASSERT_NE(first, nullptr);
    DisplayObject* second = first->nextSibling();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, object->lastChild());
    EXPECT_EQ(first->name(), "below");
    EXPECT_EQ(second->name(), "above");
    EXPECT_EQ((std::vector<double>{first->alpha(), first->red(), first->green(), first->blue()}),
              (std::vector<double>{128 / 255.0, 1, 0, 0}));
    EXPECT_EQ(second->alpha(), 1);
    // The rows read x' = 2x + 0.25y and y' = 0.5y - 7, so the corner (10, 10) of the second sprite
    // lands at (22.5, -2).
    EXPECT_EQ(second->transform().matrix().toString(), "[2 0.25 0\n0 0.5 -7]");
    EXPECT_NE(dynamic_cast<SpriteInstance*>(first), nullptr);
    // The first child is drawn first, under the second.
    Drawn drawn = frame([&] { render.render(object.get()); });
    EXPECT_EQ(
        drawn.positions(),
        (Positions{
            {75, -50}, {125, -50}, {75, 50}, {125, 50}, {0, -7}, {20, -7}, {2.5, -2}, {22.5, -2}}));
    // The vertex colour has red in the lowest byte and alpha in the highest. Red is already
    // multiplied by alpha: 255 * 128 / 255 = 128.
    EXPECT_EQ(drawn.vertices[0][4], 128u | 128u << 24);
    std::vector<AtlasPtr> atlases;
    compound->findAtlases(atlases);
    // Both children use the same atlas, and it is listed once for each of them.
    EXPECT_EQ(atlases.size(), 2u);
    // A child without a symbol is refused when it is added, so the later walks over the children
    // need not expect a null one.
    EXPECT_THROW(compound->addChild(CompoundChildTemplate{}), Error);
}

TEST_F(DisplayTemplateTest, CompoundsNestedPastTheBoundAreRefused) {
    auto atlas = loadedAtlas(keeps, "absent");
    DisplayTemplatePtr inner = Sprite(atlas, "x");
    // Each turn wraps the chain in one more compound. The sprite at its core does not count, so
    // the loop ends exactly at the bound of 256, which still works; the compound added after it is
    // the first to be refused.
    for (int i = 0; i < CompoundTemplate::MaxNesting; ++i) {
        auto outer = std::make_shared<CompoundTemplate>();
        CompoundChildTemplate child;
        child.symbol = inner;
        outer->addChild(child);
        inner = outer;
    }
    EXPECT_NO_THROW(inner->createInstance());
    auto deeper = std::make_shared<CompoundTemplate>();
    CompoundChildTemplate child;
    child.symbol = inner;
    deeper->addChild(child);
    std::vector<AtlasPtr> atlases;
    // Creating and searching both recurse through the children, so each has to hold to the bound,
    // or a deep chain could use up the stack.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { deeper->createInstance(); }, [&] { deeper->findAtlases(atlases); }}) {
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("passes 256 nested compound symbols"),
                      std::string::npos)
                << e.what();
        }
    }
    // The count unwinds with the error: the chain within the bound still works.
    EXPECT_NO_THROW(inner->createInstance());
}

TEST_F(DisplayTemplateTest, ParticleTemplatesFollowTheirAtlas) {
    addAtlas(200, 100, {{"spark", 50, 25, 150, 100}});
    auto atlas = std::make_shared<Atlas>(device, fs, unloads, "ui");
    auto first = std::make_shared<ParticleSystem>();
    first->name = "first";
    auto second = std::make_shared<ParticleSystem>();
    second->name = "second";
    // The template writes the piece's texture and coordinates into the system it is given, so the
    // test can watch first and second from outside.
    auto sparks = std::make_shared<ParticleSystemTemplate>(first, atlas, "spark");
    auto missing = std::make_shared<ParticleSystemTemplate>(second, atlas, "none");
    ParticleEffectTemplate effect;
    effect.addSystem(sparks);
    effect.addSystem(missing);
    EXPECT_EQ(first->texture, nullptr);
    atlas->addLoadRequest();
    settle();
    EXPECT_EQ(first->texture, atlas->texture());
    EXPECT_EQ((std::vector<double>{first->u0, first->v0, first->u1, first->v1}),
              (std::vector<double>{0.25, 0.25, 0.75, 1}));
    // A name missing from the table leaves its system as it was: no texture, and the right edge at
    // its default of 1. The effect still makes an object for it.
    EXPECT_EQ(second->texture, nullptr);
    EXPECT_EQ(second->u1, 1);
    DisplayObjectRef object = effect.createInstance();
    auto* instance = dynamic_cast<ParticleEffectObject*>(object.get());
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->getSystems().size(), 2u);
    EXPECT_EQ(instance->getSystems()[0]->name(), "first");
    EXPECT_EQ(instance->getSystems()[1]->name(), "second");
    std::vector<AtlasPtr> atlases;
    effect.findAtlases(atlases);
    EXPECT_EQ(atlases, (std::vector<AtlasPtr>{atlas, atlas}));
    atlas->removeLoadRequest();
    // As with sprites, the unload clears the texture at once, so the system does not keep a
    // released one.
    EXPECT_EQ(first->texture, nullptr);
    object->dispose();
}

TEST_F(DisplayTemplateTest, TheCollectionReportsAMissingSymbolOnce) {
    auto atlas = loadedAtlas(keeps, "absent");
    log.lines.clear();  // the atlas's own warning
    DisplayCollection collection;
    auto icon = Sprite(atlas, "icon");
    collection.addTemplate("ui.icon", icon);
    collection.addTemplate("ui.button", Sprite(atlas, "button"));
    collection.addTemplate("field.chip", Sprite(atlas, "chip"));
    EXPECT_EQ(collection.findTemplate("ui.icon"), icon);
    // Finding is a quiet question: it gives null, logs nothing and leaves the collection as it is.
    EXPECT_EQ(collection.findTemplate("ui.nothing"), nullptr);
    EXPECT_TRUE(log.at("warning").empty());
    const DisplayTemplatePtr missing = collection.getTemplate("ui.nothing");
    EXPECT_EQ(missing, collection.nullTemplate());
    EXPECT_EQ(collection.getTemplate("ui.nothing"), missing);
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "Display");
    EXPECT_EQ(warnings[0].text, "Missing symbol 'ui.nothing'");
    EXPECT_EQ(collection.findTemplate("ui.nothing"), missing);
    // A missing symbol still gives an object: an empty one.
    DisplayObjectRef empty = collection.create("other");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->firstChild(), nullptr);
    EXPECT_NE(dynamic_cast<SpriteInstance*>(collection.create("ui.icon").get()), nullptr);
    std::vector<std::string> names;
    for (const auto& [name, symbol] : collection.findPrefixedTemplates("ui."))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"ui.button", "ui.icon", "ui.nothing"}));
    auto replacement = Sprite(atlas, "icon2");
    collection.addTemplate("ui.icon", replacement);
    // Adding a known name again replaces its template without an error.
    EXPECT_EQ(collection.findTemplate("ui.icon"), replacement);
    collection.reset();
    EXPECT_EQ(collection.findTemplate("ui.icon"), nullptr);
    // Null is refused because it is what findTemplate returns for an unknown name.
    EXPECT_THROW(collection.addTemplate("x", nullptr), Error);
}

TEST_F(DisplayTemplateTest, ATextFieldTemplateMakesTextsOverItsOneStyle) {
    auto style = std::make_shared<TextStyle>();
    style->multiline = false;
    style->format->size = 18;
    const TextFieldTemplate symbol(style, std::string("Hello"), 100, 20);
    std::vector<AtlasPtr> atlases;
    symbol.findAtlases(atlases);
    EXPECT_TRUE(atlases.empty());
    for (int i = 0; i < 2; ++i) {
        DisplayObjectRef object = symbol.createInstance();
        auto* text = dynamic_cast<Text*>(object.get());
        ASSERT_NE(text, nullptr);
        // The pointers are equal: both texts use the very style of the template, so a change to it
        // concerns all the texts made from it.
        EXPECT_EQ(text->style(), style);
        EXPECT_EQ(text->getText(), "Hello");
        EXPECT_EQ(text->width(), 100);
        EXPECT_EQ(text->height(), 20);
        EXPECT_FALSE(text->getNativeTextField()->multiline());
        object->dispose();
    }
    const TextFieldTemplate empty(style, std::nullopt, 10, 10);
    DisplayObjectRef object = empty.createInstance();
    // A template without a string makes a text that was never set, which is not the same as one
    // set to an empty string. The cast to a reference throws if the object is not a Text, so it
    // needs no null check.
    EXPECT_EQ(dynamic_cast<Text&>(*object).lastText(), std::nullopt);
    object->dispose();
    EXPECT_THROW(TextFieldTemplate(nullptr, std::nullopt, 1, 1), Error);
}

TEST_F(DisplayTemplateTest, TheCollectionStandsInTheDefaultFormatForAMissingOneOnce) {
    DisplayCollection collection;
    const TextFormatPtr defaults = collection.getDefaultTextFormat();
    ASSERT_TRUE(defaults);
    auto title = std::make_shared<platform::TextFormat>();
    title->font = "Sans";
    title->size = 30;
    collection.addTextFormat("ui.title", title);
    EXPECT_EQ(collection.findTextFormat("ui.title"), title);
    EXPECT_EQ(collection.getTextFormat("ui.title"), title);
    EXPECT_EQ(collection.findTextFormat("ui.body"), nullptr);
    EXPECT_TRUE(log.at("warning").empty());
    // The missing name is given the default object itself, not a copy, and keeps it. The second
    // request therefore logs nothing, and later changes to the default show up under this name.
    EXPECT_EQ(collection.getTextFormat("ui.body"), defaults);
    EXPECT_EQ(collection.getTextFormat("ui.body"), defaults);
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "Display");
    EXPECT_EQ(warnings[0].text, "Missing text format 'ui.body'");
    EXPECT_EQ(collection.findTextFormat("ui.body"), defaults);

    // "Text.Default" changes the default object in place, after other formats took it.
    auto base = std::make_shared<platform::TextFormat>();
    base->font = "Serif";
    base->color = 0x102030;
    collection.addTextFormat("Text.Default", base);
    EXPECT_EQ(collection.getDefaultTextFormat(), defaults);
    // The content is copied into the existing default object while its address stays the same, so
    // holders of the old pointer see the new font and colour.
    EXPECT_EQ(*defaults, *base);
    EXPECT_EQ(collection.findTextFormat("ui.body")->font, "Serif");
    EXPECT_EQ(collection.findTextFormat("Text.Default"), base);
    // A later change to the registered object is not the default's.
    base->size = 99;
    // No size was set when the format was registered, so the default got none, and the 99 set
    // afterwards does not reach it.
    EXPECT_FALSE(defaults->size);

    collection.reset();
    // Reset drops the symbol templates but keeps the text formats and the default object, so
    // format pointers taken earlier still match the collection's own.
    EXPECT_EQ(collection.findTextFormat("ui.title"), title);
    EXPECT_EQ(collection.getDefaultTextFormat(), defaults);
    EXPECT_THROW(collection.addTextFormat("x", nullptr), Error);
}

}  // namespace
}  // namespace kestrel
