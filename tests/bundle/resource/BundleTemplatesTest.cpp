// Bundles of atlases and display templates, bound into the display collection: each symbol
// instanced from the collection draws what the same symbol built by hand over the bundle's
// atlas draws.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioCollection.h"
#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "display/atlas/CompoundTemplate.h"
#include "display/atlas/DisplayCollection.h"
#include "display/atlas/ParticleEffectTemplate.h"
#include "display/atlas/SpriteSlice9Template.h"
#include "display/atlas/SpriteTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/resource/ResourceTagSet.h"
#include "display/support/AtlasRig.h"
#include "display/texture/ImageManager.h"
#include "display/texture/TextureManager.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/KestrelError.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"

namespace kestrel {
namespace {

using testing::BundleRef;
using testing::BundleWriterChild;
using testing::BundleWriterRect;
using testing::ResourceBundleWriter;
using testsupport::Drawn;
using Positions = std::vector<std::array<double, 2>>;

// Loader for the audio collection of the fixture below. Each load gets a fresh promise that
// nothing here settles, so a requested sound neither arrives nor fails during a test.
class SilentLoader : public IAudioLoader {
public:
    PromisePtr load(const std::string&) override { return Promise::Create(); }
};

// 100 by 100 around the origin, while kBounds is 10 larger on each side, so a template that mixed
// up the two rectangles would show different numbers.
const BundleWriterRect kSymbol{-50, -50, 50, 50};
const BundleWriterRect kBounds{-60, -60, 60, 60};
// A nine-slice 100 wide and 40 high, borders 20 and 30 across, 10 and 10 down.
const BundleWriterRect kNineRect{-50, -20, 50, 20};
// Guides are coordinates in the symbol's space, not border widths: -50 + 20 = -30 and 50 - 30 = 20
// across, -20 + 10 = -10 and 20 - 10 = 10 down.
const BundleWriterRect kNineGuides{-30, -10, 20, 10};

// Lets the templates built by hand start from the same constants the bundle writer is given, so a
// difference in what they draw can't come from the input rectangles.
SymbolRect Rect(const BundleWriterRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Each test writes a bundle, parses it into the collections below and compares the result with
// templates built by hand. Those templates share the atlas the bundle loaded, so texture and piece
// lookup are the same on both sides and only the parsed data can differ.
class BundleTemplatesTest : public testsupport::AtlasRig {
protected:
    void SetUp() override {
        AtlasRig::SetUp();
        // "half" covers the middle half of its symbol's width, "whole" the whole symbol.
        addAtlas(200, 100,
                 {{"half", 50, 25, 150, 100, 0.25, 0, 0.75, 1}, {"whole", 0, 0, 200, 100}});
    }

    // Passes the registry keeps. The release test needs the other one, unloads, and so builds its
    // own context instead of calling this.
    ResourceBundleContext context() {
        return ResourceBundleContext{device, fs, keeps, tags, display, textures, images, audio};
    }

    // Parses the bundle, then requests the tag "ui" and loads what it holds.
    void parseAndLoad(const ResourceBundleWriter& w) {
        // Parsing comes first because it is what registers the tag. The bundle must bind a group
        // to the name "ui", since the lookup on the next line is dereferenced without a check.
        ResourceBundle::parse(context(), w.content());
        tags.findTag("ui")->addLoadRequest();
        settle();
    }

    // The bundle's one atlas, through the group that holds it.
    AtlasPtr bundleAtlas() {
        // Relies on the atlas being the first loadable resource of the group "ui", so a test has
        // to list it ahead of any texture. The load must have settled as well, because the status
        // is expected to be Ready.
        auto atlas = std::dynamic_pointer_cast<Atlas>(tags.findTag("ui")->resources().at(0));
        EXPECT_TRUE(atlas);
        EXPECT_EQ(atlas->getStatus(), LoadableResourceStatus::Ready());
        return atlas;
    }

    // The vertices, indices and texture of one object drawn at the identity.
    Drawn draw(DisplayObject* object) {
        return frame([&] { render.render(object); });
    }

    static void ExpectSame(const Drawn& bundled, const Drawn& byHand) {
        EXPECT_EQ(bundled.vertices, byHand.vertices);
        EXPECT_EQ(bundled.indices, byHand.indices);
        EXPECT_EQ(bundled.texture, byHand.texture);
        // Two empty draws would pass the comparisons above, for example when neither side found
        // its atlas piece, so at least one vertex is required.
        EXPECT_FALSE(bundled.vertices.empty());
    }

    ResourceTagSet tags;
    DisplayCollection display;
    TextureManager textures;
    ImageManager images;
    AudioCollection audio{std::make_shared<SilentLoader>()};
};

TEST_F(BundleTemplatesTest, ASpriteSymbolDrawsItsPieceFromTheBundlesAtlas) {
    ResourceBundleWriter w;
    const BundleRef atlas = w.atlas("ui");
    const BundleRef sprite = w.sprite(kSymbol, kBounds, atlas, "half");
    w.symbol("ui.half", sprite);
    w.symbol("ui.again", sprite);
    // Naming the atlas is allowed but gives the display collection no template, which the lookup
    // of "ui.atlas" below confirms.
    w.symbol("ui.atlas", atlas);
    // The sprite is no loadable resource: the group holds the atlas and the texture.
    w.symbol("ui", w.group({atlas, sprite, w.texture("bg")}));
    parseAndLoad(w);

    // The atlas, the texture and the group are the loadable resources; the atlas has no name.
    EXPECT_EQ(keeps.size(), 3u);
    EXPECT_EQ(tags.findTag("ui")->resources().size(), 2u);
    EXPECT_FALSE(display.findTemplate("ui.atlas"));
    const AtlasPtr shared = bundleAtlas();
    EXPECT_EQ(shared->reference, "ui");

    const auto bundled =
        std::dynamic_pointer_cast<const SpriteTemplate>(display.findTemplate("ui.half"));
    ASSERT_TRUE(bundled);
    // Both symbols point at the same bundle item, so they must yield one shared template object;
    // this compares pointers, not contents.
    EXPECT_EQ(display.findTemplate("ui.again"), bundled);
    EXPECT_EQ(bundled->atlas, shared);
    EXPECT_EQ(bundled->pieceID, "half");
    EXPECT_EQ((std::vector<double>{bundled->boundsLeft, bundled->boundsTop, bundled->boundsRight,
                                   bundled->boundsBottom}),
              (std::vector<double>{-60, -60, 60, 60}));

    const auto byHand =
        std::make_shared<SpriteTemplate>(Rect(kSymbol), Rect(kBounds), shared, "half");
    DisplayObjectRef instance = display.create("ui.half");
    DisplayObjectRef reference = byHand->createInstance();
    const Drawn drawn = draw(instance.get());
    ExpectSame(drawn, draw(reference.get()));
    // "half" spans 0.25 to 0.75 of the symbol's width of 100: -50 + 25 = -25 and -50 + 75 = 25.
    // Its height fractions are 0 and 1, so y keeps the full -50 to 50.
    EXPECT_EQ(drawn.positions(), (Positions{{-25, -50}, {25, -50}, {-25, 50}, {25, 50}}));
    EXPECT_EQ(drawn.texture, shared->texture()->texture_id());
    // The atlas read its table (the texture "bg" has no file and may warn of it).
    for (const auto& line : log.at("warning"))
        EXPECT_NE(line.sender, "atlas") << line.text;
}

TEST_F(BundleTemplatesTest, ANineSliceSymbolDrawsLikeOneBuiltByHandAtAnyScale) {
    ResourceBundleWriter w;
    // The atlas lies after the nine-slice that names it.
    const BundleRef nine = w.slice9(kNineRect, kNineRect, kNineGuides, BundleRef{1, 0}, "whole");
    const BundleRef atlas = w.atlas("ui");
    w.symbol("ui.panel", nine);
    w.symbol("ui", w.group({atlas}));
    parseAndLoad(w);

    const auto bundled =
        std::dynamic_pointer_cast<const SpriteSlice9Template>(display.findTemplate("ui.panel"));
    ASSERT_TRUE(bundled);
    EXPECT_EQ((std::vector<double>{bundled->sliceLeft, bundled->sliceTop, bundled->sliceRight,
                                   bundled->sliceBottom}),
              (std::vector<double>{-30, -10, 20, 10}));
    const auto byHand = std::make_shared<SpriteSlice9Template>(
        Rect(kNineRect), Rect(kNineRect), Rect(kNineGuides), bundleAtlas(), "whole");
    // The two scales take different paths. At 1 the width of 100 has room for the borders of 20 +
    // 30 = 50; at 0.4 the drawn width is 40, so the borders must shrink in proportion, to 40 * 20
    // / 50 = 16 and 40 * 30 / 50 = 24.
    for (double scale : {1.0, 0.4}) {
        SCOPED_TRACE(scale);
        DisplayObjectRef instance = display.create("ui.panel");
        DisplayObjectRef reference = byHand->createInstance();
        instance->transform().setScaleX(scale);
        reference->transform().setScaleX(scale);
        const Drawn drawn = draw(instance.get());
        ExpectSame(drawn, draw(reference.get()));
        // A nine-slice is a grid of 4 by 4 vertices. The check is fatal because the loop below
        // indexes the first four, which form one row and so give the x of each column.
        ASSERT_EQ(drawn.vertices.size(), 16u);
        // At scale 1 the columns are the symbol's guides; at 0.4 the borders take 0.4 and 0.6
        // of the width and the middle none (local units, which the scale shrinks to 16 and 24).
        const std::vector<double> columns =
            scale == 1 ? std::vector<double>{-50, -30, 20, 50} : std::vector<double>{-40, 0, 0, 60};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(drawn.vertices[i][0], columns[i], 1e-4) << i;
    }
}

TEST_F(BundleTemplatesTest, ACompoundSymbolDrawsItsChildrenLikeOneBuiltByHand) {
    ResourceBundleWriter w;
    // The compound comes first: its children and their atlas lie after it.
    BundleWriterChild below = testing::Child(BundleRef{1, 0});
    below.name = "below";
    below.color = 0x80FF0000u;
    below.tx = 100;
    BundleWriterChild above = testing::Child(BundleRef{2, 0});
    above.a = 2;
    above.b = 0.25;
    above.d = 0.5;
    above.ty = -7;
    // The order of the writer calls fixes the item numbers used above and below: compound 0,
    // sprite 1, nine-slice 2, atlas 3. Moving a call means renumbering the references.
    const BundleRef compound = w.compound({below, above});
    const BundleRef sprite = w.sprite(kSymbol, kBounds, BundleRef{3, 0}, "half");
    w.slice9(kNineRect, kNineRect, kNineGuides, BundleRef{3, 0}, "whole");
    const BundleRef atlas = w.atlas("ui");
    w.symbol("ui.both", compound);
    w.symbol("ui.half", sprite);
    w.symbol("ui", w.group({atlas}));
    parseAndLoad(w);

    const AtlasPtr shared = bundleAtlas();
    CompoundTemplate byHand;
    CompoundChildTemplate first;
    first.name = "below";
    first.color = 0x80FF0000u;
    first.tx = 100;
    first.symbol = std::make_shared<SpriteTemplate>(Rect(kSymbol), Rect(kBounds), shared, "half");
    // Only the fields the writer's second child changed are set here; the rest depend on both
    // child types having matching defaults. It gets no name, which reads as nullopt on the
    // template and as an empty string on the instance.
    CompoundChildTemplate second;
    second.a = 2;
    second.b = 0.25;
    second.d = 0.5;
    second.ty = -7;
    second.symbol = std::make_shared<SpriteSlice9Template>(Rect(kNineRect), Rect(kNineRect),
                                                           Rect(kNineGuides), shared, "whole");
    byHand.addChild(first);
    byHand.addChild(second);

    const auto bundled =
        std::dynamic_pointer_cast<const CompoundTemplate>(display.findTemplate("ui.both"));
    ASSERT_TRUE(bundled);
    ASSERT_EQ(bundled->children().size(), 2u);
    // The child is the sprite the symbol table names too, not a copy.
    EXPECT_EQ(bundled->children()[0].symbol, display.findTemplate("ui.half"));
    EXPECT_EQ(bundled->children()[0].name, "below");
    EXPECT_EQ(bundled->children()[1].name, std::nullopt);
    DisplayObjectRef instance = display.create("ui.both");
    DisplayObjectRef reference = byHand.createInstance();
    ASSERT_TRUE(instance->firstChild());
    EXPECT_EQ(instance->firstChild()->name(), "below");
    EXPECT_EQ(instance->lastChild()->name(), "");
    const Drawn drawn = draw(instance.get());
    ExpectSame(drawn, draw(reference.get()));
    // Both children land in the same draw: 4 vertices from the sprite and 16 from the nine-slice.
    EXPECT_EQ(drawn.vertices.size(), 4u + 16u);
    std::vector<AtlasPtr> atlases;
    bundled->findAtlases(atlases);
    // One entry is appended per child without removing duplicates, so the shared atlas is listed
    // twice.
    EXPECT_EQ(atlases, (std::vector<AtlasPtr>{shared, shared}));
}

TEST_F(BundleTemplatesTest, AParticleEffectSymbolRunsItsSystemsLikeOneBuiltByHand) {
    const std::vector<testing::RawParticleRecord> records = testing::SampleParticleRecords();
    ResourceBundleWriter w;
    const BundleRef atlas = w.atlas("ui");
    const BundleRef sparks = w.particleSystem(records[0], atlas, "half");
    const BundleRef smoke = w.particleSystem(records[1], atlas, "whole");
    w.symbol("ui.effect", w.particleEffect({sparks, smoke}));
    // A particle system under a name is stored under none.
    w.symbol("ui.sparks", sparks);
    w.symbol("ui", w.group({atlas}));
    parseAndLoad(w);
    EXPECT_FALSE(display.findTemplate("ui.sparks"));

    const AtlasPtr shared = bundleAtlas();
    ParticleEffectTemplate byHand;
    // Decodes the same raw records the bundle was written from, in the same order, with record 0
    // on "half" and record 1 on "whole".
    for (size_t i = 0; i < 2; ++i) {
        auto system = std::make_shared<ParticleSystem>();
        ByteArray bytes = records[i].bytes();
        system->loadFromBinary(bytes);
        byHand.addSystem(
            std::make_shared<ParticleSystemTemplate>(system, shared, i == 0 ? "half" : "whole"));
    }
    const auto bundled =
        std::dynamic_pointer_cast<const ParticleEffectTemplate>(display.findTemplate("ui.effect"));
    ASSERT_TRUE(bundled);
    ASSERT_EQ(bundled->systems().size(), 2u);
    EXPECT_EQ(bundled->systems()[0]->system->texture, shared->texture());
    // "half" starts at pixel 50 of an atlas 200 wide, and 50 / 200 = 0.25. Linking the system to
    // its atlas piece has to fill this in.
    EXPECT_EQ(bundled->systems()[0]->system->u0, 0.25);

    // Each effect runs ten steps on the same uniform sequence.
    auto run = [&](const DisplayObjectRef& effect) {
        // Constructed anew on each call, so every run starts at the beginning of the sequence.
        // With one generator shared by both effects, the second would get other numbers and its
        // particles would differ.
        testing::SequenceRandom random(testing::SequenceRandom::Golden(4096));
        for (int i = 0; i < 10; ++i)
            DisplayObjectUpdateList::Update(effect.get(), 0.1);
        return draw(effect.get());
    };
    DisplayObjectRef instance = display.create("ui.effect");
    DisplayObjectRef reference = byHand.createInstance();
    auto* effect = dynamic_cast<ParticleEffectObject*>(instance.get());
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->getSystems().size(), 2u);
    // The names come from the particle records themselves, as the writer is given none for the
    // systems. They also show that the effect keeps the order of its list.
    EXPECT_EQ(effect->getSystems()[0]->name(), "sparks");
    EXPECT_EQ(effect->getSystems()[1]->name(), "smoke");
    // C++ leaves open which argument is evaluated first. That does no harm here because each run
    // has its own sequence.
    ExpectSame(run(instance), run(reference));
    instance->dispose();
    reference->dispose();
}

TEST_F(BundleTemplatesTest, TemplatesOfAReleasedAtlasDrawNothingUntilItIsReadyAgain) {
    ResourceBundleWriter w;
    const BundleRef atlas = w.atlas("ui");
    w.symbol("ui.half", w.sprite(kSymbol, kBounds, atlas, "half"));
    w.symbol("ui", w.group({atlas}));
    // Calls parse directly, as parseAndLoad would already load the atlas, and uses the registry
    // unloads, because the later step without a load request depends on the atlas being released.
    ResourceBundle::parse(
        ResourceBundleContext{device, fs, unloads, tags, display, textures, images, audio},
        w.content());
    // Created before the atlas is loaded and kept to the end, so the same instance has to follow
    // the atlas through loading, release and reloading.
    DisplayObjectRef instance = display.create("ui.half");
    const std::shared_ptr<ResourceTag> tag = tags.findTag("ui");
    EXPECT_TRUE(draw(instance.get()).vertices.empty());
    tag->addLoadRequest();
    settle();
    EXPECT_EQ(draw(instance.get()).vertices.size(), 4u);
    tag->removeLoadRequest();
    // There is no settle after the request is removed: the release must take effect at once,
    // before the next draw.
    EXPECT_TRUE(draw(instance.get()).vertices.empty());
    tag->addLoadRequest();
    settle();
    EXPECT_EQ(draw(instance.get()).vertices.size(), 4u);
}

}  // namespace
}  // namespace kestrel
