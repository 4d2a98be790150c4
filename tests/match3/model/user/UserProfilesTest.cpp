/*
 * Follows a player's nickname and avatar from the text files to the scripts: ids are turned into
 * shown names, names are drawn from lists by locale, and profiles report their changes. The later
 * tests drive the same parts through GameModel and its Lua module, with files held in memory and
 * promises that settle as the test runs frames. The text manager, platform services, file store
 * and host target are shared by the process, so the fixtures restore or clear them when they end.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "../ModelModulePreload.h"
#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/level/collection/LevelProvider.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/model/user/UserProfileGenerator.h"
#include "match3/model/user/UserProfileTranslator.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "platform/Platform.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "support/MemoryRecords.h"
#include "text/Locale.h"
#include "text/TextManager.h"
#include "utils/ByteArray.h"
#include "vfs/devel/VFSDevelFS.h"
#include "vfs/promise/DataRegistry.h"

namespace match3 {
namespace {

using kestrel::Value;

// The "nickname." texts in the process's text manager, reset at the end.
class NicknameTexts {
public:
    // Texts left by an earlier test are cleared before these are added. The locale is registered
    // first, then its texts are parsed, and then it is selected.
    NicknameTexts() {
        kestrel::TextManager& texts = kestrel::TextManager::Instance();
        texts.reset();
        texts.addLocalization("en-US", kestrel::Locale::Get("en-US"));
        kestrel::ByteArray data = kestrel::ByteArray::fromString(
            "nickname.you=You\nnickname.default=Player\nnickname.trainer=Coach #nickname\n"
            "nickname.champion=Champion\n");
        texts.parse("en-US", data);
        texts.select("en-US");
    }
    ~NicknameTexts() { kestrel::TextManager::Instance().reset(); }
};

// A reproducible stand-in for the platform's uniform numbers.
class SeededRandom : public kestrel::platform::IRandomSource {
public:
    // The multiplication wraps modulo 2 to the 64th, as unsigned arithmetic does. Dropping 11 bits
    // leaves 53, which a double holds exactly, and dividing by 2 to the 53rd gives a number from 0
    // up to but not including 1.
    double uniform() override {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    std::vector<uint8_t> secureBytes(size_t count) override {
        return std::vector<uint8_t>(count, 7);
    }

private:
    // A fixed start, so the draws repeat from run to run.
    uint64_t state_ = 1207;
};

class UserProfileTranslatorTest : public ::testing::Test {
protected:
    // The list mixes upper and lower case, puts blanks around a word and has an empty entry
    // between two commas. The empty entry must be dropped: an empty word is found in any text, and
    // Ann could not pass below.
    UserProfileTranslatorTest() { translator.addWords("Cat, SHAME ,bob,,quiz"); }
    NicknameTexts texts;
    UserProfileTranslator translator;
};

// With isMe the words are not looked for, so players still see their own Bob. For others a bad
// name becomes the default text, and inside a trainer id only the inner name is replaced, which
// gives Coach Player.
TEST_F(UserProfileTranslatorTest, EachIdFormShowsItsTextAndOtherPlayersAreFiltered) {
    // With text:Max added, nine has nine trainer layers. Eight of them become Coach and the ninth
    // stays as it is, so the expected text is Coach eight times followed by trainer:text:Max.
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += "trainer:";
    std::string coached = "trainer:text:Max";
    for (int i = 0; i < 8; ++i)
        coached = "Coach " + coached;
    // In the vk form the name is the part between the second and third colon, so Maria is not
    // shown. The id fb:777 carries no name: it gives an empty text for the player and the default
    // text for others.
    const struct {
        std::string id;
        bool isMe;
        std::string shown;
    } cases[] = {
        {"text:Ann", true, "Ann"},
        {"text:Ann", false, "Ann"},
        {"text:Bob", true, "Bob"},
        {"text:Bob", false, "Player"},  // bob is one of the words
        {"gemvale:default", true, "You"},
        {"gemvale:default", false, "Player"},
        {"gemvale:champion", false, "Champion"},
        {"trainer:text:Max", false, "Coach Max"},
        {"trainer:gemvale:default", true, "Coach You"},
        {"trainer:text:c@t", false, "Coach Player"},
        {"vk:12345:Anna:Maria", false, "Anna"},
        {"fb:777", false, "Player"},
        {"fb:777", true, ""},
        {"text:", false, "Player"},
        {"", false, "Player"},
        {"plain", false, "plain"},
        {"text:Ann the scatter", false, "Player"},
        {"text:Ann the sc\u0430tter", false, "Player"},
        {"text:Ann the cat", true, "Ann the cat"},
        {"text:6o6", false, "Player"},
        {"text:QUIZ", false, "Player"},  // no look-alike for Q: caught as the word itself
        {"text:c a t", false, "c a t"},
        // At most eight layers unfold; the rest shows as the id itself.
        {nine + "text:Max", false, coached},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.translateNickname(c.id, c.isMe), c.shown) << c.id << " " << c.isMe;
}

TEST_F(UserProfileTranslatorTest, TheWordsAreUnscrambledWithTheSettingsByte) {
    std::string scrambled = "Quokka,\xD0\x81\xD0\x96";  // quokka, ЁЖ
    // XOR with the same byte undoes itself, so this loop makes the input that Unscramble expects.
    // The comma is scrambled as well, which is why the text must be unscrambled before addWords
    // splits it.
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ 0x5a);
    UserProfileTranslator other;
    other.addWords(UserProfileTranslator::Unscramble(scrambled, 0x5a));
    EXPECT_TRUE(other.isBad("QUOKKA"));
    // Case is ignored outside ASCII too: the word is stored in capitals and found in small
    // letters, in the middle of a longer text.
    EXPECT_TRUE(other.isBad("my \xD1\x91\xD0\xB6 here"));  // ёж
    EXPECT_FALSE(other.isBad("quoll"));
    EXPECT_FALSE(other.isBad(""));
}

TEST(UserProfileGeneratorTest, TheListsAreReadBySectionAndANameBeforeOneIsRefused) {
    // A section head is a locale and a group. A third part is ignored, so de-DE/animals/extra
    // fills animals; a head without a slash gives the empty group; a section named again continues
    // its list, which puts Elk after Owl. Blanks and carriage returns around a name are trimmed,
    // and empty lines are skipped.
    const UserProfileGenerator::Lists lists = UserProfileGenerator::Parse(
        "\n#en-US/animals\r\n  Fox  \nOwl\n\n#de-DE/animals/extra\nFuchs\n#en-US/animals\nElk\n"
        "#ru-RU\n\xD0\x81\xD0\xB6\n");
    EXPECT_EQ(lists.at("en-US").at("animals"), (std::vector<std::string>{"Fox", "Owl", "Elk"}));
    EXPECT_EQ(lists.at("de-DE").at("animals"), std::vector<std::string>{"Fuchs"});
    EXPECT_EQ(lists.at("ru-RU").at(""), std::vector<std::string>{"\xD0\x81\xD0\xB6"});
    try {
        UserProfileGenerator::Parse("\n\nStray\n#en-US/animals\nFox\n");
        FAIL();
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "nicknames_no_section: The nickname list names Stray on line 3 before its first "
                  "section");
    }
}

class UserProfileDrawTest : public ::testing::Test {
protected:
    // Of the four services only the random source is given, so the draws depend on the fixed seed
    // alone.
    UserProfileDrawTest()
        : previous_(kestrel::platform::Platform::install({nullptr, nullptr, nullptr, &random})) {
        generator.setLists(UserProfileGenerator::Parse(
            "#en-US/animals\nFox\nOwl\n#de-DE/animals\nFuchs\n#ru-RU/animals\nLis\n"
            "#fr-FR/birds\nPie\n#de-DE/birds\nElster\n#ru-RU/birds\nSoroka\n#ru-RU/fish\n"
            "Shchuka\n"));
    }
    // The earlier services go back before random is destroyed, so the platform is not left with a
    // pointer to a dead source.
    ~UserProfileDrawTest() override { kestrel::platform::Platform::install(previous_); }

    // Collects the distinct results of 1000 draws. Comparing the whole set checks both ways:
    // nothing outside the expected names came up, and each expected name did, which needs far more
    // draws than there are names.
    std::set<std::string> draws(const std::string& group, bool nativeLang,
                                const std::string& locale) {
        std::set<std::string> seen;
        for (int i = 0; i < 1000; ++i)
            seen.insert(generator.resolveNickname(group, nativeLang, locale));
        return seen;
    }

    // Must stay ahead of previous_, whose initialiser installs the address of random: members are
    // built in the order of declaration, so random exists by then.
    SeededRandom random;
    UserProfileGenerator generator;

private:
    kestrel::platform::Services previous_;
};

TEST_F(UserProfileDrawTest, TheLocaleChainEndsAtEnglishThenEveryOtherLocaleCounts) {
    using Set = std::set<std::string>;
    EXPECT_EQ(draws("animals", true, "de-DE"), Set{"text:Fuchs"});
    // No French list: the chain goes on with English.
    EXPECT_EQ(draws("animals", true, "fr-FR"), (Set{"text:Fox", "text:Owl"}));
    // Neither a Russian nor an English list of fish: every other locale's.
    EXPECT_EQ(draws("fish", true, "de-DE"), Set{"text:Shchuka"});
    // Without nativeLang the own locale is never drawn, every other one is.
    EXPECT_EQ(draws("birds", false, "de-DE"), (Set{"text:Pie", "text:Soroka"}));
    // English is the own locale here and is left out like any other, so the fallback to English
    // does not bring Fox or Owl back.
    EXPECT_EQ(draws("animals", false, "en-US"), (Set{"text:Fuchs", "text:Lis"}));
    // A group that has no list in any locale gives Invalid, not an exception.
    EXPECT_EQ(draws("nowhere", true, "en-US"), Set{UserProfileGenerator::Invalid});
    // Only the Russian list has fish and the own locale is excluded, so no candidate is left.
    EXPECT_EQ(draws("fish", false, "ru-RU"), Set{UserProfileGenerator::Invalid});
}

// The same listener is subscribed twice yet hears a change once, and one unsubscribe is enough to
// silence it. Setting the value already held reports nothing, so four setter calls leave two
// entries.
TEST(UserProfileTest, ListenersHearEachRealChangeOnce) {
    const auto profile = UserProfile::Make();
    std::vector<std::string> heard;
    const UserProfile::Listener listener =
        std::make_shared<const std::function<void(UserProfile&, const char*)>>(
            [&heard](UserProfile& p, const char* field) {
                // The field's name decides which getter is read. The profile already holds the new
                // value when the listener runs, which is what the expected entries rely on.
                heard.push_back(
                    std::string(field) + "=" +
                    (std::string(field) == "nickname" ? p.getNickname() : p.getAvatar()));
            });
    profile->subscribe(listener);
    profile->subscribe(listener);
    profile->setNickname("text:Ann");
    profile->setNickname("text:Ann");
    profile->setAvatar("gemvale:1");
    profile->unsubscribe(listener);
    profile->setAvatar("gemvale:2");
    EXPECT_EQ(heard, (std::vector<std::string>{"nickname=text:Ann", "avatar=gemvale:1"}));
}

// The hub reads both texts; the first missing file rejects.
class GameModelInitializeTest : public promise_testing::PromiseTest {
protected:
    // The memory stores are installed while the two pointers are initialised. The pointers are
    // declared after records and disk, so both stores exist by then.
    GameModelInitializeTest()
        : previousRecords_(kestrel::platform::LocalRecords::install(&records)),
          previousFiles_(kestrel::platform::LocalFiles::install(&disk)) {
        HostSession::Instance().target = &HostTarget::DesktopApp;
    }
    ~GameModelInitializeTest() override {
        // The target is cleared, not put back to an earlier value as the two stores are, so code
        // that needs a target afterwards has to set its own.
        HostSession::Instance().target = nullptr;
        kestrel::platform::LocalFiles::install(previousFiles_);
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

    kestrel::testsupport::MemoryRecords records;
    kestrel::platform::MemoryLocalFiles disk;
    NicknameTexts texts;
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    AuthService auth{AuthService::Settings{}};
    // Rooted at /root, which is why the tests add their files under /root/text.
    kestrel::DataRegistry data{std::make_shared<kestrel::VFSDevelFS>("/root")};

private:
    kestrel::platform::LocalRecords* previousRecords_;
    kestrel::platform::ILocalFiles* previousFiles_;
};

TEST_F(GameModelInitializeTest, ResolvesWithTwoEmptyResultsOrRejectsWithTheMissingFile) {
    GameModel model(lua, auth, SaveService::Settings{}, nullptr);
    // Only one of the two files is there, so the joined reading must fail, and it has to settle
    // within a single frame.
    disk.addFile("/root/text/badwords.bin", "cat");
    const auto missing = watch(model.initialize(data));
    frame(0);
    ASSERT_TRUE(missing->settled);
    EXPECT_FALSE(missing->success);
    EXPECT_NE(messageOf(missing->value).find("nicknames.txt"), std::string::npos)
        << messageOf(missing->value);

    // The same model is initialised again after its failure: the failed try must not block the
    // second one.
    disk.addFile("/root/text/nicknames.txt", "#en-US/animals\nFox\n");
    const auto read = watch(model.initialize(data));
    for (int i = 0; i < 5; ++i)
        frame(0);
    ASSERT_TRUE(read->settled);
    ASSERT_TRUE(read->success);
    // There is one entry for each text, and both are nullish because the results carry no data.
    // The last two checks show that the texts arrived all the same: Fox is drawn, and Tomcat is
    // hidden because of the cat inside it.
    ASSERT_TRUE(read->value.isArray());
    ASSERT_EQ(read->value.asArray()->size(), 2u);
    EXPECT_TRUE((*read->value.asArray())[0].isNullish());
    EXPECT_TRUE((*read->value.asArray())[1].isNullish());
    EXPECT_EQ(model.profileGenerator().resolveNickname("animals", true, "en-US"), "text:Fox");
    EXPECT_EQ(model.profileTranslator().translateNickname("text:Tomcat", false), "Player");
}

TEST_F(GameModelInitializeTest, GeneratedProfilesComeFromTheScriptsGlobals) {
    lua->openLibs();
    // Loading the chunk does not define anything yet; the two functions become global when call
    // runs it.
    lua->loadString(
        "function GenerateRandomProfile() return {nickname = 'text:Ann', avatar = 'gemvale:3'} "
        "end\nfunction GenerateTrainerProfile() return {title = 'Sir'} end");
    lua->call(0, 0);
    UserProfileGenerator generator;
    // No name is drawn from this list, but initialize needs the file to succeed, and it is also
    // the call that hands the generator its Lua context.
    disk.addFile("/root/text/nicknames.txt", "#en-US/a\nAnn\n");
    // Settled before the generator goes: its reading is not left pending.
    const auto read = watch(generator.initialize(data, lua));
    for (int i = 0; i < 5 && !read->settled; ++i)
        frame(0);
    ASSERT_TRUE(read->settled);

    const auto random = generator.createRandomProfile();
    EXPECT_EQ(random->getNickname(), "text:Ann");
    EXPECT_EQ(random->getAvatar(), "gemvale:3");
    // A field the profile does not know raises an error that names it, so a misspelt key in a
    // script does not go unnoticed.
    try {
        generator.createTrainerProfile();
        FAIL();
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(), "profile_unknown_field: Unknown profile field title");
    }
    // With the function gone the generator yields a blank profile and does not fail. A null
    // object, tried last, is treated the same way.
    lua->loadString("GenerateTrainerProfile = nil");
    lua->call(0, 0);
    EXPECT_EQ(generator.createTrainerProfile()->getNickname(), "");
    EXPECT_EQ(UserProfileGenerator::createProfileFromObject(Value())->getAvatar(), "");
}

// A reading that settles after its reader went leaves the reader alone.
TEST_F(GameModelInitializeTest, AReadingThatSettlesAfterItsReaderWentTouchesNothing) {
    disk.addFile("/root/text/nicknames.txt", "#en-US/a\nAnn\n");
    disk.addFile("/root/text/badwords.bin", "cat");
    // The promises outlive the block, while the generator and the translator do not. Frames run
    // only after the block, and both promises must still resolve.
    kestrel::PromisePtr names, words;
    {
        UserProfileGenerator generator;
        UserProfileTranslator translator;
        names = generator.initialize(data, lua);
        words = translator.initialize(data);
    }
    const auto readNames = watch(names);
    const auto readWords = watch(words);
    for (int i = 0; i < 5; ++i)
        frame(0);
    EXPECT_TRUE(readNames->settled && readNames->success);
    EXPECT_TRUE(readWords->settled && readWords->success);
}

// The scripts' Initialize suspends until the texts are read: true and an empty table, or false
// and the failure's text, which begins with its code.
TEST_F(GameModelInitializeTest, TheScriptsInitializeWaitsForTheTexts) {
    lua->openLibs();
    GameModel model(lua, auth, SaveService::Settings{}, nullptr);
    // The module has to be preloaded under its name before require asks for it; setGlobal then
    // makes the result known to the scripts as model. The model and the registry are passed as
    // functions that return their addresses.
    modeltest::PreloadModelModule(*lua,
                                  std::make_shared<LuaGameModelModule>(
                                      LuaGameModelModule::MatchServices{},
                                      LuaGameModelModule::ModelServices{[&model] { return &model; },
                                                                        [this] { return &data; }}));
    lua->require(LuaGameModelModule::Name, 1);
    lua->setGlobal("model");
    // Starts Initialize in a coroutine and lets frames pass, since the answer arrives later. The
    // script leaves it in the global result, which a second Eval fetches. Clearing result first
    // keeps an old answer from being taken for a new one.
    const auto run = [this] {
        kestrel::luatest::Eval(*lua,
                               "result = nil async(function() local ok, v = model.Initialize() "
                               "result = tostring(ok) .. ' ' .. (type(v) == 'table' and "
                               "'table' .. #v or tostring(v)) end)");
        for (int i = 0; i < 5; ++i)
            frame(0);
        return kestrel::luatest::Eval(*lua, "return result");
    };
    disk.addFile("/root/text/nicknames.txt", "#en-US/animals\nFox\n");
    const Value missing = run();
    ASSERT_TRUE(missing.isString());
    // A search from the end limited to position 0 can match only at the start, so the text must
    // begin with these words; what follows them is left open.
    EXPECT_EQ(missing.asString().rfind("false exception: cannot read the size of "
                                       "'/root/text/badwords.bin'",
                                       0),
              0u)
        << missing.asString();
    disk.addFile("/root/text/badwords.bin", "cat");
    // The earlier failure was not final: with the second file added, the same call gives true and
    // a table of length 0, written as table0.
    EXPECT_EQ(run(), Value("true table0"));
    // Outside a coroutine there is nothing to suspend, so the call is refused with an error that
    // tells the script what to do.
    EXPECT_NE(kestrel::luatest::ErrorOf(*lua, "model.Initialize()")
                  .find("Initialize waits for its result: call it from a coroutine"),
              std::string::npos);
}

// The level "1" with the hash "h1"; every other id is unknown.
class OneHashedLevel : public LevelProvider {
public:
    // Answers within the call, with null as the first argument and the reference it was given as
    // the second.
    void resolveLevel(std::shared_ptr<const LevelReference> reference, Callback callback) override {
        callback(nullptr, std::move(reference));
    }
    kestrel::PromisePtr resolveLevelHash(const std::string& id) override {
        return id == "1" ? kestrel::Promise::Resolve(Value("h1"))
                         : kestrel::Promise::Reject(Value("no_such_level"));
    }
};

// The scripts' match set-up through the hub: without a server address the search falls back
// to the offline bot match with the trainer's profile, and a distribution handed back rates
// the score; arguments of the wrong kind are refused by name.
TEST_F(GameModelInitializeTest, TheScriptsMatchMakingFallsBackToAnOfflineMatchWithoutAServer) {
    lua->openLibs();
    // Declared before model, which reaches it through a captured reference, so it is destroyed
    // after model.
    OneHashedLevel levels;
    GameModel model(lua, auth, SaveService::Settings{}, nullptr,
                    MatchProcessor::Sources{[&levels] { return &levels; }, {}});
    modeltest::PreloadModelModule(*lua,
                                  std::make_shared<LuaGameModelModule>(
                                      LuaGameModelModule::MatchServices{},
                                      LuaGameModelModule::ModelServices{[&model] { return &model; },
                                                                        [this] { return &data; }}));
    lua->require(LuaGameModelModule::Name, 1);
    lua->setGlobal("model");
    disk.addFile("/root/text/nicknames.txt", "#en-US/a\nAnn\n");
    disk.addFile("/root/text/badwords.bin", "cat");
    // GenerateTrainerProfile has to exist before the match is made, as the opponent's profile
    // comes from it. The assert ends the coroutine if the texts could not be read, which leaves
    // result nil. The booleans and the nil replay go through tostring because table.concat accepts
    // only strings and numbers.
    kestrel::luatest::Eval(
        *lua,
        "function GenerateTrainerProfile() return {nickname = 'trainer:text:Max', avatar = "
        "'gemvale:2'} end "
        "result = nil async(function() "
        "  assert(model.Initialize()) "
        "  local ok, m = model.MatchMaking({'1'}, {7}, 1200, '', {avatar = 'gemvale:p1'}) "
        "  local level = model.Match3LevelByID('1') "
        "  local rated, r = model.RetrieveRatingFromMatchMaking(level, "
        "      {min = 2, max = 4, data = 'ff00ff'}, 2) "
        "  result = table.concat({tostring(ok), m.level, m.seed, m.player, m.stat, "
        "      tostring(m.no_internet), m.opponent.avatar, m.opponent.nickname, "
        "tostring(m.replay), "
        "      tostring(rated), r}, ' ') "
        "end)");
    for (int i = 0; i < 10; ++i)
        frame(0);
    // One level and one seed are offered, so the choice between them is certain: 1 and 7. The
    // avatar gemvale:2 is the trainer's, not the gemvale:p1 that the player passed in, and the
    // nickname is still the id, not the text shown for it.
    EXPECT_EQ(kestrel::luatest::Eval(*lua, "return result"),
              Value("true 1 7 bot bot_offline true gemvale:2 trainer:text:Max nil true 2500"));
    // A wrong kind and a missing value are worded differently: "must be" with the kind found, or
    // "required". List elements are checked without Lua's own conversions, so the number 1 is no
    // level id and the text '7' is no seed. An explicit nil counts as missing, as the level does
    // in the last case.
    const struct {
        const char* call;
        const char* error;
    } refusals[] = {
        {"model.MatchMaking('1', {7}, 0, '', {})",
         "core.game.model.MatchMaking: the levels must be a table, not string"},
        {"model.MatchMaking({1}, {7}, 0, '', {})",
         "core.game.model.MatchMaking: a level id must be a text, not number"},
        {"model.MatchMaking({'1'}, {'7'}, 0, '', {})",
         "core.game.model.MatchMaking: a seed must be a number, not string"},
        {"model.MatchMaking({'1'}, {7}, 0, '')",
         "core.game.model.MatchMaking: the player's profile is required"},
        {"model.MatchMaking({'1'}, {7}, 0, '', 5)",
         "core.game.model.MatchMaking: the player's profile must be a table, not number"},
        {"model.MatchMaking({'1'})", "core.game.model.MatchMaking: the seeds are required"},
        {"model.RetrieveRatingFromMatchMaking(nil, nil, 0)",
         "core.game.model.RetrieveRatingFromMatchMaking: the level is required"},
    };
    // The message is searched for, not compared whole, so any text around it does not matter.
    for (const auto& r : refusals)
        EXPECT_NE(kestrel::luatest::ErrorOf(*lua, r.call).find(r.error), std::string::npos)
            << r.call << ": " << kestrel::luatest::ErrorOf(*lua, r.call);
}

}  // namespace
}  // namespace match3
