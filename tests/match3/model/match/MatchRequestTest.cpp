// The match request and its pooled records: ids from the secure random source, the level set
// four ways, the references taken and released (each record back in its free list, reused with
// a new generation and fresh fields), and the scripts' methods, with a handle whose record was
// released too often refused rather than acted on.
#include "match3/model/match/MatchRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../ModelModulePreload.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/data/LevelReference.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/model/match/LeagueDuelSession.h"
#include "match3/model/match/MatchMakingData.h"
#include "match3/model/match/MatchProfileSource.h"
#include "match3/model/match/MatchSource.h"
#include "match3/model/match/opponent/MatchOpponentController.h"
#include "match3/replay/GameReplay.h"
#include "platform/Platform.h"
#include "support/SequenceRandom.h"
#include "utils/ByteArray.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using kestrel::Value;

// Secure bytes 0, 1, 2, ... counting on from call to call.
class CountingBytes : public kestrel::platform::IRandomSource {
public:
    // Only the random source is provided; the other three services are null while this object
    // lives. The services installed before are kept for the destructor to put back, so nested
    // installations must end in reverse order.
    CountingBytes() {
        previous_ = kestrel::platform::Platform::install({nullptr, nullptr, nullptr, this});
    }
    ~CountingBytes() override { kestrel::platform::Platform::install(previous_); }
    double uniform() override { return 0; }
    std::vector<uint8_t> secureBytes(size_t count) override {
        std::vector<uint8_t> bytes(count);
        for (uint8_t& b : bytes)
            b = next_++;
        return bytes;
    }

private:
    // Wraps from 255 to 0, so the bytes would repeat after 256; the one test that uses them draws
    // 32.
    uint8_t next_ = 0;
    kestrel::platform::Services previous_;
};

// A profile source that counts its disposals (its last reference gone).
class CountedProfile final : public MatchProfileSource {
public:
    explicit CountedProfile(std::string nickname) : nickname_(std::move(nickname)) {}
    // Makes a new profile on every call, so callers do not share one object.
    std::shared_ptr<UserProfile> getUserProfile() override {
        return std::make_shared<UserProfile>("gemvale:p3", nickname_);
    }
    int disposals = 0;

protected:
    // Counts and frees nothing, so a profile can live on the stack or as a member and still be
    // read after its last reference is gone.
    void dispose() override { ++disposals; }

private:
    std::string nickname_;
};

class CountedController final : public MatchOpponentController {
public:
    // The request shares the controller through a shared pointer, so this counts explicit dispose
    // calls, not the end of the object.
    void dispose() override { ++disposals; }
    int disposals = 0;
};

// Puts the mode into a small level text without cells, enough for the tests that read only the
// mode back.
std::string LevelJson(const char* mode) {
    return std::string(R"({"format":"G3VX","version":65536,"info":{"mode":")") + mode +
           R"(","limit":9},"field":{"cells":[]}})";
}

// The SHA-1 digests of the bytes 0 to 15 and 16 to 31 (hashlib).
constexpr const char* FirstId = "56178b86a57fac22899a9964185c2cc96e7da589";

TEST(MatchRequestTest, EachInitializeDrawsAFreshIdFromTheSecureSource) {
    // Has to be installed before the request is made, since Make already draws an id, from bytes 0
    // to 15.
    CountingBytes bytes;
    const std::shared_ptr<MatchRequest> request = MatchRequest::Make();
    EXPECT_EQ(request->id(), FirstId);
    request->setStarGoal(3);
    // Draws again, now bytes 16 to 31, and clears the star goal set just before.
    request->initialize();
    EXPECT_EQ(request->id().size(), 40u);
    EXPECT_NE(request->id(), FirstId);
    EXPECT_EQ(request->starGoal(), 0);
}

TEST(MatchRequestTest, TheLevelIsSetByIdReferenceInstanceOrReplay) {
    MatchRequest request;
    // An id gives the request a reference and a seed but loads no level.
    request.setLevelFromID("7", 11);
    ASSERT_TRUE(request.levelReference());
    EXPECT_EQ(request.levelReference()->id(), "7");
    EXPECT_FALSE(request.levelLoaded());
    EXPECT_EQ(request.level().seed, 11);

    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    instance.level->info.mode = &LevelMode::Tiles;
    instance.seed = 5;
    // The level is copied: the caller's instance keeps its own object, as the differing pointers
    // show, and the reference from the earlier call is dropped.
    request.setLevelFromLevel(instance);
    EXPECT_FALSE(request.levelReference());
    EXPECT_TRUE(request.levelLoaded());
    ASSERT_TRUE(request.level().level);
    EXPECT_NE(request.level().level.get(), instance.level.get());
    EXPECT_EQ(request.level().seed, 5);

    GameReplay replay;
    replay.levelReference = std::make_shared<const LevelReference>("9", "h9");
    replay.seed = 21;
    replay.levelData = kestrel::ByteArray::fromString(LevelJson("fishes"));
    // The replay's reference is shared as the same object, while its level data is parsed into a
    // level that the request holds.
    request.setLevelFromReplay(replay);
    EXPECT_EQ(request.levelReference(), replay.levelReference);
    EXPECT_TRUE(request.levelLoaded());
    ASSERT_TRUE(request.level().level && request.level().level->info.mode);
    EXPECT_EQ(request.level().level->info.mode->id, "fishes");
    EXPECT_EQ(request.level().seed, 21);

    // Data that does not read leaves the request as it was.
    GameReplay broken;
    // The seed 4 and the absent reference both differ from what the request holds, so a partial
    // change made before the throw would show in the checks below.
    broken.seed = 4;
    broken.levelData = kestrel::ByteArray::fromString("not a level");
    EXPECT_ANY_THROW(request.setLevelFromReplay(broken));
    EXPECT_EQ(request.levelReference(), replay.levelReference);
    EXPECT_EQ(request.level().seed, 21);
    EXPECT_TRUE(request.levelLoaded());

    // Empty data is no failure, unlike unreadable data: the call succeeds and the level of the
    // earlier replay is removed.
    replay.levelData = kestrel::ByteArray();
    request.setLevelFromReplay(replay);
    EXPECT_FALSE(request.levelLoaded());
    EXPECT_FALSE(request.level().level);
}

// A request referencing a league source over a session with an opponent: disposing the
// request releases the chain, each record back in its pool; the next Make reuses the slot
// under a new generation with nothing of the last use left.
TEST(MatchRequestTest, DisposeReleasesTheChainIntoTheFreeListsAndReuseStartsFresh) {
    using Sessions = kestrel::FreeList<LeagueDuelSession>;
    using Leagues = kestrel::FreeList<MatchSourceLeague>;
    // Declared outside the inner block and before the records that refer to them, because their
    // counts must outlast those references.
    CountedProfile opponent("text:Ann"), mine("text:Me");
    auto controller = std::make_shared<CountedController>();
    LeagueDuelSession* session =
        LeagueDuelSession::Make("gold", std::make_shared<const LevelReference>("3", "h"), 50, 5);
    session->setOpponent(&opponent);
    // Values other than the defaults, so that the reuse below can show they were cleared.
    session->scoreMe = 2;
    session->playedSeeds.push_back(17);
    // Make hands out a record without a reference. The source takes the session's first one, and
    // the request in turn takes the source's.
    MatchSourceLeague* source = MatchSourceLeague::Make(session, 2, 40);
    EXPECT_EQ(session->refs(), 1);
    {
        MatchRequest request;
        request.setSource(source);
        request.setProfileOpponent(&opponent);
        request.setProfilePlayer(&mine);
        // Setting the same profile twice must leave one reference. A setter that dropped the old
        // one before taking the new would reach 0 in between and dispose the profile.
        request.setProfilePlayer(&mine);
        request.opponentController = controller;
        EXPECT_EQ(source->refs(), 1);
        // One reference is the session's and one the request's.
        EXPECT_EQ(opponent.refs(), 2);
        EXPECT_EQ(mine.refs(), 1);
        // Read before the release, because giving the record back raises its generation by one;
        // that tells a new use of the slot from an old one.
        const uint32_t sessionGeneration = Sessions::generationOf(session);
        // The request is the source's only holder, and the source the session's, so the counts
        // fall to 0 one after the other, and the opponent loses both of its references along the
        // way.
        request.dispose();
        EXPECT_FALSE(Leagues::isLive(source));
        EXPECT_FALSE(Sessions::isLive(session));
        EXPECT_EQ(Sessions::generationOf(session), sessionGeneration + 1);
        EXPECT_EQ(opponent.disposals, 1);
        EXPECT_EQ(mine.disposals, 1);
        EXPECT_EQ(controller->disposals, 1);
    }
    // The request's destructor has run at the end of the block and must not dispose the controller
    // a second time.
    EXPECT_EQ(controller->disposals, 1);

    // The free list hands the released slot out again, so the pointer is the same although the use
    // is new.
    LeagueDuelSession* again = LeagueDuelSession::Make("silver", nullptr, 10, 1);
    EXPECT_EQ(again, session);
    EXPECT_EQ(again->opponent(), nullptr);
    EXPECT_EQ(again->scoreMe, 0);
    EXPECT_EQ(again->scoreOp, 0);
    EXPECT_TRUE(again->playedSeeds.empty());
    EXPECT_EQ(again->league(), "silver");
    MatchSourceLeague* reused = MatchSourceLeague::Make(again, 1, 10);
    EXPECT_EQ(reused, source);
    // A new record has no reference, so it goes home only after one is taken and dropped: the
    // count runs from 0 to 1 to 0, and the source lets go of its session with it.
    reused->addRef();
    reused->removeRef();
    EXPECT_FALSE(Sessions::isLive(again));

    MatchSourceTutorial* tutorial = MatchSourceTutorial::Make("intro", 2);
    tutorial->addRef();
    tutorial->removeRef();
    EXPECT_FALSE(kestrel::FreeList<MatchSourceTutorial>::isLive(tutorial));
}

class MatchRequestLuaTest : public ::testing::Test {
protected:
    MatchRequestLuaTest() {
        lua->openLibs();
        // The preload has to come before the require, which looks the module up by name.
        modeltest::PreloadModelModule(*lua);
        lua->require(LuaGameModelModule::Name, 0);
        request->setLevelFromID("12", 3);
        request->stat = "replay";
    }
    // Closes the context while the request and the opponent still exist, so that the scripts'
    // handles go before the objects they refer to.
    ~MatchRequestLuaTest() override { lua->disposeContext(); }

    void pushRequest() {
        lua->pushObject(request);
        lua->setGlobal("r");
    }

    // Declared before the request, whose id is drawn when it is made; the literal id expected
    // below depends on this order.
    kestrel::testing::SequenceRandom random{{0.5}};
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    // Declared before the request, which releases it when it goes.
    CountedProfile opponent{"text:Ann"};
    std::shared_ptr<MatchRequest> request = MatchRequest::Make();
};

TEST_F(MatchRequestLuaTest, TheMethodsReadTheRequestItsSourceAndItsSession) {
    LeagueDuelSession* session =
        LeagueDuelSession::Make("gold", std::make_shared<const LevelReference>("8", "h8"), 50, 5);
    request->setSource(MatchSourceLeague::Make(session, 2, 40));
    request->setProfileOpponent(&opponent);
    pushRequest();
    // The scores 2 and 1 come from the three increase calls made first. The request was set by id,
    // so no level is loaded and its mode is nil, which table.concat would refuse without tostring.
    // The level id is 12 on the request but 8 on the session.
    EXPECT_EQ(kestrel::luatest::Eval(*lua,
                                     "local s = r:getSource() local d = s:getSession() "
                                     "d:increasePlayerWins() d:increasePlayerWins() "
                                     "d:increaseOpponentWins() "
                                     "return table.concat({r:getID(), r:getStat(), r:getLevelID(), "
                                     "tostring(r:getMode()), s:getType(), s:getBet(), "
                                     "s:getOrder(), d:getLeague(), d:getLevelID(), d:getBet(), "
                                     "d:getBonus(), d:getPlayerScore(), d:getOpponentScore(), "
                                     "r:getOpponentProfile():getNickname()}, ' ')"),
              Value("e129f27c5103bc5cc44bcdf0a15e160d445066ff replay 12 nil league 40 2 gold 8 "
                    "50 5 2 1 text:Ann"));
    // The scripts changed the record itself, not a copy of it.
    EXPECT_EQ(session->scoreMe, 2);

    // Replaces the league source, so the request no longer holds it or, through it, the session.
    request->setSource(MatchSourceTutorial::Make("intro", 1));
    request->setStarGoal(0);
    EXPECT_EQ(kestrel::luatest::Eval(*lua,
                                     "local s = r:getSource() r:setStarGoal(3.7) "
                                     "return s:getType() .. ' ' .. s:getTutorialID() .. ' ' .. "
                                     "s:getRetry()"),
              Value("tutorial intro 1"));
    // The goal 3.7 is cut to 3, not rounded to 4.
    EXPECT_EQ(request->starGoal(), 3);
    // The scripts' handles keep the session until they are collected.
    EXPECT_TRUE(kestrel::FreeList<LeagueDuelSession>::isLive(session));
    // The league source refers to the session as well, so the session returns to its pool only
    // once the handles of both have let go.
    lua->gc();
    lua->gc();
    EXPECT_FALSE(kestrel::FreeList<LeagueDuelSession>::isLive(session));
}

TEST_F(MatchRequestLuaTest, DotCallsAndReleasedRecordsAreRefusedByTypeName) {
    request->setSource(MatchSourceTutorial::Make("intro", 1));
    pushRequest();
    kestrel::luatest::Eval(*lua, "s = r:getSource()");
    // A wrong self is refused under the name of the class the method belongs to: getType names
    // MatchSource, but getRetry names MatchSourceTutorial. The last two cases pass an object of
    // another class as self.
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"r.getID()", "expected self to be MatchRequest (method call with '.' instead of ':'?)"},
        {"s.getType()", "expected self to be MatchSource (method call with '.' instead of ':'?)"},
        {"s.getRetry(r)",
         "expected self to be MatchSourceTutorial (method call with '.' instead of ':'?)"},
        {"r.getSource(s)",
         "expected self to be MatchRequest (method call with '.' instead of ':'?)"},
    };
    for (const auto& c : cases)
        EXPECT_NE(kestrel::luatest::ErrorOf(*lua, c.call).find(c.error), std::string::npos)
            << c.call << ": " << kestrel::luatest::ErrorOf(*lua, c.call);

    // The script's handle alone holds the tutorial; one release too many elsewhere sends it
    // back to its pool, and the handle then refuses it, and does not release it again.
    auto* tutorial = static_cast<MatchSourceTutorial*>(request->source());
    // Counted through, the request, the handle and this call make 3. Clearing the source leaves 2,
    // the first removeRef 1, which is the handle's, and the second 0, which returns the record
    // while the handle still points to it.
    tutorial->addRef();
    request->setSource(nullptr);
    tutorial->removeRef();
    tutorial->removeRef();
    ASSERT_FALSE(kestrel::FreeList<MatchSourceTutorial>::isLive(tutorial));
    EXPECT_NE(kestrel::luatest::ErrorOf(*lua, "s:getTutorialID()")
                  .find("attempt to use a released MatchSourceTutorial"),
              std::string::npos);
    // Collecting the handle releases nothing: the idle record is not touched.
    kestrel::luatest::Eval(*lua, "s = nil");
    lua->gc();
    EXPECT_FALSE(kestrel::FreeList<MatchSourceTutorial>::isLive(tutorial));
}

TEST_F(MatchRequestLuaTest, TheExpectedRatingIsTheRealItIs) {
    const std::shared_ptr<MatchMakingData> data =
        MatchMakingData::Parse(Value(kestrel::Record{{"min", 0}, {"max", 2}, {"data", "ff8000"}}));
    lua->pushObject(data);
    lua->setGlobal("mm");
    EXPECT_EQ(kestrel::luatest::Eval(*lua, "return mm:getExpectedRating(1)"),
              Value(data->getExpectedRating(1)));
    // A fractional score is cut to its whole part, 2.9 to 2, before the rating is looked up.
    EXPECT_EQ(kestrel::luatest::Eval(*lua, "return mm:getExpectedRating(2.9)"),
              Value(data->getExpectedRating(2)));
    // Makes sure that the rating at 1 has a fraction; with a whole number the first check would
    // also pass if the script's result were cut to an integer.
    EXPECT_NE(data->getExpectedRating(1), std::trunc(data->getExpectedRating(1)));
}

}  // namespace
}  // namespace match3
