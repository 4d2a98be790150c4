/*
 * Fills one account profile for each of four portals, converts it with the matching
 * UserProfile::From function, and checks the avatar and nickname ids that come out. The ids have
 * the form network:user:value, where the value is the picture address for the avatar and the name
 * for the nickname. A second test covers input that gives no profile.
 */
#include <gtest/gtest.h>

#include "match3/model/UserProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"

namespace match3 {
namespace {

TEST(PortalUserProfileTest, TheIdsJoinTheNetworkTheUserAndThePictureOrTheName) {
    MYOwnProfile my;
    my.user_id = "15";
    my.photo = "https://m/1";
    my.name = "Ann";
    YandexProfile ya;
    // The two Yandex ids differ on purpose: the expected yandex:uq:Bo shows that unique_id goes
    // into the ids and user_id does not.
    ya.user_id = "us";
    ya.unique_id = "uq";
    ya.photo_large = "https://y/l";
    ya.name = "Bo";
    Y8Profile y8("app", "t", "u-9", "Cy", "https://8/1");
    GamePushProfile gp;
    gp.userID = "u-3";
    gp.avatar = "https://g/1";
    gp.name = "Di";
    const std::pair<std::shared_ptr<UserProfile>, std::pair<const char*, const char*>> cases[] = {
        {UserProfile::FromMY(&my), {"my:15:https://m/1", "my:15:Ann"}},
        {UserProfile::FromYandex(&ya), {"yandex:uq:https://y/l", "yandex:uq:Bo"}},
        {UserProfile::FromY8(&y8), {"y8:u-9:https://8/1", "y8:u-9:Cy"}},
        {UserProfile::FromGamePush(&gp), {"gamepush:u-3:https://g/1", "gamepush:u-3:Di"}},
    };
    for (const auto& [profile, ids] : cases) {
        // Stops the test on a null profile, which the next lines would dereference.
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->getAvatar(), ids.first);
        EXPECT_EQ(profile->getNickname(), ids.second);
    }
}

TEST(PortalUserProfileTest, NoProfileAndABlankNameGiveNone) {
    EXPECT_FALSE(UserProfile::FromMY(nullptr));
    EXPECT_FALSE(UserProfile::FromYandex(nullptr));
    EXPECT_FALSE(UserProfile::FromY8(nullptr));
    EXPECT_FALSE(UserProfile::FromGamePush(nullptr));
    YandexProfile ya;
    ya.unique_id = "uq";
    // A name of only a space and a tab counts as blank, so the profile is refused although
    // unique_id is set.
    ya.name = " \t";
    EXPECT_FALSE(UserProfile::FromYandex(&ya));
    Y8Profile y8("app", "t", "u", "", "");
    EXPECT_FALSE(UserProfile::FromY8(&y8));
    GamePushProfile gp;
    EXPECT_FALSE(UserProfile::FromGamePush(&gp));
    // MY keeps a profile without a name.
    MYOwnProfile my;
    my.user_id = "15";
    EXPECT_EQ(UserProfile::FromMY(&my)->getNickname(), "my:15:");
}

}  // namespace
}  // namespace match3
