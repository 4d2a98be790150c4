// The visual configuration records of the nuke, omni and tint effects: a full module parses
// with its lengths scaled by the cell, and each broken one fails naming what is wrong.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/Value.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/TintEffectResources.h"

namespace match3 {
namespace {

// A scale that is easy to trace: a length of 1.0 in a module becomes 114, and 0.5 becomes 57.
struct Cells final : IConfigContext {
    double getLengthScale() const override { return 114; }
};

// A valid ring, from which the tests derive broken ones by changing a single key. It mixes
// lengths, which are scaled, with times such as Delay, which are not.
kestrel::Record Ring() {
    return {{"Texture", "Ring1"},   {"RingWidth", 1.0},      {"TextureWidth", 0.5},
            {"TextureLength", 2.0}, {"SplitPoints", 4},      {"GrowLinear", 3.0},
            {"GrowQuad", 0.5},      {"DissapearDelay", 0.4}, {"DissapearTime", 0.3},
            {"Delay", 0.1}};
}

// A valid module with two rings. Each call builds a new record, so a test may change its copy
// freely.
kestrel::Record Nuke() {
    kestrel::Record nuke{{"Autoscroll1", 0.5},
                         {"Autoscroll2", 2.0},
                         {"AutoscrollChangeStart", 1.0},
                         {"AutoscrollChangeEnd", 3.0},
                         {"Exp", 2.0},
                         {"Mul", 0.25},
                         {"ScrollMin", 0.0},
                         {"ScrollMax", 1.0},
                         {"SegmentLength", 3420},
                         {"PaletteTexture", "Palette"},
                         {"WindupParticle", "NukeWindup"},
                         {"ExplosionParticle", ""},
                         {"EndParticle", "NukeEnd"},
                         {"UseColor", 3}};
    // Set apart from the plain keys because the rings are an array of records. Tests replace this
    // entry or remove it.
    nuke.set("rings", kestrel::ValueArray{Ring(), Ring()});
    return nuke;
}

// Segments is a whole number and isn't scaled, while Width and TextureLength are lengths in cells.
kestrel::Record Omni() {
    return {{"Time", 0.8},
            {"Width", 0.25},
            {"TextureLength", 1.5},
            {"MaskAutoscroll", 1.0},
            {"StayScroll", 0.5},
            {"ExtensionExp", 2.0},
            {"ExtensionMul", 0.5},
            {"Appear", 0.2},
            {"Disappear", 0.3},
            {"DisappearScroll", 0.0},
            {"Segments", 24},
            {"LoopEffectDelay", 0.1},
            {"AppearAlpha", 1.0},
            {"DisappearAlpha", 1.0},
            {"TargetEffectAppear", 0.5},
            {"TargetEffectDisappear", 0.8}};
}

// The curve values are scaled in opposite ways: CurveConst is multiplied by the cell length and
// CurveMul is divided by it.
kestrel::Record Tint() {
    return {{"FlyTime", 0.4},         {"HitTime", 0.35},    {"GradientTime", 0.2},
            {"LoopEffectDelay", 0.3}, {"CurveConst", -1.0}, {"CurveMul", 57.0},
            {"CurveExp", 1.0}};
}

// Turns the outcome of a parse into text: the message of the exception, or "" when nothing was
// thrown. Something thrown that isn't a std::exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(BonusEffectConfigTest, FullModulesParseWithLengthsInPixels) {
    NukeConfig nuke;
    nuke.parseData(Cells(), Nuke());
    // 3420 / 114 = 30: here the number is divided by the scale, not multiplied.
    EXPECT_EQ(nuke.segmentLength(), 30);
    EXPECT_EQ(nuke.UseColor, 3);
    EXPECT_EQ(nuke.ExplosionParticle, "");
    ASSERT_EQ(nuke.rings.size(), 2u);
    // Checks the second ring, so the parser must have read beyond the first entry.
    EXPECT_EQ(nuke.rings[1].Texture, "Ring1");
    EXPECT_EQ(nuke.rings[1].RingWidth, 114);
    EXPECT_EQ(nuke.rings[1].GrowQuad, 57);
    // A time, so it comes through unscaled.
    EXPECT_EQ(nuke.rings[1].Delay, 0.1);
    // A module without rings has none.
    kestrel::Record bare = Nuke();
    bare.remove("rings");
    // Parses into the same object again: the two rings read before must be replaced by an empty
    // list, not kept.
    nuke.parseData(Cells(), bare);
    EXPECT_TRUE(nuke.rings.empty());

    OmniConfig omni(2);
    omni.parseData(Cells(), Omni());
    // The type comes from the constructor, and parsing leaves it alone.
    EXPECT_EQ(omni.Type, 2);
    EXPECT_EQ(omni.Segments, 24);
    // 0.25 * 114 = 28.5, and 1.5 * 114 = 171 for the texture.
    EXPECT_EQ(omni.Width, 28.5);
    EXPECT_EQ(omni.TextureLength, 171);

    TintConfig tint;
    tint.parseData(Cells(), Tint());
    EXPECT_EQ(tint.CurveConst, -114);
    // 57 / 114 = 0.5, whereas CurveConst above is multiplied: -1 * 114 = -114.
    EXPECT_EQ(tint.CurveMul, 0.5);
}

TEST(BonusEffectConfigTest, BrokenNukeModulesFailNamingTheKey) {
    struct Case {
        const char* what;
        std::function<void(kestrel::Record&)> change;
        const char* error;
    };
    // Makes a change that puts a good ring before a broken one, so the error has to be found past
    // the first entry. Key and value are captured by copy because the returned function runs after
    // this one has ended.
    auto ring = [](const char* key, kestrel::Value value) {
        return [key, value](kestrel::Record& nuke) {
            kestrel::Record broken = Ring();
            broken.set(key, value);
            nuke.set("rings", kestrel::ValueArray{Ring(), broken});
        };
    };
    // Each entry breaks one thing in an otherwise valid module, so the message has a single cause.
    // Missing keys and bad ranges are reported with the key, wrong types with the type that was
    // expected. A fractional number isn't rounded to an int but refused.
    const Case cases[] = {
        {"no Exp", [](kestrel::Record& n) { n.remove("Exp"); }, "Missing key 'Exp'"},
        {"text UseColor", [](kestrel::Record& n) { n.set("UseColor", "red"); },
         "invalid node - expected int"},
        {"fractional UseColor", [](kestrel::Record& n) { n.set("UseColor", 1.5); },
         "invalid node - expected int"},
        {"numeric texture", [](kestrel::Record& n) { n.set("PaletteTexture", 3); },
         "invalid node - expected string"},
        {"text Mul", [](kestrel::Record& n) { n.set("Mul", "x"); },
         "invalid node - expected number"},
        {"Exp 0", [](kestrel::Record& n) { n.set("Exp", 0.0); }, "'Exp' must be above 0"},
        {"Exp below 0", [](kestrel::Record& n) { n.set("Exp", -1.0); }, "'Exp' must be above 0"},
        {"change ends first", [](kestrel::Record& n) { n.set("AutoscrollChangeEnd", 0.5); },
         "'AutoscrollChangeEnd' must not lie before 'AutoscrollChangeStart'"},
        {"ring without texture",
         [](kestrel::Record& n) {
             // Here the broken ring is the only entry, so the first one is checked as well.
             kestrel::Record broken = Ring();
             broken.remove("Texture");
             n.set("rings", kestrel::ValueArray{broken});
         },
         "Missing key 'Texture'"},
        {"ring not a table", [](kestrel::Record& n) { n.set("rings", kestrel::ValueArray{3}); },
         "An entry of 'rings' is not a table but Number"},
        {"SplitPoints 0", ring("SplitPoints", 0), "'SplitPoints' must lie in 1 to 64"},
        {"SplitPoints 65", ring("SplitPoints", 65), "'SplitPoints' must lie in 1 to 64"},
        {"RingWidth 0", ring("RingWidth", 0.0), "'RingWidth' must be above 0"},
        {"TextureLength 0", ring("TextureLength", 0.0), "'TextureLength' must be above 0"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so the changes don't add up.
        kestrel::Record data = Nuke();
        c.change(data);
        NukeConfig config;
        EXPECT_EQ(ErrorOf([&] { config.parseData(Cells(), data); }), c.error) << c.what;
    }
    // A failing ring list leaves the rings parsed before untouched.
    NukeConfig config;
    // A successful parse first, so that there are two rings to lose.
    config.parseData(Cells(), Nuke());
    kestrel::Record data = Nuke();
    // ring() returns a function, which is applied to the record at once.
    ring("SplitPoints", 0)(data);
    EXPECT_FALSE(ErrorOf([&] { config.parseData(Cells(), data); }).empty());
    // The bad ring is the second of two. A parser that cleared the list and filled it in place
    // would be left with 1 ring here, not 2.
    EXPECT_EQ(config.rings.size(), 2u);
}

TEST(BonusEffectConfigTest, BrokenOmniAndTintModulesFailNamingTheKey) {
    struct Case {
        const char* key;
        // An undefined value stands for leaving the key out. Other values replace the valid one.
        kestrel::Value value;
        const char* error;
    };
    // 0 and 257 lie one step outside the accepted range of 1 to 256, whose ends are tried at the
    // close of this test.
    const Case omni[] = {{"Time", 0.0, "'Time' must be above 0"},
                         {"Time", -0.5, "'Time' must be above 0"},
                         {"Segments", 0, "'Segments' must lie in 1 to 256"},
                         {"Segments", 257, "'Segments' must lie in 1 to 256"},
                         {"Segments", 2.5, "invalid node - expected int"},
                         {"AppearAlpha", kestrel::Value(), "Missing key 'AppearAlpha'"}};
    for (const Case& c : omni) {
        kestrel::Record data = Omni();
        // Removing the key, rather than storing an undefined value under it, tests a module that
        // really lacks it.
        if (c.value.isUndefined())
            data.remove(c.key);
        else
            data.set(c.key, c.value);
        OmniConfig config(1);
        EXPECT_EQ(ErrorOf([&] { config.parseData(Cells(), data); }), c.error) << c.key;
    }
    // FlyTime must be strictly positive, so 0 fails with the same message as -1.
    const Case tint[] = {{"FlyTime", 0.0, "'FlyTime' must be above 0"},
                         {"FlyTime", -1.0, "'FlyTime' must be above 0"},
                         {"GradientTime", kestrel::Value(), "Missing key 'GradientTime'"}};
    for (const Case& c : tint) {
        kestrel::Record data = Tint();
        if (c.value.isUndefined())
            data.remove(c.key);
        else
            data.set(c.key, c.value);
        TintConfig config;
        EXPECT_EQ(ErrorOf([&] { config.parseData(Cells(), data); }), c.error) << c.key;
    }
    // The edges of the ranges are accepted.
    for (const int32_t segments : {1, 256}) {
        kestrel::Record data = Omni();
        data.set("Segments", segments);
        OmniConfig config(1);
        // An empty text means that the parse threw nothing. Together with the refused 0 and 257
        // this fixes both ends of the range as inclusive.
        EXPECT_EQ(ErrorOf([&] { config.parseData(Cells(), data); }), "") << segments;
    }
}

}  // namespace
}  // namespace match3
