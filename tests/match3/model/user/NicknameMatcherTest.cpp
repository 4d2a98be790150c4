/*
 * Checks the search for stored words inside a nickname, where a word may sit in a longer text or
 * be spelled with look-alike characters. Words go in through addWord and texts are put to match as
 * UTF-16. The look-alikes form a tree reached through a static call, so it can be examined without
 * a matcher. Hand-picked cases come first, then a file of recorded verdicts.
 */
#include "match3/model/user/NicknameMatcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "serialize/JsonParser.h"
#include "utils/Utf16.h"

namespace match3 {
namespace {

// A word counts wherever it stands, so scatter matches through its middle, but its characters must
// be adjacent: the blanks of "c a t" are not skipped. A look-alike may be longer or shorter than
// what it stands for: both sch and w are read as sh.
TEST(NicknameMatcherTest, LookAlikesStandForTheLettersOfTheStoredWords) {
    NicknameMatcher matcher;
    for (const char16_t* word : {u"cat", u"shame", u"bob"})
        matcher.addWord(word);
    const struct {
        const char* text;  // UTF-8
        bool matches;
    } cases[] = {
        {"cat", true},       {"CAT", true},      {"Cat", true},
        {"scatter", true},   {"c\u0430t", true},  // Cyrillic a
        {"\u0441at", false},                      // Cyrillic es stands for s, not c
        {"\u0428ame", true},                      // Cyrillic sha
        {"schame", true},    {"wame", true},     {"shame", true},
        {"6o6", true},       {"B0B", true},      {"8o8", false},  // 8 stands for v
        {"c a t", false},    {"Qat", false},     {"ca", false},
        {"", false},         {"dog", false},     {"xxbobxx", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matcher.match(kestrel::Utf16::FromUtf8(c.text)), c.matches) << c.text;
}

TEST(NicknameMatcherTest, AWordStoredTwiceChangesNothingAndTheEmptyWordMatchesAll) {
    NicknameMatcher matcher;
    matcher.addWord(u"cat");
    matcher.addWord(u"cat");
    EXPECT_TRUE(matcher.match(u"cat"));
    EXPECT_FALSE(matcher.match(u"dog"));
    // Words may be added after a match has run; the next call sees them.
    matcher.addWord(u"");
    EXPECT_TRUE(matcher.match(u"dog"));
    EXPECT_TRUE(matcher.match(u""));
}

TEST(NicknameMatcherTest, AVariantInTwoClassesCollectsTheMembersOfBoth) {
    const NicknameMatcher::TreeNode* three = NicknameMatcher::LookAlikes().findNode(u'3');
    ASSERT_TRUE(three);
    ASSERT_TRUE(three->isWord());
    // The character 3 belongs to two classes, of seven and five members, and its node holds both
    // lists joined: twelve entries.
    EXPECT_EQ(three->getExtra().size(), 7u + 5u);
    EXPECT_EQ(three->getExtra().front(), u"E");
    EXPECT_EQ(three->getExtra().back(), u"3");
    // "sc" begins a variant but ends none.
    const NicknameMatcher::TreeNode* sc =
        NicknameMatcher::TreeNode::Step(NicknameMatcher::LookAlikes().findNode(u's'), u'c');
    ASSERT_TRUE(sc);
    EXPECT_FALSE(sc->isWord());
    EXPECT_EQ(NicknameMatcher::TreeNode::Step(nullptr, u'a'), nullptr);
}

// Generated texts against the verdicts of tests/tools/nickname_golden.py, an independent
// search over every cut of every run.
TEST(NicknameMatcherTest, GeneratedTextsAgreeWithTheSearchOverEveryTokenisation) {
    std::ifstream in(GEMVALE_TEST_DATA "/nicknames/matcher_golden.json", std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const kestrel::Value golden = kestrel::JsonParser::parse(json);
    NicknameMatcher matcher;
    for (const kestrel::Value& word : *golden.asRecord()->find("words")->asArray())
        matcher.addWord(kestrel::Utf16::FromUtf8(word.asString()));
    const kestrel::ValueArray& cases = *golden.asRecord()->find("cases")->asArray();
    // A shortened file would let the loop pass with little checked, so the count is pinned.
    ASSERT_EQ(cases.size(), 300u);
    for (const kestrel::Value& c : cases) {
        const std::string& text = (*c.asArray())[0].asString();
        EXPECT_EQ(matcher.match(kestrel::Utf16::FromUtf8(text)), (*c.asArray())[1].asBool())
            << text;
    }
}

}  // namespace
}  // namespace match3
