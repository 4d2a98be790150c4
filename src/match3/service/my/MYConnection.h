#pragma once
// The MY portal through the page: the player's own profile with the auth material the game
// server checks (a credential: never logged), friends who play, invitations, wall posts,
// push settings, and purchases, for which the connection is the run's purchase provider.
// The page's purchase notices reach the scripts' OnMYUpdatePurchases while a game model is
// bound and has a current account.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/service/friends/IFriendsProvider.h"
#include "match3/service/inapp/ConsumptionLedger.h"
#include "match3/service/inapp/Inapp.h"
#include "match3/service/social/SocialProfile.h"

namespace match3 {

class AuthService;
class IGameModel;
class JSApi;
class UserState;

class MYAppInfo {
public:
    explicit MYAppInfo(std::string app_id) : app_id(std::move(app_id)) {}
    static const MYAppInfo* Instance();
    // From the page parameter my_app: its "app-id" text; anything else raises naming it.
    static void Initialize(const kestrel::Value& settings);
    static void SetInstance(std::unique_ptr<MYAppInfo> info);

    std::string app_id;
};

class MYOwnProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::MYOwnProfile";
    // The linked MY provider of the configured application exists and names this user.
    bool matchesUserInfo(const UserInfo& info) const override;
    std::string className() const override { return ClassName; }

    std::string user_id;
    // The app id, the page's auth_sig and its auth_params, joined by "$".
    std::string auth_token;
    std::string name;
    std::string photo;
};

class MYConnection : public Inapp {
public:
    using CurrentUser = std::function<std::shared_ptr<UserState>()>;
    // The waits of the purchase lookup, in seconds.
    static const std::vector<double>& LookupWaits();

    // Exposes "my_update_purchases" on the page bridge, when there is one.
    explicit MYConnection(JSApi* api);
    ~MYConnection() override;

    // Null except on the MY portal; the host session installs it.
    static MYConnection* Instance();
    static void SetInstance(std::unique_ptr<MYConnection> connection);

    // The model whose scripts get the purchase notices and the way to its current account;
    // (null, none) unbinds.
    void bind_game_model(IGameModel* model, CurrentUser currentUser);

    // "my_query_profile": a new MYOwnProfile; its material becomes the connection's.
    kestrel::PromisePtr query_profile();
    // "my_query_friends", the answer unchanged.
    kestrel::PromisePtr queryFriends();
    // "my_invite_friends": a text answer split at ","; any other answer gives null.
    kestrel::PromisePtr invite_friends();
    // The MY push settings with the auth material and both flags.
    kestrel::PromisePtr install_notifications(bool others, bool game_completed);
    // "my_make_post"; only logged.
    void sharePost(const std::string& post_id);
    const std::optional<std::string>& authMaterial() const { return state_->auth; }

    bool isAvailable() override { return true; }
    kestrel::PromisePtr queryProducts(const std::vector<std::string>& ids) override;
    kestrel::PromisePtr fetchPurchases() override;
    kestrel::PromisePtr consumePurchase(const InappPurchase::Ptr& purchase) override;
    // "my_purchase" with the offer id, then the purchase looked up on the server.
    kestrel::PromisePtr purchase(const InappProduct::Ptr& product) override;
    void installCallback(std::shared_ptr<InappCallback>) override {}
    std::string getRequiredNetwork() override { return "my"; }
    std::string getPriceModel() override { return "my"; }

    // The currency text of MY prices.
    static constexpr const char* Currency = "ОК";

private:
    struct State {
        IGameModel* model = nullptr;
        CurrentUser currentUser;
        std::optional<std::string> auth;
        // The purchases whose consumption this run started: never the answer of a purchase.
        ConsumptionLedger ledger;
    };
    void onUpdatePurchases();
    static void Lookup(const std::shared_ptr<State>& state, std::string productId, size_t step,
                       const std::shared_ptr<kestrel::IPromiseResolver>& resolver);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class MYFriendsProvider : public IFriendsProvider {
public:
    explicit MYFriendsProvider(AuthService& auth) : auth_(auth) {}
    // "no my" without the connection; else the friends' game uids.
    kestrel::PromisePtr query_friend_uids() override;

private:
    AuthService& auth_;
};

}  // namespace match3
