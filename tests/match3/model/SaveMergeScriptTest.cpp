#include <gtest/gtest.h>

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
    SaveMergeScriptTest() : previousRecords_(LocalRecords::install(&records)) {
        lua->openLibs();
        lua->loadString(kMergeScript);
        lua->call(0, 0);
        model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    }
    ~SaveMergeScriptTest() override {
        model.reset();
        LocalRecords::install(previousRecords_);
    }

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
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(result->playerData),
              R"({"kind":"ingame_conflict","levels":{"1":3,"10":1,"2":3,"3":2}})");
    lua->getGlobal("selections");
    EXPECT_EQ(lua->toNumber(-1), 1);
    lua->setTop(0);

    const auto onMine = model->saveMerge().runMerge(MergeType::LoginConflict, "mine", mine, their);
    EXPECT_EQ(kestrel::DeterministicJSON::Stringify(onMine->playerData),
              R"({"coins":5,"kind":"login_conflict","levels":{"1":3,"10":1,"2":3,"3":2}})")
        << "the base's own \"_\" key is dropped too";
}

}  // namespace
}  // namespace match3
