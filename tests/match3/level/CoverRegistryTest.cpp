/*
 * Feeds small JSON covers to CoverTemplate::Read and checks what comes back: the type object, the
 * stored text, the layer, the bounds, or the exception. Each parsed cover pairs a type pointer,
 * which equal definitions share and which is therefore compared by address, with a data pointer
 * that belongs to the single cover. Tests hold covers through a small owner that disposes them.
 * Failing input goes through two helpers, one for level errors that carry a code and one for other
 * kestrel errors. The last tests cover data records, the binary archive, the registry's own
 * lookups and the replacement of a record.
 */
#include "match3/level/CoverRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "error/Error.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverData.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

// Holds one parsed cover for the length of a scope. The pointer is raw and the destructor disposes
// it, so each object must stay the sole holder; a copy would dispose the same cover twice.
struct Owned {
    explicit Owned(const std::string& json) {
        JsonRead in(json);
        // Read throws on bad input. The constructor has then not finished, so the destructor
        // doesn't run and the unset pointer is never disposed; the error helpers depend on this.
        cover = CoverTemplate::Read(in.reader);
    }
    ~Owned() { cover->dispose(); }
    // Gives the cover as JSON text. Tests compare it as a whole string, so the order of the keys
    // and the written defaults are part of what is checked.
    std::string stored() const {
        return storedJson([&](kestrel::IStore& s) { cover->store(s); });
    }
    CoverTemplate* cover;
};

// One row of the kinds table: the JSON to read, the exact text it must store back as, and what the
// type must report. The two texts differ where reading fills in a default or drops a value.
struct KindCase {
    const char* stored;
    const char* storedBack;
    int32_t layer;
    PieceBounds bounds;  // left, top, right, bottom
};

constexpr PieceBounds kSingle{};
// The numbers tell how far a piece reaches on each side of its own cell, not coordinates. Here it
// reaches one cell right and one down; in the table a left drill has left 1 and a big jewel has 1
// on all four sides.
constexpr PieceBounds k2x2{0, 0, 1, 1};

// One row per cover id of the vocabulary.
TEST(CoverRegistryTest, EveryCoverIdReadsAsItsKindAndStoresBack) {
    // Three effects show up in the rows. Missing values gain defaults: honeybee gets level 0,
    // bookshelf gets closed true, garden gets flower true. Levels given to kinds without one are
    // ignored: gum with level 3 stores 0, and dog stores no level. Keys come out in a fixed order:
    // a nest read as dir, mask is stored as mask, dir.
    const KindCase cases[] = {
        {R"({"id":"bounds","level":1})", R"({"id":"bounds","level":1})", CoverLayer::Bounds,
         kSingle},
        {R"({"id":"honey","level":5})", R"({"id":"honey","level":5})", CoverLayer::Honey, kSingle},
        {R"({"id":"honeybee"})", R"({"id":"honeybee","level":0})", CoverLayer::Honey, kSingle},
        {R"({"id":"chocolate"})", R"({"id":"chocolate","level":0})", CoverLayer::Chocolate,
         kSingle},
        {R"({"id":"hotlava","level":1})", R"({"id":"hotlava","level":1})", CoverLayer::Chocolate,
         kSingle},
        {R"({"id":"volcano"})", R"({"id":"volcano","level":0})", CoverLayer::Chocolate, kSingle},
        {R"({"id":"hotvolcano"})", R"({"id":"hotvolcano","level":0})", CoverLayer::Chocolate,
         kSingle},
        {R"({"id":"stone","level":4})", R"({"id":"stone","level":4})", CoverLayer::Stone, kSingle},
        {R"({"id":"statue","level":2})", R"({"id":"statue","level":2})", CoverLayer::Statue,
         kSingle},
        {R"({"id":"fizzpurple","level":3})", R"({"id":"fizzpurple","level":3})", CoverLayer::Fizz,
         kSingle},
        {R"({"id":"fizzblue"})", R"({"id":"fizzblue","level":0})", CoverLayer::Fizz, kSingle},
        {R"({"id":"frozen","level":1})", R"({"id":"frozen","level":1})", CoverLayer::Frozen,
         kSingle},
        {R"({"id":"leaf","level":1})", R"({"id":"leaf","level":1})", CoverLayer::Leaf, kSingle},
        {R"({"id":"redButterfly","level":3})", R"({"id":"redButterfly","level":3})",
         CoverLayer::Butterfly, kSingle},
        {R"({"id":"violetButterfly"})", R"({"id":"violetButterfly","level":0})",
         CoverLayer::Butterfly, kSingle},
        {R"({"id":"gum","level":3})", R"({"id":"gum","level":0})", CoverLayer::Gum, kSingle},
        {R"({"id":"aquarium","level":3})", R"({"id":"aquarium","level":0})", CoverLayer::Aquarium,
         kSingle},
        {R"({"id":"energy_cube_reciever","level":3})", R"({"id":"energy_cube_reciever","level":0})",
         CoverLayer::Reciever, kSingle},
        {R"({"id":"jam_reciever","level":3})", R"({"id":"jam_reciever","level":0})",
         CoverLayer::Reciever, kSingle},
        {R"({"id":"chest","level":3})", R"({"id":"chest","level":0})", CoverLayer::Chest, kSingle},
        {R"({"id":"bank","level":3})", R"({"id":"bank","level":0})", CoverLayer::Chest, kSingle},
        {R"({"id":"dog","level":2})", R"({"id":"dog"})", CoverLayer::SausageDog, kSingle},
        {R"({"id":"magicbox"})", R"({"id":"magicbox"})", CoverLayer::MagicBox, kSingle},
        {R"({"id":"catsbusket"})", R"({"id":"catsbusket"})", CoverLayer::CatsBusket, kSingle},
        {R"({"id":"icecream"})", R"({"id":"icecream"})", CoverLayer::IceCream, k2x2},
        {R"({"id":"snake","dir":"vertical"})",
         R"({"id":"snake","type":0,"mirror":false,"flip":false,"dir":"vertical","stripes":0})",
         CoverLayer::Snake, kSingle},
        {R"({"id":"snake","type":2,"mirror":true,"flip":true,"dir":"horizontal","stripes":2})",
         R"({"id":"snake","type":2,"mirror":true,"flip":true,"dir":"horizontal","stripes":2})",
         CoverLayer::Snake, kSingle},
        {R"({"id":"garden","color":3})", R"({"id":"garden","color":3,"flower":true})",
         CoverLayer::Garden, kSingle},
        {R"({"id":"garden","flower":false})", R"({"id":"garden","color":0,"flower":false})",
         CoverLayer::Garden, kSingle},
        {R"({"id":"sausage","side":"left"})", R"({"id":"sausage","side":"left"})",
         CoverLayer::SausageHorizontal, kSingle},
        {R"({"id":"sausage","side":"top"})", R"({"id":"sausage","side":"top"})",
         CoverLayer::SausageVertical, kSingle},
        {R"({"id":"nest","dir":"horizontal","mask":2})",
         R"({"id":"nest","mask":2,"dir":"horizontal"})",
         CoverLayer::Nest,
         {0, 0, 1, 0}},
        {R"({"id":"nest","dir":"vertical"})",
         R"({"id":"nest","mask":0,"dir":"vertical"})",
         CoverLayer::Nest,
         {0, 0, 0, 1}},
        {R"({"id":"ducks","level":8})", R"({"id":"ducks","level":8})", CoverLayer::Ducks, k2x2},
        {R"({"id":"boomberry","active":8})", R"({"id":"boomberry","active":8})",
         CoverLayer::Boomberry, k2x2},
        {R"({"id":"blooplet","level":4})", R"({"id":"blooplet","level":4})", CoverLayer::Blooplet,
         k2x2},
        {R"({"id":"bookshelf","level":10})", R"({"id":"bookshelf","level":10,"closed":true})",
         CoverLayer::Bookshelf, k2x2},
        {R"({"id":"bookshelf","closed":false})", R"({"id":"bookshelf","level":0,"closed":false})",
         CoverLayer::Bookshelf, k2x2},
        {R"({"id":"cage","level":5})", R"({"id":"cage","level":5})", CoverLayer::Cage, k2x2},
        {R"({"id":"bush","level":4})", R"({"id":"bush","level":4})", CoverLayer::Bush, k2x2},
        {R"({"id":"jewel","color":1,"count":9})",
         R"({"id":"jewel","count":9,"color":1})",
         CoverLayer::Jewel,
         {1, 1, 1, 1}},
        {R"({"id":"jewelsmall","color":6,"count":7})", R"({"id":"jewelsmall","count":7,"color":6})",
         CoverLayer::Jewel, k2x2},
        {R"({"id":"coloredstone","color":2,"level":3})",
         R"({"id":"coloredstone","level":3,"color":2})", CoverLayer::Stone, kSingle},
        {R"({"id":"drill","color":31,"side":"left","data":{"id":"drill","count":3}})",
         R"({"id":"drill","color":31,"side":"left","data":{"id":"drill","count":3,"priority":0}})",
         CoverLayer::Drill,
         {1, 0, 0, 0}},
        {R"({"id":"drill","color":1,"side":"bottom","data":{"id":"drill"}})",
         R"({"id":"drill","color":1,"side":"bottom","data":{"id":"drill","count":0,"priority":0}})",
         CoverLayer::Drill,
         {0, 0, 0, 1}},
        {R"({"id":"magnet","side":"bottom"})", R"({"id":"magnet","side":"bottom"})",
         CoverLayer::Magnet, kSingle},
        {R"({"id":"track","from":"top","to":"top"})", R"({"id":"track","from":"top","to":"top"})",
         CoverLayer::Track, kSingle},
    };
    // Collects the distinct type ids, so that dropping a kind from the table is noticed by the
    // count after the loop.
    std::set<std::string> ids;
    for (const KindCase& c : cases) {
        // Adds the row's JSON to any failure message; the checks in the loop would otherwise look
        // the same for all rows.
        SCOPED_TRACE(c.stored);
        Owned first(c.stored);
        // A second, independent parse of the same text must arrive at the very same type object,
        // which shows that types are shared and not built per cover.
        Owned second(c.stored);
        EXPECT_EQ(first.cover->type, second.cover->type);
        EXPECT_EQ(first.stored(), c.storedBack);
        EXPECT_EQ(first.cover->type->getLayer(), c.layer);
        PieceBounds bounds;
        // Puts a value in left that getBounds has to overwrite. A getBounds that skipped the field
        // would leave 9 and fail, for example, against the 1 of a left drill or the 0 of a 2x2
        // piece.
        bounds.left = 9;
        first.cover->type->getBounds(bounds);
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        // Reads the stored text again. For gum the first text said level 3 and this one says level
        // 0, yet both must lead to the same type. Only the type is compared here, not the data
        // record.
        Owned again(first.stored());
        EXPECT_EQ(again.cover->type, first.cover->type);
        ids.insert(first.cover->type->id());
    }
    // The table has 47 rows, but snake, garden, sausage, nest, bookshelf and drill have two each,
    // which leaves 41 ids. A new kind needs a row and a higher number here.
    EXPECT_EQ(ids.size(), 41u);
}

// Expects the read to throw an E with exactly this code and message. E can't be deduced from the
// arguments, so callers name it. An exception of another type isn't caught here; it leaves the
// test body, and GoogleTest reports it as a failure.
template <class E>
void expectError(const std::string& json, const char* code, const char* message) {
    SCOPED_TRACE(json);
    try {
        Owned cover(json);
        // Reached only when the read succeeds. The failure is not fatal, so the cover is still
        // disposed at the end of the try block and the remaining cases run.
        ADD_FAILURE() << "read without error";
    } catch (const E& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_STREQ(e.what(), message);
    }
}

// For errors that must not be level errors and so have only a message to compare.
void expectPlainError(const std::string& json, const char* message) {
    SCOPED_TRACE(json);
    try {
        Owned cover(json);
        ADD_FAILURE() << "read without error";
    } catch (const LevelError&) {
        // Handlers are tried in order, so this one has to stay ahead of the general one: a
        // LevelError that is also a kestrel::Error would otherwise be accepted on its message
        // alone.
        ADD_FAILURE() << "a level error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), message);
    }
}

// Many of the numbers lie one past a value that the kinds table accepts: leaf 1 reads and 2 fails,
// ducks 8 and 9, cage 5 and 6, bookshelf 10 and 11, jewel count 9 and 10. Changing a limit means
// changing both tests.
TEST(CoverRegistryTest, BadCoversFailWithTheirCodesAndMessages) {
    // Several kinds share the code invalid_bound_level, so it is the message that tells them
    // apart.
    expectError<LevelParseError>(R"({"id":"chocolate","level":1})", "invalid_bound_level",
                                 "invalid chocolate level '1'");
    expectError<LevelParseError>(R"({"id":"leaf","level":2})", "invalid_leaft_level",
                                 "invalid leaf level '2'");
    expectError<LevelParseError>(R"({"id":"stone","level":-1})", "invalid_bound_level",
                                 "invalid stone level '-1'");
    expectError<LevelParseError>(R"({"id":"fizzpurple","level":4})", "invalid_bound_level",
                                 "invalid fizz level '4'");
    expectError<LevelParseError>(R"({"id":"fizzblue","level":4})", "invalid_bound_level",
                                 "invalid fizz level '4'");
    expectError<LevelParseError>(R"({"id":"honeybee","level":6})", "invalid_bound_level",
                                 "invalid honeybee level '6'");
    // The message spells the id in lower case, unlike the id that was read.
    expectError<LevelParseError>(R"({"id":"violetButterfly","level":4})", "invalid_bound_level",
                                 "invalid violetbutterfly level '4'");
    expectError<LevelParseError>(R"({"id":"bounds","level":2})", "invalid_bound_level",
                                 "invalid bound level '2'");
    // A missing id is reported as the text 'null', and so are missing sides and data ids below.
    expectError<LevelParseError>("{}", "invalid_cover_id", "invalid cover id 'null'");
    // Ids are case-sensitive: stone is a kind, Stone is not.
    expectError<LevelParseError>(R"({"id":"Stone"})", "invalid_cover_id",
                                 "invalid cover id 'Stone'");
    expectError<LevelParseError>(R"({"id":"snake"})", "invalid_snake_dir",
                                 "invalid snake direction");
    expectError<LevelParseError>(R"({"id":"snake","dir":"diagonal"})", "invalid_snake_dir",
                                 "invalid snake direction");
    // The data id is checked even on a kind that needs no data, so an unknown record makes the
    // whole cover fail.
    expectError<LevelParseError>(R"({"id":"stone","data":{"id":"safe"}})", "invalid_cover_data",
                                 "invalid cover data id 'safe'");
    expectError<LevelParseError>(R"({"id":"stone","data":{}})", "invalid_cover_data",
                                 "invalid cover data id 'null'");
    expectError<LevelParseError>(R"({"id":"sausage","side":"rightbottom"})", "invalid_sausage_side",
                                 "invalid sausage side 'rightbottom'");
    expectError<LevelParseError>(R"({"id":"sausage"})", "invalid_sausage_side",
                                 "invalid sausage side 'null'");
    // This drill lacks both side and data; the side is the one reported.
    expectError<LevelParseError>(R"({"id":"drill","color":1})", "invalid_drill_side",
                                 "invalid drill side 'null'");
    expectError<LevelParseError>(R"({"id":"magnet","side":"up"})", "invalid_magnet_side",
                                 "invalid magnet side 'up'");
    expectError<LevelParseError>(R"({"id":"track","from":"left"})", "invalid_track_side",
                                 "invalid track side 'null'");
    expectError<LevelParseError>(R"({"id":"nest","mask":1})", "invalid_nest_dir",
                                 "invalid nest direction");
    expectError<LevelDataError>(R"({"id":"jewel","color":9})", "invalid_color_index",
                                "color index '9' is invalid");
    // The data is missing here too, but the bad color is reported first.
    expectError<LevelDataError>(R"({"id":"drill","color":7,"side":"left"})", "invalid_color_index",
                                "color index '7' is invalid");
    expectError<LevelDataError>(R"({"id":"drill","color":1,"side":"left"})", "missing_cover_data",
                                "cover 'drill' has no drill data");
    // The bank record is itself readable, but a drill needs a drill record, so it counts as having
    // none.
    expectError<LevelDataError>(R"({"id":"drill","color":1,"side":"left","data":{"id":"bank"}})",
                                "missing_cover_data", "cover 'drill' has no drill data");
    expectError<LevelDataError>(R"({"id":"garden","color":4})", "invalid_garden_color",
                                "invalid garden color 4");
    expectError<LevelDataError>(R"({"id":"snake","type":3,"dir":"vertical"})", "invalid_snake_type",
                                "invalid snake type 3");
    expectError<LevelDataError>(R"({"id":"snake","stripes":3,"dir":"vertical"})",
                                "invalid_snake_stripes", "invalid snake stripes 3");
    expectError<LevelDataError>(R"({"id":"nest","dir":"vertical","mask":4})", "invalid_nest_mask",
                                "invalid nest mask 4");
    expectError<LevelDataError>(R"({"id":"ducks","level":9})", "invalid_ducks_level",
                                "invalid ducks level 9");
    expectError<LevelDataError>(R"({"id":"boomberry","active":-1})", "invalid_boomberry_active",
                                "invalid boomberry active count -1");
    expectError<LevelDataError>(R"({"id":"blooplet","level":5})", "invalid_blooplet_level",
                                "invalid blooplet level 5");
    expectError<LevelDataError>(R"({"id":"bush","level":5})", "invalid_bush_level",
                                "invalid bush level 5");
    // The code is the same as for a bad jewel color, but the message differs because this color
    // sits inside the data record.
    expectError<LevelDataError>(R"({"id":"catsbusket","data":{"id":"catsbusket","color1":6}})",
                                "invalid_color_index", "color index '6' is out of bounds");

    expectPlainError(R"({"id":"jewel","color":1,"count":10})", "invalid jewel count 10");
    expectPlainError(R"({"id":"jewelsmall","color":1,"count":8})", "invalid jewel count 8");
    // The count is within range; the cover fails because the omitted color is read as colorless,
    // and a jewel needs an exact one.
    expectPlainError(R"({"id":"jewel","count":3})", "invalid non-exact color colorless");
    expectPlainError(R"({"id":"jewelsmall","color":31})", "invalid non-exact color super");
    expectPlainError(R"({"id":"coloredstone","color":2,"level":4})", "invalid level 4");
    expectPlainError(R"({"id":"coloredstone","color":31,"level":3})",
                     "invalid non-exact color super");
    // Unlike an unknown name, righttop is recognised as a side, so the failure is the plain error
    // about straightness and not invalid_drill_side. It also comes ahead of the missing data.
    expectPlainError(R"({"id":"drill","color":0,"side":"righttop"})", "drill side is not straight");
    expectPlainError(R"({"id":"drill","side":"top","data":{"id":"drill"}})",
                     "drill color is colorless");
    expectPlainError(R"({"id":"cage","level":6})", "invalid cage level 6");
    expectPlainError(R"({"id":"bookshelf","level":11})", "invalid bookshelf level 11");
}

// Data is kept independently of the cover's kind: a stone may carry a drill record, and a bank a
// magicbox record.
TEST(CoverRegistryTest, AnyOfTheSixDataRecordsIsKeptBesideAnyKind) {
    Owned stone(R"({"id":"stone","data":{"id":"drill","count":2,"priority":1}})");
    // Fatal on purpose, since the next line dereferences the pointer.
    ASSERT_NE(stone.cover->data, nullptr);
    EXPECT_EQ(stone.cover->data->getID(), "drill");
    EXPECT_EQ(stone.stored(),
              R"({"id":"stone","level":0,"data":{"id":"drill","count":2,"priority":1}})");
    Owned bank(R"({"id":"bank","data":{"id":"magicbox","level":4}})");
    EXPECT_EQ(bank.stored(), R"({"id":"bank","level":0,"data":{"id":"magicbox","level":4}})");
}

TEST(CoverRegistryTest, CoversRoundTripThroughTheBinaryArchive) {
    Owned original(R"({"id":"icecream","data":{"id":"icecream","color1":31,"color4":0}})");
    CoverTemplate* back = nullptr;
    // Writes the cover through the first callback and reads it through the second, which passes
    // the result out through the captured pointer.
    testing_io::binaryRoundTrip([&](kestrel::IStore& s) { original.cover->store(s); },
                                [&](kestrel::IRead& r) { back = CoverTemplate::Read(r); });
    EXPECT_EQ(back->type, original.cover->type);
    // Compares against the original's own JSON, which also covers the data record; the type check
    // above says nothing about that.
    EXPECT_EQ(storedJson([&](kestrel::IStore& s) { back->store(s); }), original.stored());
    // This cover has no Owned around it, so it is disposed by hand, after its last use. The checks
    // above are non-fatal, so a mismatch still gets here.
    back->dispose();
}

// Registry lookups return references, so comparing addresses shows whether two calls give the same
// object. Level alone doesn't identify a type: Honey(1) and HoneyBee(1) must differ.
TEST(CoverRegistryTest, FixedKindsAndLookupsAreInterned) {
    EXPECT_EQ(&CoverRegistry::Chocolate(0), &CoverRegistry::Chocolate(0));
    EXPECT_NE(&CoverRegistry::Honey(1), &CoverRegistry::HoneyBee(1));
    EXPECT_EQ(CoverRegistry::Stone(3).level(), 3);
    EXPECT_EQ(CoverRegistry::Bank().level(), 0);
    // A parsed cover must point at the registry's own object. The temporary Owned lives until the
    // end of the full expression, so its cover is still there when the type is read.
    EXPECT_EQ(Owned(R"({"id":"gum"})").cover->type, &CoverRegistry::Gum());
    EXPECT_EQ(Owned(R"({"id":"chest"})").cover->type, &CoverRegistry::Chest());
}

TEST(CoverRegistryTest, UpdateDataHandsThePreviousRecordBack) {
    Owned drill(R"({"id":"drill","color":2,"side":"right","data":{"id":"drill","count":5}})");
    // Kept to compare with the returned pointer and to dispose later; once replaced, the record no
    // longer belongs to the cover.
    CoverData* previous = drill.cover->data;
    CoverDataDrill* replacement = CoverDataDrill::Make(6, 1);
    EXPECT_EQ(drill.cover->update_data(replacement), previous);
    // The old record must still be intact after the swap, with its count of 5. The cast is valid
    // because the JSON above gave the cover a drill record.
    EXPECT_EQ(static_cast<CoverDataDrill*>(previous)->count, 5);
    // Setting the record the cover already holds returns null, not that record. A caller who
    // disposes whatever comes back therefore can't destroy data still in use.
    EXPECT_EQ(drill.cover->update_data(replacement), nullptr);
    // The caller owns the record that was handed back. The replacement now belongs to the cover
    // and is not disposed here.
    previous->dispose();
    EXPECT_EQ(
        drill.stored(),
        R"({"id":"drill","color":2,"side":"right","data":{"id":"drill","count":6,"priority":1}})");
}

}  // namespace
}  // namespace match3
