/*
 * Checks the string rules of AvatarReferences by feeding fixed tables of inputs to its static
 * predicates and comparing the answers. Three kinds of text are covered: paths of user-content
 * pictures, the short names and numeric ids of other sources, and full link addresses. The tests
 * share no state and need no set-up, so they can run in any order. Near misses stand beside the
 * accepted forms, so a rule that is loosened or tightened by one character shows up as a named
 * case.
 */
#include "match3/model/user/avatar/AvatarReferences.h"

#include <gtest/gtest.h>

namespace match3 {
namespace {

// The accepted form is steps of letters, digits and underscores joined by single slashes, where a
// single dot suffix may follow the last step. So a/b/c_9 passes without a suffix, while
// avatars.old/u1.png fails because its first dot comes before the last step.
TEST(AvatarReferencesTest, UsercontentReferencesAreWordStepsWithOneOptionalSuffix) {
    const struct {
        const char* reference;
        bool accepted;
    } cases[] = {
        {"u1", true},
        {"avatars/u1.png", true},
        {"a/b/c_9", true},
        {"A_z/0.JPG", true},
        {"", false},
        {"/avatars/u1.png", false},     // leading slash
        {"avatars/u1.png/", false},     // trailing slash
        {"avatars//u1.png", false},     // doubled slash
        {"avatars.old/u1.png", false},  // a dot before the last step
        {"u1.png.gz", false},           // two suffixes
        {"u1.", false},
        {".png", false},
        {"my-avatar.png", false},  // hyphen
        {"../u1.png", false},
        {"avatars/../u1", false},
        {"u1.png?x=1", false},
        {"u 1", false},
        {"caf\xc3\xa9", false},  // not ASCII
    };
    // EXPECT rather than ASSERT keeps the loop going, so one run reports every case that
    // disagrees; the quotes make an empty reference or a stray space visible.
    for (const auto& c : cases)
        EXPECT_EQ(AvatarReferences::IsUsercontentReference(c.reference), c.accepted)
            << "'" << c.reference << "'";
}

// A builtin name is a single step without slash, dot or hyphen, stricter than a user-content
// reference: p1.jpg is refused here although avatars/u1.png passes there.
TEST(AvatarReferencesTest, BuiltinNamesAndFacebookIdsHaveOneNarrowForm) {
    for (const char* name : {"p1", "p17", "default", "Pic_2"})
        EXPECT_TRUE(AvatarReferences::IsBuiltinName(name)) << name;
    for (const char* name : {"", "..", ".", "a/b", "p1.jpg", "p-1", "/p1", "p1 "})
        EXPECT_FALSE(AvatarReferences::IsBuiltinName(name)) << "'" << name << "'";

    EXPECT_TRUE(AvatarReferences::IsFacebookUserId("4"));
    // Thirty-two digits is the longest id accepted; the list below starts one digit beyond it.
    EXPECT_TRUE(AvatarReferences::IsFacebookUserId(std::string(32, '9')));
    for (const std::string& id : {std::string(), std::string(33, '1'), std::string("12a"),
                                  std::string("1/../../me"), std::string("-1"), std::string("1 ")})
        EXPECT_FALSE(AvatarReferences::IsFacebookUserId(id)) << "'" << id << "'";
}

TEST(AvatarReferencesTest, LinksAreHttpsToAPublicHost) {
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://pics.example/a/b.jpg", true},
        {"HTTPS://Pics.Example/a.jpg", true},
        {"https://pics.example:8443/a.jpg?size=2", true},
        {"https://93.184.216.34/a.jpg", true},
        {"https://[2606:2800:220:1:248:1893:25c8:1946]/a.jpg", true},
        {"https://172.32.0.1/a.jpg", true},
        {"https://pics.example", true},
        {"http://pics.example/a.jpg", false},
        {"file:///etc/passwd", false},
        {"ftp://pics.example/a.jpg", false},
        {"//pics.example/a.jpg", false},
        {"pics.example/a.jpg", false},
        {"https://", false},
        {"https:///a.jpg", false},
        {"https://localhost/a.jpg", false},
        {"https://LOCALHOST./a.jpg", false},
        {"https://db.localhost/a.jpg", false},
        {"https://127.0.0.1/a.jpg", false},
        {"https://127.1.2.3:443/a.jpg", false},
        {"https://10.0.0.8/a.jpg", false},
        {"https://172.16.0.1/a.jpg", false},
        {"https://172.31.255.255/a.jpg", false},
        {"https://192.168.1.1/a.jpg", false},
        {"https://169.254.169.254/latest/meta-data", false},
        {"https://100.64.0.1/a.jpg", false},
        {"https://0.0.0.0/a.jpg", false},
        {"https://224.0.0.1/a.jpg", false},
        {"https://2130706433/a.jpg", false},  // 127.0.0.1 as one number
        {"https://0x7f000001/a.jpg", false},
        {"https://0177.0.0.1/a.jpg", false},  // octal
        {"https://127.1/a.jpg", false},
        {"https://[::1]/a.jpg", false},
        {"https://[::]/a.jpg", false},
        {"https://[fe80::1]/a.jpg", false},
        {"https://[fd00::5]/a.jpg", false},
        {"https://[::ffff:127.0.0.1]/a.jpg", false},
        {"https://[::ffff:192.168.0.1]/a.jpg", false},
        {"https://[fe80::1%25eth0]/a.jpg", false},
        {"https://[1:2:3]/a.jpg", false},
        {"https://user@pics.example/a.jpg", false},
        {"https://pics.example@127.0.0.1/a.jpg", false},
        {"https://pics.example:80x/a.jpg", false},
        {"https://pics_example/a.jpg", true},
        {"https://pi cs.example/a.jpg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AvatarReferences::IsLinkAddressAllowed(c.address), c.allowed) << c.address;
}

}  // namespace
}  // namespace match3
