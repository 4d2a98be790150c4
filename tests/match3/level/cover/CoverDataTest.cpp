/*
 * Checks how cover records move between JSON text, pooled objects and clones. Records come in
 * through CoverRegistry, which chooses the class from the id key, and go out through store, whose
 * text holds the record's own keys without that id. Stored text then serves as the measure of
 * whether two records are equal. Records go back to a pool with dispose, so a later Make or Read
 * can hand out the same object, and a pointer must not be used as the old record after that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/cover/CoverDataAquarium.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

// The caller owns the returned record and must dispose it. The reader lives only for this call, so
// the record has to keep its own copy of the values.
CoverData* readData(const std::string& json) {
    JsonRead in(json);
    return CoverRegistry::ReadData(in.reader);
}

std::string stored(const CoverData& data) {
    return storedJson([&](kestrel::IStore& s) { data.store(s); });
}

TEST(CoverDataTest, CatColoursUseExactIndexesWithMinusOneForColourless) {
    // The cast is unchecked and relies on the id in the JSON naming this class.
    auto* cats = static_cast<CoverDataCatsBusket*>(
        readData(R"({"id":"catsbusket","color1":0,"color2":-1,"color4":-5})"));
    // Index 0 is Purple and -1 is Colorless. The missing color3 and the out-of-range -5 both
    // become nullptr, meaning no cat in that place.
    EXPECT_EQ(cats->colors(),
              (std::vector<const Color*>{&Color::Purple, &Color::Colorless, nullptr, nullptr}));
    // Empty places get no key, so the -5 that was read is not written back.
    EXPECT_EQ(stored(*cats), R"({"color1":0,"color2":-1})");
    cats->dispose();

    auto* yellow = static_cast<CoverDataCatsBusket*>(readData(R"({"id":"catsbusket","color3":5})"));
    // Cats count exact colours from zero, so 5 is Yellow here, while the same 5 is Red in an ice
    // cream record, which uses colour ids.
    EXPECT_EQ(yellow->colors()[2], &Color::Yellow);
    EXPECT_EQ(stored(*yellow), R"({"color3":5})");
    yellow->dispose();

    CoverDataCatsBusket* empty = CoverDataCatsBusket::Make();
    // A cat record made without colours has an empty list, not four null entries.
    EXPECT_TRUE(empty->colors().empty());
    EXPECT_EQ(stored(*empty), "{}");
    empty->dispose();
}

TEST(CoverDataTest, BallColoursUseColourIds) {
    auto* balls = static_cast<CoverDataIceCream*>(
        readData(R"({"id":"icecream","color1":31,"color2":9,"color3":0,"color4":-1})"));
    // The two arguments select the key as 2 * first + second + 1, so (0, 0) is color1 and (1, 0)
    // is color3. Id 31 is Super.
    EXPECT_EQ(balls->getBall(0, 0), &Color::Super);
    // Neither 9 nor -1 is a known colour id, and both read as no ball instead of failing.
    EXPECT_EQ(balls->getBall(0, 1), nullptr);
    EXPECT_EQ(balls->getBall(1, 0), &Color::Colorless);
    EXPECT_EQ(balls->getBall(1, 1), nullptr);
    EXPECT_EQ(stored(*balls), R"({"color1":31,"color3":0})");
    balls->dispose();

    CoverDataIceCream* fresh = CoverDataIceCream::Make();
    // A fresh record holds four Colorless balls, written as 0. That differs from nullptr, which
    // leaves the key out.
    EXPECT_EQ(stored(*fresh), R"({"color1":0,"color2":0,"color3":0,"color4":0})");
    // Out-of-range positions are refused with false and change nothing, as the stored text below
    // confirms.
    EXPECT_FALSE(fresh->setBall(2, 0, &Color::Red));
    EXPECT_FALSE(fresh->setBall(0, -1, &Color::Red));
    // This place already holds Colorless, and the call reports false.
    EXPECT_FALSE(fresh->setBall(1, 1, &Color::Colorless));
    EXPECT_TRUE(fresh->setBall(1, 1, &Color::Red));
    EXPECT_TRUE(fresh->setBall(0, 1, nullptr));
    EXPECT_EQ(fresh->getBall(2, 2), nullptr);
    // Clearing (0, 1) drops color2, and Red at (1, 1) becomes color4 with id 5.
    EXPECT_EQ(stored(*fresh), R"({"color1":0,"color3":0,"color4":5})");
    fresh->dispose();
}

TEST(CoverDataTest, LevelAndDrillRecordsStoreTheirKeys) {
    const struct {
        const char* json;
        const char* id;
        const char* keys;
    } cases[] = {
        {R"({"id":"aquarium","level":3})", "aquarium", R"({"level":3})"},
        {R"({"id":"bank"})", "bank", R"({"level":0})"},
        {R"({"id":"magicbox","level":2})", "magicbox", R"({"level":2})"},
        {R"({"id":"drill","priority":4})", "drill", R"({"count":0,"priority":4})"},
    };
    for (const auto& c : cases) {
        CoverData* d = readData(c.json);
        EXPECT_EQ(d->getID(), c.id);
        // Keys missing from the input are still written with their default, as level 0 for bank
        // and count 0 for drill show.
        EXPECT_EQ(stored(*d), c.keys) << c.json;
        d->dispose();
    }
}

TEST(CoverDataTest, ClonesAreIndependentRecords) {
    // Each maker builds its pair when called, so a record exists only during its own turn of the
    // loop below.
    const std::vector<std::function<std::pair<CoverData*, CoverData*>()>> makers{
        [] {
            auto* d = CoverDataAquarium::Make(2);
            return std::pair<CoverData*, CoverData*>{d, d->clone()};
        },
        [] {
            auto* d = CoverDataBank::Make(3);
            return std::pair<CoverData*, CoverData*>{d, d->clone()};
        },
        [] {
            auto* d = CoverDataMagicBox::Make(4);
            return std::pair<CoverData*, CoverData*>{d, d->clone()};
        },
        [] {
            auto* d = CoverDataDrill::Make(5, 6);
            return std::pair<CoverData*, CoverData*>{d, d->clone()};
        },
        [] {
            auto* d =
                CoverDataCatsBusket::Make({&Color::Blue, nullptr, &Color::Colorless, &Color::Red});
            return std::pair<CoverData*, CoverData*>{d, d->clone()};
        },
        [] {
            auto* d =
                CoverDataIceCream::Make({&Color::Green, nullptr, &Color::Super, &Color::Colorless});
            return std::pair<CoverData*, CoverData*>{d, d->clone()};
        },
    };
    for (const auto& make : makers) {
        auto [original, copy] = make();
        const std::string before = stored(*original);
        EXPECT_NE(original, copy);
        EXPECT_EQ(stored(*copy), before);
        // The copy is disposed first and the original stored again, which would expose any state
        // the two share, since disposal resets a record.
        copy->dispose();
        EXPECT_EQ(stored(*original), before) << original->getID();
        original->dispose();
    }
}

TEST(CoverDataTest, DisposedRecordsComeBackReset) {
    CoverDataBank* bank = CoverDataBank::Make(7);
    bank->dispose();
    JsonRead empty("{}");
    CoverDataBank* again = CoverDataBank::Read(empty.reader);
    // The pool returns the record just disposed. Without that reuse, the level check below would
    // pass on a new object and prove nothing about resetting the old 7.
    EXPECT_EQ(again, bank);
    EXPECT_EQ(again->level(), 0);
    again->dispose();

    CoverDataCatsBusket* cats = CoverDataCatsBusket::Make({&Color::Red});
    cats->dispose();
    CoverDataCatsBusket* next = CoverDataCatsBusket::Make();
    EXPECT_EQ(next, cats);
    EXPECT_TRUE(next->colors().empty());
    next->dispose();
}

// A colour record made from any colour either reads back to what it holds or is refused when it
// is made: a super-coloured cat has no number in the file, so it must never be saved.
TEST(CoverDataTest, ColourRecordsReadBackEveryColourTheyAccept) {
    // Rebuilds a readable record from stored text by putting the id back in front. For example,
    // {"color1":0} becomes {"id":"catsbusket","color1":0}; substr(1) drops the opening brace. An
    // empty {} needs its own branch because a comma after the id would leave invalid JSON.
    const auto readBack = [](const CoverData& data) {
        const std::string keys = stored(data);
        const std::string id = std::string(data.getID());
        CoverData* again = readData(keys == "{}" ? R"({"id":")" + id + R"("})"
                                                 : R"({"id":")" + id + R"(",)" + keys.substr(1));
        const std::string result = stored(*again);
        again->dispose();
        return result;
    };
    auto& cats = kestrel::FreeList<CoverDataCatsBusket>::Shared();
    for (const Color* color : Color::ALL) {
        SCOPED_TRACE(color->getName());
        // Taken before any record is made, so the failed Make below can be checked for a record
        // lost from the pool.
        const size_t idle = cats.idleCount();
        if (color == &Color::Super) {
            try {
                // Super sits in the second place so that the message has to name color2, which
                // shows that the position is reported and not just the colour.
                CoverDataCatsBusket::Make({nullptr, color});
                ADD_FAILURE() << "made a super-coloured cat";
            } catch (const LevelDataError& e) {
                EXPECT_EQ(e.code(), "invalid_cat_color");
                EXPECT_STREQ(e.what(),
                             "invalid cat color 'super' in color2: a cat is an exact colour or "
                             "colorless");
            }
            // A refused Make must leave the pool as it was, with no record taken and kept.
            EXPECT_EQ(cats.idleCount(), idle);
        } else {
            // The colour is put in the first and last places with gaps between, so a shift of
            // positions in store or read would show.
            CoverDataCatsBusket* cat = CoverDataCatsBusket::Make({color, nullptr, nullptr, color});
            EXPECT_EQ(readBack(*cat), stored(*cat));
            CoverDataCatsBusket* copy = cat->clone();
            EXPECT_EQ(copy->colors(), cat->colors());
            copy->dispose();
            cat->dispose();
        }
        // Ice cream accepts every colour, Super included, because its ids have a number for it.
        CoverDataIceCream* balls = CoverDataIceCream::Make({color, nullptr, color, color});
        EXPECT_EQ(readBack(*balls), stored(*balls));
        balls->dispose();
    }
}

}  // namespace
}  // namespace match3
