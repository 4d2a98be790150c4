// The login popup, the decoding of its answers, Google sign-in through the same decoder, and
// each network profile's match with an account.

#include <gtest/gtest.h>

#include "../facebook/FacebookTestSupport.h"
#include "data/JsonText.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/google/GoogleManager.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/user/UserProviderGoogle.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/weblogin/WebLoginPopup.h"
#include "match3/service/weblogin/WebLoginResponse.h"
#include "match3/service/y8/Y8Connection.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using facebook_testing::kAppId;
using facebook_testing::kFbToken;
using facebook_testing::kGoogleToken;
using facebook_testing::kOtherAppId;
using kestrel::Value;

// Builds a page answer in the popup's field names. The provider can be swapped while the five data
// fields stay the same, so a difference in the decoded result can come from the provider alone.
std::string GoogleAnswer(const char* provider = "google") {
    return std::string("{\"provider\":\"") + provider +
           "\",\"appID\":\"g-app\",\"userID\":\"g-7\",\"authToken\":\"" + kGoogleToken +
           "\",\"name\":\"Bo\",\"photoUrl\":\"https://pic.example/7\"}";
}

class WebLoginTest : public facebook_testing::FacebookTest {
protected:
    // The popup test installs a Y8 manager in the shared instance. Clearing the connection here
    // keeps y8 out of the methods that a later test's popup would offer.
    ~WebLoginTest() override { Y8Manager::InitializeInstance(nullptr); }
    // Stores bare pointers in the shared HostSession, so pass objects that outlive their use, such
    // as the HostTarget and HostEmbed constants. The embedder may be null, as for DesktopApp.
    void host(const HostTarget* target, const HostEmbed* embed) {
        HostSession::Instance().target = target;
        HostSession::Instance().embedder = embed;
    }
};

TEST_F(WebLoginTest, TheMethodsComeInTheOrderY8GoogleFacebook) {
    // The three flags stand for y8, google and facebook in that order: (true, false, true) gives
    // y8 and facebook. What is off is simply dropped, down to an empty list.
    EXPECT_EQ(WebLoginPopup::Methods(true, true, true),
              (std::vector<std::string>{"y8", "google", "facebook"}));
    EXPECT_EQ(WebLoginPopup::Methods(false, true, false), std::vector<std::string>{"google"});
    EXPECT_EQ(WebLoginPopup::Methods(true, false, true),
              (std::vector<std::string>{"y8", "facebook"}));
    EXPECT_TRUE(WebLoginPopup::Methods(false, false, false).empty());
}

TEST_F(WebLoginTest, ThePopupOffersWhatThisHostHasAndIsCalledEvenWithNothing) {
    // Google has no flag here because, with the target fixed to Web, the embedder decides it: the
    // Poki and VK rows lack it, the others have it. The request is the whole argument list as
    // compact JSON.
    struct Case {
        const HostEmbed* embed;
        bool y8;
        bool facebook;
        const char* request;
    };
    for (const Case& c : {
             Case{&HostEmbed::Y8, true, true, "[{\"methods\":[\"y8\",\"google\",\"facebook\"]}]"},
             Case{&HostEmbed::Y8, true, false, "[{\"methods\":[\"y8\",\"google\"]}]"},
             // A Y8 manager without its connection offers nothing.
             Case{&HostEmbed::Y8, false, false, "[{\"methods\":[\"google\"]}]"},
             Case{&HostEmbed::CrazyGames, false, true, "[{\"methods\":[\"google\",\"facebook\"]}]"},
             Case{&HostEmbed::External, false, false, "[{\"methods\":[\"google\"]}]"},
             Case{&HostEmbed::Poki, false, true, "[{\"methods\":[\"facebook\"]}]"},
             Case{&HostEmbed::VK, false, false, "[{\"methods\":[]}]"},
         }) {
        host(&HostTarget::Web, c.embed);
        // A null connection switches Y8 off and a null interface switches Facebook off, so each
        // row sets both and nothing carries over from the row before.
        Y8Manager::InitializeInstance(c.y8 ? &Y8Connection::Instance() : nullptr);
        if (c.facebook)
            FacebookManager::InitializeInstance(std::make_shared<FacebookJSInterface>(api));
        else
            FacebookManager::InitializeInstance(nullptr);
        // A null answer is a closed popup, which lets the call settle as a success with the status
        // Canceled, even in the VK row where no method was offered.
        answerAsync("showLoginPopup", "null");
        auto o = run(WebLoginPopup::Show(api));
        EXPECT_EQ(page.argsOf("showLoginPopup").back(), c.request) << c.embed->id;
        auto response = o->value.objectAs<WebLoginResponse>();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, &WebLoginStatus::Canceled);
    }
    // Poki offered facebook in the loop. With the Facebook manager reset altogether, rather than
    // initialised with null, the popup must still open and send an empty list. Y8 is still off
    // from the last row.
    FacebookManager::ResetInstance();
    host(&HostTarget::Web, &HostEmbed::Poki);
    answerAsync("showLoginPopup", "null");
    run(WebLoginPopup::Show(api));
    EXPECT_EQ(page.argsOf("showLoginPopup").back(), "[{\"methods\":[]}]");
}

TEST_F(WebLoginTest, AnswersDecodeIntoAStatusAndAProfile) {
    struct Case {
        const char* answer;
        const char* status;
        const char* error;  // null: none
    };
    // A null answer counts as canceled and not as an error. A provider that is missing or no text,
    // such as 7, reads as empty and gives "unknown provider ''".
    for (const Case& c : {
             Case{"null", "canceled", nullptr},
             Case{"{\"provider\":\"code\"}", "code", nullptr},
             Case{"{\"provider\":\"vk\"}", "error", "unknown provider 'vk'"},
             Case{"{}", "error", "unknown provider ''"},
             Case{"{\"provider\":7}", "error", "unknown provider ''"},
         }) {
        auto r = WebLoginResponse::Decode(kestrel::JsonParser::parse(c.answer));
        EXPECT_STREQ(r->status->id, c.status) << c.answer;
        EXPECT_FALSE(r->profile) << c.answer;
        EXPECT_EQ(r->error, c.error ? std::optional<std::string>(c.error) : std::nullopt)
            << c.answer;
    }
    // Google and Y8 read the same five fields into their own profiles.
    const auto fields = [](const SocialProfile* p) -> std::vector<std::string> {
        // The casts tell the profile classes apart at run time, and the leading tag puts the class
        // into the comparison. A null or other profile falls through to an empty list, so the
        // check fails without dereferencing it.
        if (const auto* g = dynamic_cast<const GoogleProfile*>(p))
            return {"google", g->app_id, g->user_id, g->auth_token, g->name, g->photo_url};
        if (const auto* y = dynamic_cast<const Y8Profile*>(p))
            return {"y8", y->app_id, y->user_id, y->auth_token, y->name, y->photo_url};
        return {};
    };
    for (const auto& [provider, status] :
         std::vector<std::pair<const char*, const WebLoginStatus*>>{
             {"google", &WebLoginStatus::GoogleProfile}, {"y8", &WebLoginStatus::Y8Profile}}) {
        auto r = WebLoginResponse::Decode(kestrel::JsonParser::parse(GoogleAnswer(provider)));
        EXPECT_EQ(r->status, status) << provider;
        EXPECT_STREQ(r->status->id,
                     provider == std::string("y8") ? "y8-profile" : "google-profile");
        EXPECT_EQ(fields(r->profile.get()),
                  (std::vector<std::string>{provider, "g-app", "g-7", kGoogleToken, "Bo",
                                            "https://pic.example/7"}));
        EXPECT_FALSE(r->error) << provider;
    }
    // The popup decoder is lenient: a Y8 answer with a numeric userID and nothing else still gives
    // a profile with empty fields. Y8Connection is stricter and fails an answer whose app_id is no
    // text.
    auto bareY8 =
        WebLoginResponse::Decode(kestrel::JsonParser::parse("{\"provider\":\"y8\",\"userID\":9}"));
    EXPECT_EQ(fields(bareY8->profile.get()), (std::vector<std::string>{"y8", "", "", "", "", ""}));

    auto fb = WebLoginResponse::Decode(kestrel::JsonParser::parse(
        std::string("{\"provider\":\"facebook\",\"userID\":\"42\",\"authToken\":\"") + kFbToken +
        "\",\"name\":\"Ann\",\"appID\":\"x\",\"permissions\":{\"email\":\"granted\"}}"));
    EXPECT_EQ(fb->status, &WebLoginStatus::FacebookProfile);
    auto f = std::dynamic_pointer_cast<FacebookOwnProfile>(fb->profile);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->uid, "42");
    EXPECT_EQ(f->access_token, kFbToken);
    EXPECT_EQ(f->name, "Ann");
    // The answer grants email, but the decoder does not copy permissions into the profile.
    EXPECT_TRUE(f->permissions.empty());

    // Fields of the wrong kind are empty; an answer of the wrong kind is refused.
    auto odd = WebLoginResponse::Decode(
        kestrel::JsonParser::parse("{\"provider\":\"google\",\"userID\":5,\"name\":[\"Bo\"]}"));
    auto o = std::dynamic_pointer_cast<GoogleProfile>(odd->profile);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->user_id, "");
    EXPECT_EQ(o->name, "");
    // Null decodes as canceled, but a number, a text or an array throws, even the text "google".
    // ADD_FAILURE is reached when nothing was thrown.
    for (const char* answer : {"7", "\"google\"", "[]"}) {
        try {
            WebLoginResponse::Decode(kestrel::JsonParser::parse(answer));
            ADD_FAILURE() << answer;
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "showLoginPopup: the answer is no object");
        }
    }
}

TEST_F(WebLoginTest, APopupThatFailsRejectsWithThePagesReason) {
    host(&HostTarget::Web, &HostEmbed::External);
    // The last argument makes the page reject. Its reason must come through as the bare value,
    // without a prefix.
    answerAsync("showLoginPopup", "\"closed by page\"", false);
    auto o = run(WebLoginPopup::Show(api));
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("closed by page"));
    // Here the page call succeeds and the decoding fails. That error must turn up in the popup's
    // settled result, not as an exception out of Show.
    answerAsync("showLoginPopup", "12");
    EXPECT_EQ(messageOf(run(WebLoginPopup::Show(api))->value),
              "showLoginPopup: the answer is no object");
    EXPECT_THROW(WebLoginPopup::Show(), kestrel::Error);
}

TEST_F(WebLoginTest, GoogleIsOfferedOnItsFourPortalsOfTheWebBuildOnly) {
    struct Case {
        const HostTarget* target;
        const HostEmbed* embed;
        bool available;
    };
    // The manager is not rebuilt between rows, so isAvailable has to look at the HostSession at
    // the time of the call. It must also cope with a null embedder, as in the DesktopApp row.
    for (const Case& c : {
             Case{&HostTarget::Web, &HostEmbed::CrazyGames, true},
             Case{&HostTarget::Web, &HostEmbed::External, true},
             Case{&HostTarget::Web, &HostEmbed::GameDistribution, true},
             Case{&HostTarget::Web, &HostEmbed::Y8, true},
             Case{&HostTarget::Web, &HostEmbed::Poki, false},
             Case{&HostTarget::Web, &HostEmbed::Facebook, false},
             Case{&HostTarget::Web, &HostEmbed::VK, false},
             Case{&HostTarget::AndroidApp, &HostEmbed::GooglePlay, false},
             Case{&HostTarget::DesktopApp, nullptr, false},
         }) {
        host(c.target, c.embed);
        EXPECT_EQ(GoogleManager::Instance().isAvailable(), c.available)
            << c.target->id << " " << ((c.embed ? c.embed->id : std::string("none")));
    }
}

TEST_F(WebLoginTest, AGooglePopupGivesAProfileOnlyForAGoogleAnswer) {
    struct Case {
        std::string answer;
        bool profile;
    };
    // An answer for another provider, a closed popup and an unknown provider all end as a success
    // without a Google profile, although the decoder gives the unknown one the status error.
    // Callers must therefore test the profile and not just success.
    for (const Case& c :
         {Case{GoogleAnswer(), true}, Case{GoogleAnswer("y8"), false},
          Case{GoogleAnswer("facebook"), false}, Case{"null", false},
          Case{"{\"provider\":\"code\"}", false}, Case{"{\"provider\":\"vk\"}", false}}) {
        answerAsync("google_login", c.answer);
        auto o = run(GoogleManager::Instance().loginViaProxyPopup(api));
        ASSERT_TRUE(o->success) << c.answer;
        EXPECT_EQ(o->value.objectAs<GoogleProfile>() != nullptr, c.profile) << c.answer;
        EXPECT_EQ(page.argsOf("google_login").back(), "[]");
    }
    answerAsync("google_login", "\"popup blocked\"", false);
    auto failed = run(GoogleManager::Instance().loginViaProxyPopup(api));
    EXPECT_EQ(failed->value, Value("popup blocked"));
    EXPECT_THROW(GoogleManager::Instance().loginViaProxyPopup(), kestrel::Error);
}

TEST_F(WebLoginTest, EachProfileMatchesOnlyItsOwnIdentity) {
    // A Facebook profile holds no application id, so the match takes it from these settings; a
    // Google profile brings its own.
    Settings();
    const FacebookOwnProfile fb("42", kFbToken, "Ann");
    // Mind the argument order: the profile takes application, token, user, while
    // UserProviderGoogle below takes user, then application.
    const GoogleProfile google("g-app", kGoogleToken, "g-7", "Bo", "");
    struct Case {
        std::shared_ptr<UserProvider> provider;  // null: no provider
        bool facebook;
        bool google;
    };
    // A match needs the network, the user and the application to agree. User 42 matches under
    // kAppId, but not under kOtherAppId and not as a VK account with the very same two values.
    for (const Case& c : {
             Case{nullptr, false, false},
             Case{std::make_shared<UserProviderFacebook>("42", kAppId), true, false},
             Case{std::make_shared<UserProviderFacebook>("42", kOtherAppId), false, false},
             Case{std::make_shared<UserProviderFacebook>("43", kAppId), false, false},
             Case{std::make_shared<UserProviderGoogle>("g-7", "g-app"), false, true},
             Case{std::make_shared<UserProviderGoogle>("g-7", "g-other"), false, false},
             Case{std::make_shared<UserProviderGoogle>("g-8", "g-app"), false, false},
             Case{std::make_shared<UserProviderVK>("42", kAppId), false, false},
         }) {
        UserInfo info;
        if (c.provider)
            info.withProvider(c.provider);
        const std::string row =
            c.provider ? kestrel::JsonText::compact(Value(c.provider->write())) : "none";
        EXPECT_EQ(fb.matchesUserInfo(info), c.facebook) << row;
        EXPECT_EQ(google.matchesUserInfo(info), c.google) << row;
    }
    // Without the Facebook settings no account matches a Facebook profile.
    UserInfo linked;
    linked.withProvider(std::make_shared<UserProviderFacebook>("42", kAppId));
    // The same account matched in the loop, so the refusal below comes from the missing settings
    // alone.
    FacebookAppInfo::Reset();
    EXPECT_FALSE(fb.matchesUserInfo(linked));
}

}  // namespace
}  // namespace match3
