/*
 * Runs a GameModel's save merge with merge functions written in Lua and checks the player data
 * that returns to C++. The fixture loads a default script and builds the model on the same Lua
 * context. Each test makes two snapshots from JSON and passes them either to runInteractiveMerge,
 * where the script's MergeUserSelect picks the side, or to runMerge, where the caller names it.
 * The picked side becomes the script's base table and the other side is merged into it.
 */
#include <gtest/gtest.h>

#include "error/Error.h"
#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/save/MergeType.h"
#include "match3/service/save/PlayerMergeResult.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/SaveMerge.h"
#include "match3/service/save/SaveSerializer.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::platform::LocalRecords;

// A merge script as a game writes one: the stars of each level are the better of the two,
// found under text keys; it adds a level under a number key and keeps a cache under "_".
constexpr const char* kMergeScript = R"(
model = { merge = {} }
function model.merge.merge_data(kind, base, other)
    for key, stars in pairs(other.levels) do
        assert(type(key) == "string", "level keys reach the scripts as texts")
        if (base.levels[key] or 0) < stars then base.levels[key] = stars end
    end
    base.levels[10] = 1
    base._cache = { base.levels }
    base.kind = kind
    return true
end
function MergeUserSelect(kind, mine, their, callback)
    selections = (selections or 0) + 1
    callback("their")
    callback("mine")
end
)";

class SaveMergeScriptTest : public promise_testing::PromiseTest {
protected:
    // previousRecords_ is declared after records, so the in-memory records are already built when
    // they are installed here. loadString only compiles the script; the call runs it and defines
    // its globals.
    SaveMergeScriptTest() : previousRecords_(LocalRecords::install(&records)) {
        lua->openLibs();
        lua->loadString(kMergeScript);
        lua->call(0, 0);
        model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    }
    ~SaveMergeScriptTest() override {
        // The model goes first, while the in-memory records are still installed. The earlier
        // records are then put back before the member they replaced is destroyed.
        model.reset();
        LocalRecords::install(previousRecords_);
    }

    // The hashes are plain labels, not digests of the data.
    static PlayerStateSnapshot Snapshot(const char* parent, const char* hash, const char* json) {
        PlayerStateSnapshot snapshot;
        snapshot.parentHash = parent;
        snapshot.hash = hash;
        snapshot.data = SaveSerializer::SerializeObject(kestrel::JsonParser::parse(json));
        return snapshot;
    }

    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    AuthService auth{AuthService::Settings{}};
    std::unique_ptr<GameModel> model;

private:
    LocalRecords* previousRecords_;
};

TEST_F(SaveMergeScriptTest, TheMergedTableComesBackWithTextKeysAndWithoutUnderscoreKeys) {
    const PlayerStateSnapshot mine =
        Snapshot("p", "m", R"({"levels":{"1":3,"2":1},"_local":true,"coins":5})");
    const PlayerStateSnapshot their = Snapshot("t", "t", R"({"levels":{"2":3,"3":2}})");

    auto outcome =
        watch(model->saveMerge().runInteractiveMerge(MergeType::IngameConflict, mine, their));
    frame(0);
    ASSERT_TRUE(outcome->success);
    const auto result = PlayerMergeResult::From(outcome->value);
    // The first answer of the dialog counts: the local progress goes into the remote table.
    EXPECT_EQ(result->selection, "their");
    // Here their is the base: level 1 is added with 3 stars, level 2 keeps 3 against 1, and level
    // 3 stays at 2. The number key 10 returns as the text "10" and sorts between "1" and "2". The
    // coins are missing because the script copies only levels from the other side.
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(result->playerData),
              R"({"kind":"ingame_conflict","levels":{"1":3,"10":1,"2":3,"3":2}})");
    // MergeUserSelect answered twice but must have been called only once.
    lua->getGlobal("selections");
    EXPECT_EQ(lua->toNumber(-1), 1);
    lua->setTop(0);

    // With mine as the base the coins stay, and level 2 rises from 1 to 3.
    const auto onMine = model->saveMerge().runMerge(MergeType::LoginConflict, "mine", mine, their);
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(onMine->playerData),
              R"({"coins":5,"kind":"login_conflict","levels":{"1":3,"10":1,"2":3,"3":2}})")
        << "the base's own \"_\" key is dropped too";
}

// Saves as deep as the JSON reader takes them merge with every level kept, and the merged
// table is written as bytes that read back; a level deeper no writer writes.
TEST_F(SaveMergeScriptTest, EverySaveTheReaderTakesMergesWhole) {
    // Builds a record that takes exactly as many "d" steps to reach the number 7 as there are
    // containers: the loop wraps it one time fewer, and the outer record adds the last. The outer
    // record also needs "levels", since the merge script indexes that table on both sides.
    const auto nested = [](int containers) {
        kestrel::Value deep(7.0);
        for (int i = 1; i < containers; ++i)
            deep = kestrel::Value(kestrel::Record{{"d", deep}});
        return kestrel::Value(kestrel::Record{{"d", deep}, {"levels", kestrel::Record{}}});
    };
    const PlayerStateSnapshot mine = Snapshot("p", "m", R"({"levels":{"1":1}})");
    for (const int containers : {200, 201, 512}) {
        SCOPED_TRACE(containers);
        PlayerStateSnapshot their = Snapshot("t", "t", "{}");
        their.data = SaveSerializer::SerializeObject(nested(containers));
        ASSERT_FALSE(SaveSerializer::ReadError(*their.data));
        const auto merged =
            model->saveMerge().runMerge(MergeType::IngameConflict, "their", mine, their);
        int levels = 0;
        kestrel::Value at = merged->playerData;
        // Follows "d" down to the number, so a level lost in the merge would make the count
        // smaller than containers.
        for (; at.isRecord() && at.asRecord()->find("d"); at = *at.asRecord()->find("d"))
            ++levels;
        EXPECT_EQ(levels, containers);
        EXPECT_EQ(at, kestrel::Value(7.0));
        EXPECT_FALSE(
            SaveSerializer::ReadError(SaveSerializer::SerializeObject(merged->playerData)));
    }
    try {
        SaveSerializer::SerializeObject(nested(513));
        ADD_FAILURE() << "a save of 513 levels was written";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(), "DeterministicJSON: value nested deeper than 512 levels");
    }
}

// A merge whose script cuts a name inside a letter, as string.sub cuts bytes: the merged save
// is written as bytes that read back.
TEST_F(SaveMergeScriptTest, ANameCutInsideALetterByTheMergeReadsBack) {
    // Replaces only merge_data in the model table that the fixture's script defined. The new
    // function copies keys the base lacks, then sets a broken nick.
    lua->loadString(R"(
function model.merge.merge_data(kind, base, other)
    for k, v in pairs(other) do if base[k] == nil then base[k] = v end end
    base.nick = string.sub("J\195\182rg\195\169n", 1, 2)
    return true
end
)");
    lua->call(0, 0);
    const PlayerStateSnapshot mine = Snapshot("p", "m", R"({"coins":100})");
    const PlayerStateSnapshot their = Snapshot("t", "t", R"({"stars":{"1":3}})");
    const auto merged = model->saveMerge().runMerge(MergeType::IngameConflict, "mine", mine, their);
    const kestrel::ByteArray bytes = SaveSerializer::SerializeObject(merged->playerData);
    // The two-byte cut keeps J and byte 195, the first half of a two-byte letter. After writing
    // and reading back, that stray byte has become the replacement character U+FFFD, bytes EF BF
    // BD, and the other keys are unharmed.
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(SaveSerializer::ParseData(bytes)),
              "{\"coins\":100,\"nick\":\"J\xEF\xBF\xBD\",\"stars\":{\"1\":3}}");
}

}  // namespace
}  // namespace match3
