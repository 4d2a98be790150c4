// The program of the fake portal pages of the networks (web build): the page names its network
// ("vk", "ok", "my", "y8", "yandex", "gamepush", or "external": a page of any other site,
// reached through the Facebook page interface) and the query the fake game server's port.
// The network's page connection runs end to end over the page bridge: its profile reaches the
// network's manager (on MY, Yandex Games and GamePush, which have none, the connection), the
// player's friends on the page resolve to accounts through the fake game server's auth
// service, the invitation of friends opens the page's box (VK, OK, MY and the external page's
// Facebook), and a purchase polls the fake purchase service until it finds the order (the
// service finds nothing on the first try). Y8 and the external page have no purchases; Yandex Games
// and GamePush have neither friends nor purchases, and their profile's signature logs in to the
// player's account on the auth service instead. Prints a line per failed check and one verdict
// line, "portal-network: PASS ..." or "portal-network: FAIL ...".

#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/JsonText.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ResultObject.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookFriendsProvider.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKFriendsProvider.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/user/FakeUserModel.h"
#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserProviderMY.h"
#include "match3/service/user/UserProviderOK.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/user/UserProviderY8.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKFriendsProvider.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKSocialService.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "match3/service/yandex/YandexConnection.h"
#include "platform/PageBridge.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"

namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using namespace match3;

constexpr const char* kApp = "5123456";
// The page's profile must carry this same id. The Yandex check spells it out once more as
// "ya-777001", so the two have to change together.
constexpr const char* kUser = "777001";
// Frames of 16 ms the run may take: the purchase's one pause of a second, and slack.
constexpr int MAX_FRAMES = 400;

// clang-format off
EM_JS(int, gemvalePagePort, (), {
    return Number(new URLSearchParams(location.search).get("port")) | 0;
});
// clang-format on

// The model whose current account is linked to the page's player on the network.
class PortalModel : public testing::FakeUserModel {
public:
    // Lends out the pointer while `current` keeps the ownership; it is null until main creates the
    // account.
    UserState* currentUser() override { return current.get(); }
    std::shared_ptr<UserState> current;
};

// One step of the run: starts its call, then checks the settled outcome.
struct Step {
    std::string name;
    // Called when the step's turn comes, not when the list is built, so it can use what earlier
    // steps left behind, as the logins do with the profile.
    std::function<PromisePtr()> start;
    std::function<std::string(const Value&)> check;  // "" when the outcome is right
};

// Everything the frames need, in one heap object that main creates and nothing deletes, because
// the frames go on after main has returned. The host is the first member and is therefore built
// before the services and the model.
struct Run {
    kestrel::platform::HeadlessHost host;
    std::string network;
    std::string base;
    PortalModel model;
    InappService purchases{InappService::Settings{}};
    VKSocialService social{VKSocialService::Settings{}};
    std::shared_ptr<VKConnectionJS> vk;
    std::shared_ptr<OKConnectionJS> ok;
    std::vector<Step> steps;
    // Index of the step in progress, whose promise is `current`; startStep sets the promise from
    // the index, so the index must be moved first.
    size_t next = 0;
    PromisePtr current;
    int frames = 0;
    // Taken from the browser's clock, not from the host's time, which advances 16 ms a frame.
    double startedMs = 0;
    std::vector<std::string> failures;
};

// Null until main creates it. The functions below use it without a check, so none of them may run
// earlier.
Run* run = nullptr;

std::string compact(const Value& v) {
    return kestrel::JsonText::compact(v);
}

void finish() {
    for (const std::string& f : run->failures)
        std::printf("portal-network: check failed: %s\n", f.c_str());
    std::printf("portal-network: %s network=%s\n", run->failures.empty() ? "PASS" : "FAIL",
                run->network.c_str());
    // The program does not exit after its verdict, so the output has to be pushed out here.
    std::fflush(stdout);
    // This prevents further frames but does not end the one in progress, which is why frame()
    // returns right after calling finish().
    emscripten_cancel_main_loop();
}

// Returns "" when the purchase is the expected order of "gems_1" and took at least a second. An
// order found after 300 ms fails even if its ids are right, because it cannot have gone through
// the pause between two polls. The order id differs by network: "purchase-order-1" on VK,
// "purchase-list" on OK and MY.
std::string purchaseCheck(const Value& v, const std::string& id, double startedMs) {
    const auto purchase = v.objectAs<InappPurchase>();
    if (!purchase)
        return "no purchase: " + compact(v);
    if (purchase->id != id || purchase->productId != "gems_1")
        return "the purchase " + purchase->id + " of " + purchase->productId;
    // The service found nothing on the first try: the second came after the pause.
    if (emscripten_get_now() - startedMs < 1000)
        return "the purchase did not poll again";
    return "";
}

// The invitation box's answer: the friends invited.
std::string invitedCheck(const Value& v) {
    // Compares the list as JSON text, so the order of the ids and their being strings both count.
    return compact(v) == "[\"11\",\"12\"]" ? "" : "invited " + compact(v);
}

// Like the other set-ups that link a provider, gives the account the same user and app ids that
// the page's profile is checked against, then builds the steps in the order they run. The
// connection also gets the social service, which the OK connection does without.
void setUpVK() {
    VKAppInfo::Initialize(Record{{"app-id", kApp}});
    run->vk = std::make_shared<VKConnectionJS>(*JSApi::Instance(), run->purchases, run->social);
    VKManager::InitializeInstance(run->vk);
    run->model.current->info.withProvider(std::make_shared<UserProviderVK>(kUser, kApp));
    // The list of app ids has a fixed order, and each set-up fills only its own place: Facebook
    // first, then VK, OK, MY and Y8. An id in the wrong place would configure another network.
    run->model.auth.configure(
        AuthService::Settings::Fixed(run->base + "/api/auth", {"", kApp, "", "", ""}));
    run->steps = {
        {"profile", [] { return VKManager::Instance()->queryProfile(); },
         [](const Value& v) -> std::string {
             // The comparison is of pointers: the promise must resolve with the very object the
             // manager keeps, not an equal copy. The null test comes first so that the fields are
             // read from a real profile.
             const auto kept = VKManager::Instance()->getCurrentProfile();
             if (!kept || v.objectAs<VKOwnProfile>() != kept || kept->user_id != kUser ||
                 kept->name != "Ilya" || !VKManager::Instance()->hasPermission("friends"))
                 return "the manager's profile: " + compact(v);
             return VKManager::Instance()->isConnected(run->model) ? "" : "not connected";
         }},
        {"friends",
         [] { return VKFriendsProvider(run->model, run->model.auth).query_friend_uids(); },
         [](const Value& v) -> std::string {
             // The friend's id on the page maps to the id of a game account. The provider that
             // asked is a temporary, gone once the step has started, so its query has to carry on
             // without it.
             return compact(v) == "{\"11\":\"portal-friend\"}" ? "" : "friends " + compact(v);
         }},
        {"invite", [] { return run->vk->invite_friends({}); },
         [](const Value& v) -> std::string {
             // VK's answer is a plain true without the friends' ids, so the page's own counter
             // shows that the box opened, and that it opened exactly once.
             const int shown = EM_ASM_INT({ return window.invitationsShown; });
             return v.isBool() && v.asBool() && shown == 1
                        ? ""
                        : "invited " + compact(v) + ", " + std::to_string(shown) + " boxes shown";
         }},
        {"purchase", [] { return run->vk->purchase(std::make_shared<InappProduct>("gems_1")); },
         [](const Value& v) { return purchaseCheck(v, "purchase-order-1", run->startedMs); }},
    };
}

void setUpOK() {
    OKAppInfo::Initialize(Record{{"app-id", kApp}});
    run->ok = std::make_shared<OKConnectionJS>(*JSApi::Instance(), run->purchases);
    OKManager::InitializeInstance(run->ok);
    run->model.current->info.withProvider(std::make_shared<UserProviderOK>(kUser, kApp));
    run->model.auth.configure(
        AuthService::Settings::Fixed(run->base + "/api/auth", {"", "", kApp, "", ""}));
    run->steps = {
        {"profile", [] { return OKManager::Instance()->queryProfile(); },
         [](const Value& v) -> std::string {
             const auto kept = OKManager::Instance()->getCurrentProfile();
             if (!kept || v.objectAs<OKOwnProfile>() != kept || kept->user_id != kUser ||
                 kept->name != "Olga")
                 return "the manager's profile: " + compact(v);
             return OKManager::Instance()->isConnected(run->model) ? "" : "not connected";
         }},
        {"friends",
         [] { return OKFriendsProvider(run->model, run->model.auth).query_friend_uids(); },
         [](const Value& v) -> std::string {
             return compact(v) == "{\"11\":\"portal-friend\"}" ? "" : "friends " + compact(v);
         }},
        {"invite", [] { return run->ok->invite_friends({}); }, invitedCheck},
        {"purchase",
         [] {
             auto product = std::make_shared<InappProduct>("gems_1");
             // OK and MY get an offer id with the product; the VK purchase passes the product's id
             // alone.
             product->offer_id = "offer_gems_1";
             return run->ok->purchase(product);
         },
         [](const Value& v) { return purchaseCheck(v, "purchase-list", run->startedMs); }},
    };
}

// The whole object is compared, so an extra friend fails the step just as a missing one does.
std::string friendsCheck(const Value& v) {
    return compact(v) == "{\"11\":\"portal-friend\"}" ? "" : "friends " + compact(v);
}

void setUpMY() {
    MYAppInfo::SetInstance(std::make_unique<MYAppInfo>(kApp));
    MYConnection::SetInstance(std::make_unique<MYConnection>(JSApi::Instance()));
    // MYConnection is built without a purchase service, unlike the VK and OK connections. The
    // process-wide one is therefore given the address that main has set on run->purchases.
    InappService::Instance().configure(run->purchases.settings());
    run->model.current->info.withProvider(std::make_shared<UserProviderMY>(kUser, kApp));
    run->model.auth.configure(
        AuthService::Settings::Fixed(run->base + "/api/auth", {"", "", "", kApp, ""}));
    run->steps = {
        {"profile", [] { return MYConnection::Instance()->query_profile(); },
         [](const Value& v) -> std::string {
             // The material expected is the app id followed by the page's two texts, here
             // "5123456$pagesig$pageparams".
             const auto profile = v.objectAs<MYOwnProfile>();
             if (!profile || profile->user_id != kUser || profile->name != "Misha" ||
                 MYConnection::Instance()->authMaterial() !=
                     std::string(kApp) + "$pagesig$pageparams")
                 return "the connection's profile: " + compact(v);
             // With no manager to ask, the profile itself is matched against the account linked
             // above.
             return profile->matchesUserInfo(run->model.current->info) ? "" : "not connected";
         }},
        {"friends", [] { return MYFriendsProvider(run->model.auth).query_friend_uids(); },
         friendsCheck},
        {"invite", [] { return MYConnection::Instance()->invite_friends(); }, invitedCheck},
        {"purchase",
         [] {
             auto product = std::make_shared<InappProduct>("gems_1");
             product->offer_id = "offer_gems_1";
             return MYConnection::Instance()->purchase(product);
         },
         [](const Value& v) { return purchaseCheck(v, "purchase-list", run->startedMs); }},
    };
}

void setUpY8() {
    // The manager gets a plain pointer to the process-wide connection, where VK, OK and Facebook
    // hand theirs a shared one.
    Y8Manager::InitializeInstance(&Y8Connection::Instance());
    run->model.current->info.withProvider(std::make_shared<UserProviderY8>(kUser, kApp));
    run->model.auth.configure(
        AuthService::Settings::Fixed(run->base + "/api/auth", {"", "", "", "", kApp}));
    run->steps = {
        {"profile", [] { return Y8Manager::Instance()->queryProfile(); },
         [](const Value& v) -> std::string {
             const auto& kept = Y8Manager::Instance()->getCurrentProfile();
             if (!kept || v.objectAs<Y8Profile>() != kept || kept->user_id != kUser ||
                 kept->name != "Yuki" || kept->photo_url != "https://y8.example.test/p.jpg")
                 return "the manager's profile: " + compact(v);
             return Y8Manager::Instance()->isConnected(run->model.current.get()) ? ""
                                                                                 : "not connected";
         }},
        {"friends",
         [] {
             // The provider gets a function, not the account, so the current account can be read
             // at the time it is needed.
             return Y8FriendsProvider([] { return run->model.current; }, run->model.auth)
                 .query_friend_uids();
         },
         friendsCheck},
    };
}

void setUpExternal() {
    FacebookAppInfo::Initialize(Record{{"app-id", kApp}});
    FacebookManager::InitializeInstance(std::make_shared<FacebookJSInterface>(*JSApi::Instance()));
    run->model.current->info.withProvider(std::make_shared<UserProviderFacebook>(kUser, kApp));
    run->model.auth.configure(
        AuthService::Settings::Fixed(run->base + "/api/auth", {kApp, "", "", "", ""}));
    run->steps = {
        {"profile", [] { return FacebookManager::Instance()->queryProfile(); },
         [](const Value& v) -> std::string {
             const auto& kept = FacebookManager::Instance()->getCurrentProfile();
             if (!kept || v.objectAs<FacebookOwnProfile>() != kept || kept->uid != kUser ||
                 kept->name != "Fiona")
                 return "the manager's profile: " + compact(v);
             return FacebookManager::Instance()->isConnected(run->model.current.get())
                        ? ""
                        : "not connected";
         }},
        {"friends",
         [] {
             return FacebookFriendsProvider([] { return run->model.current.get(); },
                                            run->model.auth)
                 .query_friend_uids();
         },
         friendsCheck},
        {"invite", [] { return FacebookManager::Instance()->inviteFriends({"11"}); },
         [](const Value& v) -> std::string {
             // The call named friend 11 itself, so the answer has to be exactly that one id, where
             // OK and MY leave the choice to the page's box.
             return compact(v) == "[\"11\"]" ? "" : "invited " + compact(v);
         }},
    };
}

// The auth service's login answer names the page player's account.
std::string loginCheck(const Value& v) {
    // Passes only with both the expected account and a token. The null test covers an answer of
    // another type, which is shown as JSON in the message.
    const auto login = v.objectAs<ResultObject<LoginResult>>();
    if (!login)
        return "no login: " + compact(v);
    return login->uid == "portal-player" && login->token ? "" : "logged in to " + login->uid;
}

void setUpYandex() {
    YandexAppInfo::SetInstance(std::make_unique<YandexAppInfo>(kApp));
    // No app ids are set and no provider is linked here: the login below passes its app id with
    // the call, and the account is named by the answer.
    run->model.auth.configure(AuthService::Settings::Fixed(run->base + "/api/auth", {}));
    run->steps = {
        {"profile", [] { return YandexConnection::Instance().queryProfile(); },
         [](const Value& v) -> std::string {
             const auto& kept = YandexConnection::Instance().getCurrentProfile();
             if (!kept || v.objectAs<YandexProfile>() != kept || kept->unique_id != "ya-777001" ||
                 kept->name != "Yana" || kept->app_id != kApp ||
                 kept->getAuthSignature() != "pagesignature")
                 return "the connection's profile: " + compact(v);
             return "";
         }},
        {"login",
         [] {
             // Reads the profile the step before has left in the connection. A failed step does
             // not end the run, so there may be none; the login then goes out with an empty
             // signature and its own check reports the outcome.
             const auto& profile = YandexConnection::Instance().getCurrentProfile();
             return run->model.auth.loginWithYandexSignature(
                 kApp, profile ? profile->getAuthSignature() : "", std::nullopt);
         },
         loginCheck},
    };
}

void setUpGamePush() {
    // This network uses a project id in place of kApp. The same "77" returns in the profile's
    // check and in the login, and the three must agree.
    GamePushAppInfo::SetInstance(std::make_unique<GamePushAppInfo>("77"));
    run->model.auth.configure(AuthService::Settings::Fixed(run->base + "/api/auth", {}));
    run->steps = {
        {"profile", [] { return GamePushConnection::Instance().queryProfile(); },
         [](const Value& v) -> std::string {
             const auto& kept = GamePushConnection::Instance().getCurrentProfile();
             if (!kept || v.objectAs<GamePushProfile>() != kept || kept->userID != kUser ||
                 kept->projectID != "77" || kept->name != "Gena" ||
                 kept->getAuthSignature() != "pikabu:tag-1:pageauth")
                 return "the connection's profile: " + compact(v);
             return "";
         }},
        {"login",
         [] {
             // Unlike the Yandex login, this one sends the player's id beside the signature, and
             // both fall back to empty text when no profile was kept.
             const auto& profile = GamePushConnection::Instance().getCurrentProfile();
             return run->model.auth.loginWithGamePushSignature(
                 "77", profile ? profile->userID : "", profile ? profile->getAuthSignature() : "",
                 std::nullopt);
         },
         loginCheck},
    };
}

void startStep() {
    // The clock is read before the call, so the whole of the call counts towards the second that
    // purchaseCheck demands. Since each step overwrites the value, a check must run before the
    // next step starts.
    run->startedMs = emscripten_get_now();
    run->current = run->steps[run->next].start();
    run->current->suppress();
}

// Moves the host's time, runs the promise queue, then judges the step in progress. Timers must go
// first, so that what they settle can be processed in the same frame.
void frame() {
    run->host.tick(16);
    Promise::ProcessAll();
    // The budget covers the whole run, not each step: 400 frames of 16 ms are 6.4 s of the host's
    // time. The message names whichever step was open when it ran out, though earlier ones may
    // have used up the frames.
    if (++run->frames > MAX_FRAMES) {
        run->failures.push_back(run->steps[run->next].name + ": no answer within " +
                                std::to_string(MAX_FRAMES) + " frames");
        finish();
        return;
    }
    if (run->current->status() == Promise::StatusPending)
        return;
    const Step& step = run->steps[run->next];
    const Value result = run->current->result();
    // Only a fulfilled result reaches the step's check. After a rejection or a wrong result the
    // run still goes on to the next step, so the verdict lists each failure.
    if (run->current->status() != Promise::StatusFulfilled)
        run->failures.push_back(step.name + ": rejected: " + compact(result));
    else if (const std::string wrong = step.check(result); !wrong.empty())
        run->failures.push_back(step.name + ": " + wrong);
    // The index moves on before startStep reads it, and the test for the end keeps it inside the
    // list. The new step is started in this frame and first looked at in the next one.
    if (++run->next == run->steps.size()) {
        finish();
        return;
    }
    startStep();
}

}  // namespace

int main() {
    kestrel::platform::PageBridge* page = kestrel::platform::PageBridge::Instance();
    // Installed first, because the query for the network and the set-ups below all go through
    // JSApi::Instance().
    JSApi::SetInstance(std::make_unique<JSApi>(*page));
    run = new Run();
    const Value network = JSApi::Instance()->invoke("portal_network");
    run->network = network.isString() ? network.asString() : "?";
    // A page without a port in its query gives 0: a missing parameter becomes Number(null), which
    // is 0, and the "| 0" turns text that is no number into 0 as well.
    run->base = "http://127.0.0.1:" + std::to_string(gemvalePagePort());
    // Must come before the set-ups, since the one for MY copies these settings.
    run->purchases.configure(InappService::Settings{run->base + "/api/iap"});
    // The set-ups link their providers to this account, so it has to exist by then; it refers to
    // the model, which lives in the run.
    run->model.current = std::make_shared<UserState>(run->model, "portal-player");
    if (run->network == "vk") {
        setUpVK();
    } else if (run->network == "ok") {
        setUpOK();
    } else if (run->network == "my") {
        setUpMY();
    } else if (run->network == "y8") {
        setUpY8();
    } else if (run->network == "yandex") {
        setUpYandex();
    } else if (run->network == "gamepush") {
        setUpGamePush();
    } else if (run->network == "external") {
        setUpExternal();
    } else {
        // Without a known network the list of steps is empty, so the run ends here with a failed
        // verdict before startStep could read a first step.
        run->failures.push_back("the page names no network this program drives: " + run->network);
        finish();
        return 0;
    }
    // The first step starts before the loop, since frame() looks at the current promise without a
    // null check.
    startStep();
    // A rate of 0 ties the frames to the browser's animation frames, and the last 0 lets the call
    // return, so main ends while the loop goes on.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
