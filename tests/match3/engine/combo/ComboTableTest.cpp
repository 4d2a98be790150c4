/*
 * Tests the table that maps a moved kind and another kind to a combo, and the times derived from
 * it. The golden rows list each direction that combines, with its combo, roles and lock times. The
 * tests walk these rows through a table holding all combos, and then check that the remaining
 * pairs find nothing. Responses and kinds are shared objects, so most checks compare addresses.
 * The last test covers the reused ComboInstance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboGolden.h"
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/combo/ComboResponse.h"
#include "match3/engine/combo/ComboTable.h"
#include "match3/engine/combo/ComboTimes.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

using namespace match3;

namespace {

// Every combo, entered in list order as the field's combo responder enters them.
const ComboTable& standardTable() {
    // Built on the first call and kept for the rest of the run, so the tests share one table and
    // must not depend on changing it.
    static const ComboTable table = [] {
        ComboTable t;
        for (const Combo* combo : Combo::List)
            t.addCombo(*combo);
        return t;
    }();
    return table;
}

const ChipKind* kind(const char* id) {
    const ChipKind* k = ChipKind::Find(id);
    // An unknown id is reported together with its name, and null is still returned.
    EXPECT_NE(k, nullptr) << id;
    return k;
}

// The game's constants with each combo timing set to its distinct golden value.
std::unique_ptr<EngineConstants> distinctComboTimes() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/../../data/engine_constants.json");
    std::stringstream text;
    text << in.rdbuf();
    kestrel::Value data = kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text.str()));
    kestrel::Record& params = *data.asRecord()->find("params")->asRecord();
    for (const golden::ComboConstant& c : golden::ComboConstants) {
        // Confirms that the name is already among the file's parameters, since a value set under a
        // misspelt name would otherwise go unnoticed.
        EXPECT_TRUE(params.has(c.name)) << c.name;
        params.set(c.name, kestrel::Value(c.value));
    }
    auto constants = std::make_unique<EngineConstants>();
    constants->parseData(data);
    return constants;
}

// Null stands for a chip without a kind. With the ten kinds this makes 11 entries, and the pair
// count below relies on that number, so a new kind has to be added in both places.
const ChipKind* const kAllKinds[] = {
    nullptr,
    &ChipKind::Regular,
    &ChipKind::Mine,
    &ChipKind::Line,
    &ChipKind::Bomb,
    &ChipKind::Omni,
    &ChipKind::Tint,
    &ChipKind::AltMine,
    &ChipKind::AltLine,
    &ChipKind::AltBomb,
    &ChipKind::AltOmni,
};

}  // namespace

TEST(ComboTableTest, EveryDirectionFindsItsComboWithRolesAndTimes) {
    const auto constants = distinctComboTimes();
    for (const golden::ComboRow& row : golden::ComboRows) {
        SCOPED_TRACE(std::string(row.moved) + " onto " + row.other);
        const ComboResponse* response = standardTable().find(kind(row.moved), kind(row.other));
        ASSERT_NE(response, nullptr);
        const Combo& combo = *response->combo();
        EXPECT_EQ(combo.id, row.combo);
        EXPECT_EQ(response->inverse(), row.inverse);
        // Decides the roles: when it is true the moved chip is the primary, otherwise the other
        // chip is.
        const bool needSwap = ComboTimes::NeedSwap(combo, response->inverse());
        EXPECT_EQ(needSwap, row.needSwap);
        EXPECT_EQ((needSwap ? kind(row.moved) : kind(row.other))->id, row.primary);
        // The times depend on the combo and on needSwap; the direction enters only through
        // needSwap.
        const ComboTimes times = ComboTimes::Of(combo, needSwap, *constants);
        EXPECT_EQ(times.fromCellLock, row.fromCellLock);
        EXPECT_EQ(times.toCellLock, row.toCellLock);
        EXPECT_EQ(times.time, row.time);
        EXPECT_EQ(times.donorDecay, row.donorDecay);
    }
}

TEST(ComboTableTest, PairsOutsideTheTableAndMissingKindsFindNothing) {
    // A set merges equal pairs, so a size of 45 also shows that no direction is listed twice.
    std::set<std::pair<std::string, std::string>> listed;
    for (const golden::ComboRow& row : golden::ComboRows)
        listed.emplace(row.moved, row.other);
    EXPECT_EQ(listed.size(), 45u) << "27 canonical and 18 reverse directions";
    int32_t none = 0;
    for (const ChipKind* moved : kAllKinds) {
        for (const ChipKind* other : kAllKinds) {
            // A null kind ends the condition early, before its id is read.
            const bool expected =
                moved && other && listed.count({std::string(moved->id), std::string(other->id)});
            EXPECT_EQ(standardTable().find(moved, other) != nullptr, expected)
                << (moved ? moved->id : "none") << " onto " << (other ? other->id : "none");
            none += expected ? 0 : 1;
        }
    }
    // Of 121 ordered pairs, 45 combine and 76 must find nothing.
    EXPECT_EQ(none, 11 * 11 - 45);
}

TEST(ComboTableTest, ListKeepsTheTableOrderAndIdsFindTheirCombos) {
    std::vector<std::string> order;
    for (const golden::ComboRow& row : golden::ComboRows) {
        // Reverse rows repeat a combo already listed, so only the canonical ones give the order.
        if (!row.inverse)
            order.emplace_back(row.combo);
    }
    // Has to hold before the loop, which indexes both lists up to Combo::Count.
    ASSERT_EQ(order.size(), Combo::Count);
    for (size_t i = 0; i < Combo::Count; ++i) {
        EXPECT_EQ(Combo::List[i]->id, order[i]) << "position " << i;
        EXPECT_EQ(Combo::Find(order[i]), Combo::List[i]);
    }
    EXPECT_EQ(Combo::Find("mineMine"), nullptr);
}

TEST(ComboTableTest, LowerAndHigherKinds) {
    EXPECT_EQ(Combo::MineMine.kindLower(), &ChipKind::Mine);
    EXPECT_EQ(Combo::MineMine.kindHigher(), &ChipKind::Mine);
    EXPECT_EQ(Combo::BombLine.kindLower(), &ChipKind::Line);
    EXPECT_EQ(Combo::BombLine.kindHigher(), &ChipKind::Bomb);
    EXPECT_EQ(Combo::TintOmni.kindLower(), &ChipKind::Omni);
    EXPECT_EQ(Combo::TintOmni.kindHigher(), &ChipKind::Tint);
    // In each combo kind1 is the higher kind and kind2 the lower, so the canonical direction moves
    // the higher one. For a pair of equal kinds both are the same.
    for (const Combo* combo : Combo::List) {
        EXPECT_EQ(combo->kindHigher(), combo->kind1) << combo->id;
        EXPECT_EQ(combo->kindLower(), combo->kind2) << combo->id;
    }
}

TEST(ComboTableTest, ResponsesAreInternedPerDirection) {
    // One object exists for each combo and direction, which is what allows responses to be
    // compared by pointer in the other tests.
    const ComboResponse* canonical = ComboResponse::Get(Combo::BombLine, false);
    EXPECT_EQ(ComboResponse::Get(Combo::BombLine, false), canonical);
    const ComboResponse* inverse = ComboResponse::Get(Combo::BombLine, true);
    EXPECT_NE(inverse, canonical);
    EXPECT_TRUE(inverse->inverse());
    EXPECT_EQ(inverse->combo(), &Combo::BombLine);
    // BombLine has the bomb as its first kind, so moving the line onto the bomb is the inverse
    // direction.
    EXPECT_EQ(standardTable().find(&ChipKind::Line, &ChipKind::Bomb), inverse);
    EXPECT_EQ(standardTable().find(&ChipKind::Bomb, &ChipKind::Line), canonical);
}

TEST(ComboTableTest, AnOwnTableAnswersOnlyTheCombosRegisteredWithIt) {
    ComboTable table;
    table.addCombo(Combo::MineMine);
    table.addCombo(Combo::OmniRegular);
    EXPECT_EQ(table.find(&ChipKind::Mine, &ChipKind::Mine),
              ComboResponse::Get(Combo::MineMine, false));
    // Registering a combo once covers both directions: the plain chip moved onto the omni is found
    // as the inverse.
    EXPECT_EQ(table.find(&ChipKind::Regular, &ChipKind::Omni),
              ComboResponse::Get(Combo::OmniRegular, true));
    EXPECT_EQ(table.find(&ChipKind::Line, &ChipKind::Line), nullptr);
}

TEST(ComboTableTest, TheSingleInstanceIsRefilledForEveryCombo) {
    // Temp hands out the same object each time and overwrites its contents. After the second call,
    // first shows OmniOmni as well, so a caller must finish with an instance before asking for the
    // next.
    ComboInstance& first = ComboInstance::Temp(nullptr, nullptr, &Combo::MineMine);
    ComboInstance& second = ComboInstance::Temp(nullptr, nullptr, &Combo::OmniOmni);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.combo, &Combo::OmniOmni);
}
