/*
 * Drives the match processor through its two jobs, finding an opponent and rating a score, with
 * the level provider and the service replaced by scripted ones. A search turns level ids into
 * hashes, asks the service and describes the answer as a record; when that fails, it describes an
 * offline match against a bot. Answers are queued on the service before the call, and frames are
 * then run to carry the promises on. Results are compared as compact JSON text, so the order of
 * the fields counts too.
 */
#include "match3/model/match/MatchProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "data/JsonText.h"
#include "log/DebugFormat.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/data/LevelReference.h"
#include "match3/level/collection/LevelProvider.h"
#include "match3/model/user/UserProfileGenerator.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/matchmaking/MatchMaking.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/SequenceRandom.h"
#include "vfs/promise/DataRegistry.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The levels "1" and "2" with the hashes "h1" and "h2"; every other id is unknown.
class HashedLevels : public LevelProvider {
public:
    void resolveLevel(std::shared_ptr<const LevelReference> reference, Callback callback) override {
        callback(nullptr, std::move(reference));
    }
    // The promise is already settled either way, and an unknown id is a rejection, not an empty
    // hash.
    PromisePtr resolveLevelHash(const std::string& id) override {
        const auto found = hashes.find(id);
        return found != hashes.end() ? Promise::Resolve(Value(found->second))
                                     : Promise::Reject(Value("no_such_level"));
    }
    std::map<std::string, std::string> hashes{{"1", "h1"}, {"2", "h2"}};
};

// The service: each search and each distribution read answers with the next scripted promise
// (a pending one when none is left); the searches are kept.
class ScriptedMatchMaking : public MatchMaking {
public:
    ScriptedMatchMaking() : MatchMaking(Settings{}) {}
    // The search is recorded before its answer is taken, so one that stays pending is counted as
    // well. Only the hashes and the rematch flag are kept; the other arguments cannot be checked
    // from a test.
    PromisePtr requestOpponent(const std::vector<std::string>& hashes, bool rematch,
                               const ValueArray&, const std::string&, int32_t,
                               const std::string&) override {
        searches.push_back({hashes, rematch});
        return next(searchAnswers);
    }
    PromisePtr requestMMData(const std::string& hash, const std::string&) override {
        fetched.push_back(hash);
        return next(fetchAnswers);
    }
    // Answers go out in the order they were queued, one per call. With the queue empty, nothing in
    // the tests resolves the new promise, which is how the timeout test gets its silent service.
    static PromisePtr next(std::deque<PromisePtr>& answers) {
        if (answers.empty())
            return Promise::Create();
        PromisePtr answer = answers.front();
        answers.pop_front();
        return answer;
    }
    struct Search {
        std::vector<std::string> hashes;
        bool rematch;
    };
    std::vector<Search> searches;
    std::vector<std::string> fetched;
    std::deque<PromisePtr> searchAnswers;
    std::deque<PromisePtr> fetchAnswers;
};

class MatchProcessorTest : public promise_testing::PromiseTest {
protected:
    MatchProcessorTest() {
        lua->openLibs();
        // The two functions give different names and avatars, so an expected text tells which one
        // supplied the opponent: Ann with avatar 3 is the random profile, Max with avatar 2 the
        // trainer.
        kestrel::luatest::Eval(*lua,
                               "function GenerateRandomProfile() return {nickname = 'text:Ann', "
                               "avatar = 'gemvale:3'} end "
                               "function GenerateTrainerProfile() return {nickname = "
                               "'trainer:text:Max', avatar = 'gemvale:2'} end");
        files.files["/text/nicknames.txt"] = kestrel::ByteArray::fromString("#en-US/a\nAnn\n");
        // The file system is a member of the fixture, so the shared pointer gets a deleter that
        // does nothing; the default one would delete an object that was never allocated on its
        // own.
        kestrel::DataRegistry data(std::shared_ptr<kestrel::IVirtualFileSystem>(
            &files, [](kestrel::IVirtualFileSystem*) {}));
        // The Lua functions and the nickname file are in place before this call, and up to five
        // frames run here so that the generator has read its data before a test body starts.
        const auto read = watch(generator.initialize(data, lua));
        for (int i = 0; i < 5 && !read->settled; ++i)
            frame(0);
    }
    // The context is disposed while the other members still exist, since they are destroyed only
    // after this body.
    ~MatchProcessorTest() override { lua->disposeContext(); }

    // The description as JSON text (a replay shows as its object), "pending", or "rejected"
    // and the reason's message.
    std::string text(const std::shared_ptr<promise_testing::Outcome>& outcome) {
        if (!outcome->settled)
            return "pending";
        if (outcome->success)
            return kestrel::JsonText::compact(outcome->value);
        // The trailing line breaks of the formatted reason are cut so that an expected text can be
        // written as one line.
        std::string reason = kestrel::DebugFormat::Format(outcome->value);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        return "rejected " + reason;
    }
    std::shared_ptr<promise_testing::Outcome> search(const std::vector<std::string>& levels,
                                                     bool rematch = false,
                                                     const char* avatar = "gemvale:p1") {
        // Both seeds, 7 and 9, are one digit long, which the check of the refused offline match
        // relies on.
        return watch(processor.matchMaking(levels, rematch, {Value(7), Value(9)}, 1200, "",
                                           Record{{"avatar", avatar}}));
    }
    // The description that the answer gives.
    std::string answered(const Value& answer, bool rematch = false,
                         const char* avatar = "gemvale:p1") {
        // Queued before the search, because the service takes the front of its queue at the moment
        // it is asked. The two frames after it let the request go out and the answer come back.
        client.searchAnswers.push_back(Promise::Resolve(answer));
        const auto outcome = search({"1", "2"}, rematch, avatar);
        frame(0);
        frame(0);
        return text(outcome);
    }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    kestrel::testsupport::MemoryFileSystem files;
    HashedLevels levels;
    ScriptedMatchMaking client;
    UserProfileGenerator generator;
    // Built from the client and the generator and therefore declared after them, as members are
    // constructed in the order of their declaration.
    MatchProcessor processor{
        MatchProcessor::Sources{[this] { return &levels; }, [this] { return &files; }}, client,
        generator};
    testing_support::LogCapture log;
};

TEST_F(MatchProcessorTest, AnAnswerDescribesTheMatchAndItsOpponent) {
    GameReplay replay;
    replay.seed = 9;
    // The same text is parsed for the answer and pasted into the expected description, so the
    // distribution has to pass through with its fields unchanged and in order.
    const std::string mm = "{\"min\":0,\"max\":1,\"data\":\"ff80\"}";
    const Value distribution = kestrel::JsonParser::parse(mm);
    // The stat follows the play, not only the service: with a readable play the service's "s" is
    // kept, without a play it becomes "bot" although "s" was sent, an unreadable play gives
    // "bot_invalid", and a readable play sent without a stat has no such field.
    const struct {
        Value answer;
        bool rematch;
        const char* avatar;
        std::string description;
    } cases[] = {
        // A play: the opponent named by the service.
        {Record{{"level_hash", "h2"},
                {"seed", 9},
                {"data", replay.toBase64()},
                {"stat", "s"},
                {"mminfo", distribution},
                {"profile", Record{{"avatar", "gemvale:7"}, {"nickname", "text:Zed"}}}},
         false, "gemvale:p1",
         "{\"level\":\"2\",\"seed\":9,\"engine\":\"1.0.11\",\"player\":\"replay\",\"replay\":\""
         "[object match3::GameReplay]\",\"stat\":\"s\",\"mm\":" +
             mm + ",\"opponent\":{\"avatar\":\"gemvale:7\",\"nickname\":\"text:Zed\"}}"},
        // A level and seed without a play, of a hash not asked; the opponent shows the
        // player's own avatar and is replaced by the trainer.
        {Record{{"level_hash", "h9"},
                {"seed", 3},
                {"stat", "s"},
                {"profile", Record{{"avatar", "gemvale:p1"}, {"nickname", "text:Me"}}}},
         false, "gemvale:p1",
         "{\"seed\":3,\"engine\":\"1.0.11\",\"player\":\"bot\",\"stat\":\"bot\",\"opponent\":{"
         "\"avatar\":\"gemvale:2\",\"nickname\":\"trainer:text:Max\"}}"},
        // A play that does not read; in a rematch the own avatar's opponent is left out.
        {Record{{"level_hash", "h1"},
                {"seed", 7},
                {"data", "AAAA"},
                {"profile", Record{{"avatar", "gemvale:p1"}}}},
         true, "gemvale:p1",
         "{\"level\":\"1\",\"seed\":7,\"engine\":\"1.0.11\",\"player\":\"bot\",\"stat\":"
         "\"bot_invalid\"}"},
        // A play without a profile: a random one.
        {Record{{"level_hash", "h1"}, {"seed", 7}, {"data", replay.toBase64()}}, false,
         "gemvale:p1",
         "{\"level\":\"1\",\"seed\":7,\"engine\":\"1.0.11\",\"player\":\"replay\",\"replay\":"
         "\"[object match3::GameReplay]\",\"opponent\":{\"avatar\":\"gemvale:3\","
         "\"nickname\":\"text:Ann\"}}"},
    };
    // One processor and one client serve the four cases in turn, so the searches add up and index
    // 2 below is the rematch.
    for (const auto& c : cases)
        EXPECT_EQ(answered(c.answer, c.rematch, c.avatar), c.description);
    ASSERT_EQ(client.searches.size(), 4u);
    // In the order the hashes became known.
    std::vector<std::string> asked = client.searches[0].hashes;
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_TRUE(client.searches[2].rematch);
    // A play that does not read still counts as an answer from the service and does not set the
    // failed state.
    EXPECT_FALSE(processor.failed());
}

// Every failure gives the offline match on a random candidate and seed; unknown ids are left
// out of the request, and none known falls back without asking.
TEST_F(MatchProcessorTest, FailuresFallBackToAnOfflineBotMatch) {
    // This tail is the same for the offline matches here; the level and the seed before it depend
    // on random picks and are checked separately.
    const std::string offline =
        "\"engine\":\"1.0.11\",\"player\":\"bot\",\"stat\":\"bot_offline\",\"no_internet\":true,"
        "\"opponent\":{\"avatar\":\"gemvale:2\",\"nickname\":\"trainer:text:Max\"}}";
    const auto none = search({});
    frame(0);
    // Without candidates the description has no level field and begins with the seed.
    EXPECT_NE(text(none).find("{\"seed\":"), std::string::npos) << text(none);
    EXPECT_NE(text(none).find(offline), std::string::npos) << text(none);
    // The text is taken right after the call, before a frame has run. The next frame lets this
    // search fall back, and its warning is the second one expected below.
    EXPECT_EQ(text(search({"x", "y"})).substr(0, 7), "pending");
    frame(0);
    EXPECT_TRUE(client.searches.empty());

    // A null answer and a rejection both lead to the offline match; they differ only in the logged
    // reason.
    client.searchAnswers.push_back(Promise::Resolve(Value(nullptr)));
    client.searchAnswers.push_back(Promise::Reject(Value(Record{{"code", "busy"}})));
    const auto null = search({"x", "2"});
    const auto refused = search({"2"});
    frame(0);
    frame(0);
    // The pick between the two candidates is random, so only the start of the level field is
    // checked.
    EXPECT_EQ(text(null).rfind("{\"level\":\"", 0), 0u) << text(null);
    EXPECT_NE(text(null).find(offline), std::string::npos);
    // With one candidate the level is fixed, but the seed may be 7 or 9. The key with its quotes
    // and colon is 7 characters long, so the one character after it is the digit, which is copied
    // into the expected text; everything else must match exactly.
    EXPECT_EQ(text(refused), "{\"level\":\"2\",\"seed\":" +
                                 text(refused).substr(text(refused).find("\"seed\":") + 7, 1) +
                                 "," + offline);
    ASSERT_EQ(client.searches.size(), 2u);
    EXPECT_EQ(client.searches[0].hashes, std::vector<std::string>{"h2"});
    EXPECT_TRUE(processor.failed());
    std::vector<std::string> reasons;
    for (const auto& line : log.at("warning"))
        if (line.sender == "MatchMaking")
            reasons.push_back(line.text);
    // The null answer was queued before the busy rejection, yet its "no match" line comes last.
    // The list keeps the order in which the searches fell back, not that of the queue.
    EXPECT_EQ(reasons, (std::vector<std::string>{
                           "MatchMaking server request failed: no_resolved_levels, falling back "
                           "to local playthrough",
                           "MatchMaking server request failed: no_resolved_levels, falling back "
                           "to local playthrough",
                           "MatchMaking server request failed: {\"code\":\"busy\"}, falling "
                           "back to local playthrough",
                           "MatchMaking server request failed: no match, falling back to local "
                           "playthrough"}));
}

// The offline picks draw from the platform's random source, one draw for each list of more
// than one; a single candidate and seed are taken without a draw.
TEST_F(MatchProcessorTest, TheOfflinePicksDrawOnlyAmongSeveral) {
    struct Case {
        std::vector<std::string> levels;
        ValueArray seeds;
        size_t draws;
        std::string picked;
    };
    // The level is drawn before the seed: 0.75 of two levels is 1.5, index 1, the level 2; then
    // 0.25 of two seeds is 0.5, index 0, the seed 7.
    const std::vector<Case> cases{
        {{"1", "2"}, {Value(7), Value(9)}, 2, "{\"level\":\"2\",\"seed\":7,"},
        {{"2"}, {Value(9)}, 0, "{\"level\":\"2\",\"seed\":9,"},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so its draws are counted from 0.
        kestrel::testing::SequenceRandom random({0.75, 0.25});
        client.searchAnswers.push_back(Promise::Reject(Value(Record{{"code", "busy"}})));
        const auto found = watch(processor.matchMaking(c.levels, false, c.seeds, 1200, "",
                                                       Record{{"avatar", "gemvale:p1"}}));
        frame(0);
        frame(0);
        EXPECT_EQ(random.draws(), c.draws) << c.levels.size();
        EXPECT_EQ(text(found).substr(0, c.picked.size()), c.picked) << text(found);
    }
}

// A silent service: 12 s, then 3 s while the last search fell back; an answer, also a late
// one, makes the next wait 12 s again.
TEST_F(MatchProcessorTest, ASilentServiceTimesOutAfterTwelveThenThreeSeconds) {
    const auto first = search({"1"});
    frame(0);
    // Together with the 10 below this makes 12000 ms; stopping 10 ms short first shows that the
    // search does not give up early. The frame of 0 after them lets the fallback reach the watched
    // outcome.
    frame(11990);
    EXPECT_EQ(text(first), "pending");
    frame(10);
    frame(0);
    EXPECT_NE(text(first).find("\"stat\":\"bot_offline\""), std::string::npos) << text(first);
    // Kept by the test so that it can be resolved after its search has timed out.
    const PromisePtr late = Promise::Create();
    client.searchAnswers.push_back(late);
    const auto second = search({"1"});
    frame(0);
    frame(2990);
    EXPECT_EQ(text(second), "pending");
    frame(10);
    frame(0);
    EXPECT_NE(text(second).find("\"stat\":\"bot_offline\""), std::string::npos);
    EXPECT_TRUE(processor.failed());
    // The second search has already settled offline, so this answer matters only for the state
    // that the processor keeps between searches.
    late->resolve(Value(Record{{"level_hash", "h1"}, {"seed", 7}}));
    frame(0);
    EXPECT_FALSE(processor.failed());
    const auto third = search({"1"});
    frame(0);
    frame(11990);
    EXPECT_EQ(text(third), "pending");
    frame(10);
    frame(0);
    EXPECT_NE(text(third).find("\"stat\":\"bot_offline\""), std::string::npos);
}

TEST_F(MatchProcessorTest, AnOpponentTheGeneratorRefusesRejectsTheSearch) {
    // Replaces the function defined in the fixture's constructor, after the generator was
    // initialized. A search without levels goes to the offline match, which takes its opponent
    // from here, so even the fallback can reject.
    kestrel::luatest::Eval(*lua, "function GenerateTrainerProfile() return {title = 'Sir'} end");
    const auto refused = search({});
    frame(0);
    EXPECT_EQ(text(refused), "rejected profile_unknown_field: Unknown profile field title");
}

// The rating of the distribution handed in, else the service's, else the stored copy; -1
// without any; a malformed fetched one rejects.
TEST_F(MatchProcessorTest, TheRatingComesFromTheFirstDistributionThatCanBeHad) {
    const auto level = std::make_shared<const LevelReference>("1", "abcdef");
    const Value example = kestrel::JsonParser::parse("{\"min\":2,\"max\":4,\"data\":\"ff00ff\"}");
    // The four frames are enough for the longer way too, on which the service has nothing and the
    // stored copy is read after it.
    const auto rating = [this, &level](const Value& mm, int32_t score) {
        const auto outcome = watch(processor.retrieveRatingFromMatchMaking(level, mm, score));
        for (int i = 0; i < 4; ++i)
            frame(0);
        return text(outcome);
    };
    // Buckets 2, 3 and 4 weigh 1, 0 and 1. The rating 2500 fits half of the score's own weight,
    // 0.5, over the total of 2, on a scale of 10000; at score 3 the weight 1 below it gives 5000.
    EXPECT_EQ(rating(example, 2), "2500");
    EXPECT_TRUE(client.fetched.empty());
    client.fetchAnswers.push_back(Promise::Resolve(example));
    // A malformed distribution handed in is only logged and the service is asked next, unlike a
    // malformed one from the service, which rejects further down.
    EXPECT_EQ(rating(Value(Record{{"min", "x"}}), 3), "5000");
    client.fetchAnswers.push_back(Promise::Resolve(Value(nullptr)));
    files.files["/matchmaking/ab/cdef/mminfo"] =
        kestrel::ByteArray::fromString("{\"min\":2,\"max\":4,\"data\":\"ff00ff\"}");
    // The score lies past the last bucket, 4, so the whole distribution is below it and the rating
    // is the full 10000.
    EXPECT_EQ(rating(Value(), 9), "10000");
    // Removes the last of the three sources, so that the service's rejection ends in -1 and its
    // reason is not passed on to the caller.
    files.files.clear();
    client.fetchAnswers.push_back(Promise::Reject(Value(Record{{"code", "busy"}})));
    EXPECT_EQ(rating(Value(), 2), "-1");
    client.fetchAnswers.push_back(Promise::Resolve(Value(Record{{"min", 0}, {"max", 1}})));
    EXPECT_EQ(rating(Value(), 2),
              "rejected mm_malformed: Malformed match-making data: \"data\" is no text");
    // Four of the five calls asked the service; the first had a usable distribution of its own.
    EXPECT_EQ(client.fetched.size(), 4u);
    std::vector<std::string> traces;
    for (const auto& line : log.at("trace"))
        if (line.sender == "mm")
            traces.push_back(line.text);
    // The line about data from the server is written even when that data then fails to parse, so
    // the malformed one ends this list.
    EXPECT_EQ(traces, (std::vector<std::string>{
                          "Failed to parse mm data", "Got MatchMaking data from server",
                          "MatchMaking data not received: null", "No mm data, so no rating update",
                          "Got MatchMaking data from server"}));
    // A null level gives -1 after a single frame, without an error.
    const auto none = watch(processor.retrieveRatingFromMatchMaking(nullptr, Value(), 2));
    frame(0);
    EXPECT_EQ(text(none), "-1");
}

}  // namespace
}  // namespace match3
