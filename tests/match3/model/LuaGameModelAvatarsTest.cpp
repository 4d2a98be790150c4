// The avatar functions of "core.game.model" as the scripts call them: a built-in picture
// fetched and uploaded to the fake user-content service, the preload into the storage of a
// size, the groups and questions about ids, the avatar views and the selector, and the errors
// of each function.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ModelModulePreload.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/UsercontentService.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"
#include "serialize/DeterministicJSON.h"
#include "support/FakeAuthServer.h"
#include "support/FakeUsercontentServer.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;

// The same uid goes to the fake auth server as an account, into the user record of the upload test
// and into the check of the upload's sender, so the three must agree.
constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";

// `run` packs its arguments with their count, so nil arguments survive the trip into the
// coroutine. `out[name]` is written only once f has returned, which makes its absence mean "still
// waiting". A userdata result is replaced by the text 'picture' in `out`, while the object itself
// stays in `pictures[name]` for a later call to use. `failure` returns the error value of a raised
// error, or 'no error' when the call succeeds.
constexpr const char* kScripts = R"(
out = {}
function run(name, f, ...)
    local args = table.pack(...)
    async(function()
        local ok, v = f(table.unpack(args, 1, args.n))
        out[name] = {ok = ok, v = type(v) == 'userdata' and 'picture' or v}
        if type(v) == 'userdata' then pictures[name] = v end
    end)
end
pictures = {}
function failure(f, ...)
    local ok, e = pcall(f, ...)
    return ok and 'no error' or e
end
)";

// Runs a real GameModel against two local fakes, one for accounts and one for user content, with a
// memory file system as the source of built-in pictures. Tests start work from Lua, let frames
// pass until `result` is no longer empty, and then compare texts or look into the fake server and
// the model's storages.
class LuaAvatarsTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // After a skip nothing below is built and `model_` stays null. GoogleTest still calls
        // TearDown then, so TearDown has to make the same check before it touches the model.
        if (IsSkipped())
            return;
        // The auth server comes first because the auth settings need its address and the
        // user-content server is built from it.
        auth_ = std::make_unique<testing_support::FakeAuthServer>();
        auth_->addAccount(kUid, kKey);
        authService_.configure(AuthService::Settings::Fixed(auth_->url(), {}));
        server_ = std::make_unique<testing_support::FakeUsercontentServer>(auth_->game, *auth_);
        // This service is one shared instance for the whole process, so the address set here would
        // outlast the test if TearDown did not replace it.
        UsercontentService::Instance().configure({server_->url()});
        // Two by two pixels of four bytes make the 16 bytes given here, each 200. The upload test
        // expects the same 16 bytes at the server, so the size and the value must change in both
        // places.
        files_.files["/userpic/normal/p3.jpg"] =
            kestrel::ByteArray(testing_support::WritePng(2, 2, std::vector<uint8_t>(16, 200)));
        lua_->openLibs();
        // The picture source is a lambda that hands out the address of `files_`, a member declared
        // before `model_`, so the file system outlives the model.
        model_ =
            std::make_unique<GameModel>(lua_, authService_, SaveService::Settings{}, nullptr,
                                        MatchProcessor::Sources{{}, [this] { return &files_; }});
        // The module receives a function instead of a model pointer, so each lookup reads whatever
        // `model_` holds at that time.
        modeltest::PreloadModelModule(
            *lua_, std::make_shared<LuaGameModelModule>(
                       LuaGameModelModule::MatchServices{},
                       LuaGameModelModule::ModelServices{[this] { return model_.get(); }, {}}));
        // The one result asked of `require` is the module's table, which the next line stores as
        // the global `model` that the test scripts use.
        lua_->require(LuaGameModelModule::Name, 1);
        lua_->setGlobal("model");
        run(kScripts);
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // Requests still in flight are finished first, while the model and the fake servers they
        // refer to exist.
        runUntil([&] { return client.active() == 0; });
        model_->setUser(nullptr);
        model_.reset();
        // One more frame without elapsed time gives work left in the queue a turn before the
        // user-content server goes away.
        frame(0);
        // The shared service lets go of the fake's address before the fake is destroyed.
        UsercontentService::Instance().configure({});
        server_.reset();
    }
    void run(const std::string& source) {
        lua_->loadString(source);
        lua_->call(0, 0);
    }
    // The value is turned into JSON text, so an expected Lua string carries its quotes, as in
    // "\"vk:*\"", while a boolean is plain true or false.
    std::string eval(const std::string& expression) {
        return kestrel::DeterministicJSON::Stringify(
            kestrel::luatest::Eval(*lua_, "return " + expression));
    }
    // "<ok> <value>" of the named run, or "" while it waits.
    std::string result(const std::string& name) {
        const Value entry = kestrel::luatest::Eval(*lua_, "return out['" + name + "']");
        if (!entry.isRecord())
            return "";
        const Value* ok = entry.asRecord()->find("ok");
        // Lua stores no field for a nil value, so a coroutine resumed with true and nil leaves no
        // `v` here and the text becomes "true nil".
        const Value* v = entry.asRecord()->find("v");
        return kestrel::JsonText::compact(ok ? *ok : Value()) + " " +
               (v ? kestrel::DeterministicJSON::Stringify(*v) : "nil");
    }

    // Members are destroyed in reverse order: the model before the Lua context, and the
    // user-content server before the auth server it was built from.
    std::unique_ptr<testing_support::FakeAuthServer> auth_;
    AuthService authService_{AuthService::Settings{}};
    std::unique_ptr<testing_support::FakeUsercontentServer> server_;
    kestrel::testsupport::MemoryFileSystem files_;
    std::shared_ptr<kestrel::LuaContext> lua_ = std::make_shared<kestrel::LuaContext>("test");
    std::unique_ptr<GameModel> model_;
};

TEST_F(LuaAvatarsTest, ABuiltinPictureIsFetchedAndUploadedUnderTheAccount) {
    if (IsSkipped())
        return;
    // The token is issued by the fake auth server for this uid, so the upload goes out under an
    // account that server knows.
    model_->setUser(UserState::FromSharedObject(
        *model_, Record{{"uid", kUid}, {"pkey", kKey}, {"token", auth_->issueToken(kUid)}}));
    run("run('fetch', model.FetchAvatarImage, 'gemvale:p3')");
    ASSERT_TRUE(runUntil([&] { return !result("fetch").empty(); }));
    EXPECT_EQ(result("fetch"), "true \"picture\"");
    // The picture object itself is passed on from `pictures.fetch`, because `out.fetch` holds only
    // the text 'picture'.
    run("run('upload', model.UploadAvatar, pictures.fetch)");
    ASSERT_TRUE(runUntil([&] { return !result("upload").empty(); }));
    EXPECT_EQ(result("upload"), "true \"avatars/u1.png\"");
    // The upload is checked at the receiving end: one upload, from this account, with the width
    // and the pixel bytes of the file made in SetUp.
    const auto uploads = server_->uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].uid, kUid);
    EXPECT_EQ(uploads[0].width, 2);
    EXPECT_EQ(uploads[0].rgba, std::vector<uint8_t>(16, 200));

    // An id that names no available picture is an ordinary outcome: the coroutine resumes with
    // false and a reason, and no Lua error is raised.
    run("run('missing', model.FetchAvatarImage, 'user:../secret')");
    ASSERT_TRUE(runUntil([&] { return !result("missing").empty(); }));
    EXPECT_EQ(result("missing"), "false \"not available\"");
}

TEST_F(LuaAvatarsTest, APreloadFillsTheStorageOfItsSizeNormalByDefault) {
    if (IsSkipped())
        return;
    // The first call names no size and the second names 'small', with the same id, so the two
    // storages can be told apart by what each contains.
    run("model.PreloadAvatar('gemvale:p3') model.PreloadAvatar('gemvale:p3', 'small')");
    AvatarStorage& normals = model_->avatars().storage(AvatarSize::Normal);
    AvatarStorage& smalls = model_->avatars().storage(AvatarSize::Small);
    ASSERT_NE(normals.query("gemvale:p3", false), nullptr);
    EXPECT_NE(smalls.query("gemvale:p3", false), nullptr);
    // A count of one shows that the small preload added nothing to the normal storage.
    EXPECT_EQ(normals.count(), 1);
}

TEST_F(LuaAvatarsTest, TheQuestionsAboutIdsAndTheErrorsOfEachFunction) {
    if (IsSkipped())
        return;
    // The capture has to exist before the cases run, since one of them logs the warning that is
    // checked afterwards.
    testing_support::LogCapture log;
    // The answers are JSON texts as `eval` gives them. A 'vk' id with a picture address falls into
    // the shared group "vk:*", while a built-in id and one of an unknown scheme are groups of
    // their own. The last two cases differ on purpose: `failure` forwards exactly what it got, so
    // leaving the picture out reads "no value" instead of naming a type.
    const struct {
        const char* expression;
        const char* answer;
    } cases[] = {
        {"model.GetAvatarGroup('vk:42:https://p.example/a.jpg')", "\"vk:*\""},
        {"model.GetAvatarGroup('gemvale:p3')", "\"gemvale:p3\""},
        {"model.GetAvatarGroup('twitter:5')", "\"twitter:5\""},
        {"model.IsSameAvatarSource('fb:1', 'fb:1')", "true"},
        {"model.IsSameAvatarSource('vk:1:a', 'ok:1:a')", "false"},
        {"model.IsBuiltinAvatar('gemvale:default')", "true"},
        {"model.IsBuiltinAvatar('default')", "false"},
        {"model.DoesAvatarNeedLink('google:a:b')", "true"},
        {"model.DoesAvatarNeedLink('vk:a:b')", "false"},
        {"failure(model.PreloadAvatar, 'gemvale:p1', 'large')", "\"invalid avatar size large\""},
        {"failure(model.PreloadAvatar, 'gemvale:p1', 3)", "\"invalid avatar size 3\""},
        {"failure(model.PreloadAvatar, 'nocolon')",
         "\"invalid_ava_id: Invalid avatar id nocolon\""},
        {"failure(model.GetAvatarGroup, ':p1')", "\"invalid_ava_id: Invalid avatar id :p1\""},
        {"failure(model.UploadAvatar, 'picture')",
         "\"expected value of type match3::AvatarBitmapWrapper but got string\""},
        {"failure(model.UploadAvatar)",
         "\"expected value of type match3::AvatarBitmapWrapper but got no value\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.expression), c.answer) << c.expression;
    // Only lines of the sender "avatar" count. The whole list is compared, so a second warning
    // from another case would fail the test as well.
    std::vector<std::string> warnings;
    for (const auto& line : log.at("warning"))
        if (line.sender == "avatar")
            warnings.push_back(line.text);
    EXPECT_EQ(warnings, std::vector<std::string>{"No provider for scheme twitter"});
    // Nothing was made for the refused ids.
    EXPECT_EQ(model_->avatars().storage(AvatarSize::Normal).count(), 0);

    // Without an account an upload is refused before anything is sent.
    run("run('fetch', model.FetchAvatarImage, 'gemvale:p3')");
    // Fetching a built-in picture works without an account. That gives the upload below a valid
    // picture, so its refusal can only come from the missing account.
    ASSERT_TRUE(runUntil([&] { return !result("fetch").empty(); }));
    EXPECT_EQ(eval("failure(model.UploadAvatar, pictures.fetch)"),
              "\"core.game.model.UploadAvatar: there is no current account\"");
    EXPECT_TRUE(server_->uploads().empty());
}

TEST_F(LuaAvatarsTest, TheAvatarViewsAndTheSelectorAndTheirErrors) {
    if (IsSkipped())
        return;
    AvatarStorage& normals = model_->avatars().storage(AvatarSize::Normal);
    AvatarStorage& smalls = model_->avatars().storage(AvatarSize::Small);
    // The objects stay in Lua globals because the cases below call methods on them. `s` gets one
    // slot, 'a', which becomes the selected one, while `e` is left without slots to show the
    // answers of an empty selector.
    run("w = model.CreateAvatarWidget(nil, 'gemvale:p1') "
        "d = model.CreateAvatar('gemvale:p2', 'small') "
        "empty = model.CreateAvatar(nil) "
        "s = model.CreateAvatarSelector(nil, 2, 100) "
        "e = model.CreateAvatarSelector(nil, 1, 50) "
        "s:add('a', 'gemvale:p3', false) "
        "slot = s:getSelected()");
    // Without a size name the widget's disc is of the normal size.
    EXPECT_NE(normals.query("gemvale:p1", false), nullptr);
    EXPECT_NE(smalls.query("gemvale:p2", false), nullptr);
    // Only `d` asked for the small size, so neither the avatar made from nil nor the selectors
    // added an entry here.
    EXPECT_EQ(smalls.count(), 1);
    // Taken after the objects above were made, so the same count after the cases proves that the
    // refused ids left no entry behind.
    const int normalCount = normals.count();
    const struct {
        const char* expression;
        const char* answer;
    } cases[] = {
        {"failure(model.CreateAvatarWidget, nil, 'gemvale:p1', 'large')",
         "\"invalid avatar size large\""},
        {"failure(model.CreateAvatar, 'nocolon')", "\"invalid_ava_id: Invalid avatar id nocolon\""},
        // The refused call gives back nothing besides the error.
        {"select('#', pcall(model.CreateAvatar, 'nocolon'))", "2"},
        {"failure(d.setID, d, 'bad')", "\"invalid_ava_id: Invalid avatar id bad\""},
        {"slot:getID()", "\"a\""},
        {"slot:getBitmap() == nil", "true"},
        {"s:isReady()", "true"},
        {"e:getSelected() == nil", "true"},
        {"e:isReady()", "false"},
        {"failure(s.add, s, 'b', 'nocolon', false)",
         "\"invalid_ava_id: Invalid avatar id nocolon\""},
    };
    // The cases share `s`, `e`, `d` and `slot`, so their order matters if one is added that
    // changes an object.
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.expression), c.answer) << c.expression;
    EXPECT_EQ(normals.count(), normalCount);
    // With '.' in place of ':' the object is not passed, so the method finds nothing, a number or
    // a text where self belongs. The error has to name the expected type and hint at the
    // punctuation.
    for (const auto& [call, type] :
         {std::pair{"slot.getID()", "AvatarSelectorSlot"}, std::pair{"s.start()", "AvatarSelector"},
          std::pair{"d.setRadius(5)", "AvatarObject"},
          std::pair{"w.setID('gemvale:p5')", "AvatarWidget"}})
        EXPECT_THAT(eval(std::string("failure(function() return ") + call + " end)"),
                    ::testing::HasSubstr(std::string("expected self to be ") + type +
                                         " (method call with '.' instead of ':'?)"))
            << call;
    // `start` puts the slot 'z' in the place of the selected one, so `getSelected` no longer gives
    // 'a'.
    run("s:start('z', 'gemvale:p6') w:setID('gemvale:p7') d:setRadius(20)");
    EXPECT_EQ(eval("s:getSelected():getID()"), "\"z\"");
    EXPECT_NE(normals.query("gemvale:p7", false), nullptr);
    // An icon that is no display object is refused.
    EXPECT_THAT(eval("failure(s.add, s, 'b', 'gemvale:p4', false, "
                     "{getDisplayObject = function() return 'x' end})"),
                ::testing::HasSubstr("expected value of type kestrel::DisplayObject"));
    EXPECT_EQ(eval("#tostring(s:getSelected():getID())"), "1");
}

}  // namespace
}  // namespace match3
