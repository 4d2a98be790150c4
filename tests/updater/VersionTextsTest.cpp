/*
 * Checks how version texts are read, ranked and written back. A build id carries stage, numbers,
 * metadata, date, time and a modified mark, while a plain version text has only numbers and
 * metadata; both parsers give an empty optional when a number does not fit. The tables flatten
 * each result to a line of text through Describe, so one comparison covers all the parts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "updater/Version.h"

namespace kestrel {
namespace {

// Empty parts keep their separators, so a part that lands in the wrong place shows:
// "beta-b/1.2.3-135627" must give "beta|1.2.3|||135627", with the lone last part read as the time
// and not as the date.
std::string Describe(const std::optional<Version>& v) {
    if (!v)
        return "none";
    return v->stage + "|" + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
           std::to_string(v->patch) + "|" + v->metadata + "|" + v->date + "|" + v->time +
           (v->modified ? "|m" : "");
}

// After an optional "-m", the time and then the date are taken from the end, and what is left
// behind the numbers is metadata, which may itself hold a "-". Missing numbers become 0. An id
// without "/" is refused, and so is one with a number above 2147483647, even in a fourth place
// that the result does not keep.
TEST(VersionTextsTest, BuildIdsReadTheirParts) {
    const struct {
        const char* id;
        const char* parts;
    } cases[] = {
        {"release-r/1.275.0612-20260614-135627", "release|1.275.612||20260614|135627"},
        {"release-r/1.275.0612-hotfix-2-20260614-135627-m",
         "release|1.275.612|hotfix-2|20260614|135627|m"},
        {"release-lts/2.0.1-20260101-000000", "release|2.0.1||20260101|000000"},
        // Only the text up to a further "/" holds the version.
        {"beta-b/x/1.2.3-20260614-135627", "beta|0.0.0||20260614|135627"},
        {"beta-b/1.2-20260614-135627", "beta|1.2.0||20260614|135627"},
        {"beta-b/1.2.3rc4-20260614-135627", "beta|1.2.3||20260614|135627"},
        {"beta-b/1.2.3", "beta|1.2.3|||"},
        {"beta-b/1.2.3-135627", "beta|1.2.3|||135627"},
        {"dev-b/2147483647.0.0000000000000000000009-1-2", "dev|2147483647.0.9||1|2"},
        {"dev-b/2147483648.0.0-1-2", "none"},
        {"dev-b/1.2.3.99999999999-1-2", "none"},
        {"dev-b/1.99999999999999999999999999.3-1-2", "none"},
        {"release", "none"},
        {"release-m", "none"},
        {"release-r1.2.3-20260614-135627", "none"},
        {"", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(Version::ParseBuildID(c.id)), c.parts) << c.id;
}

// Metadata is whatever follows the first "-" and is not read as a number, so its size does not
// matter. A part that does not start with a digit counts as 0, as "v1" does.
TEST(VersionTextsTest, VersionTextsReadNumbersAndMetadata) {
    const struct {
        const char* text;
        const char* parts;
    } cases[] = {
        {"1.275.612", "|1.275.612|||"},
        {"1.275.612-hotfix", "|1.275.612|hotfix||"},
        {"1.275.612-a-b", "|1.275.612|a-b||"},
        {"1.275.612-99999999999", "|1.275.612|99999999999||"},
        {"v1.2.3", "|0.2.3|||"},
        {"", "|0.0.0|||"},
        {"1.2.99999999999", "none"},
        {"99999999999.0.0-x", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(Version::ParseSemVer(c.text)), c.parts) << c.text;
}

// With equal numbers, a version with metadata ranks above one without, and two metadata texts
// compare as text.
TEST(VersionTextsTest, CompareRanksNumbersThenMetadata) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"1.275.612", "1.275.612", 0},
        {"1.275.612-hotfix", "1.275.612", 1},
        {"1.275.612", "1.275.612-hotfix", -1},
        {"1.275.612-a", "1.275.612-b", -1},
        {"1.275.612-b", "1.275.612-b", 0},
        {"1.275.612-hotfix", "1.275.613", -1},
        {"2.0.0", "1.999.999", 1},
        {"1.3.0", "1.2.999", 1},
        {"2147483647.0.0", "0.0.0", 1},
        {"0.0.0", "2147483647.0.0", -1},
        {"0.0.2147483647", "0.0.0", 1},
    };
    for (const auto& c : cases) {
        // Only the sign is compared, since the size of the result varies. Dereferencing is valid
        // because each text in the table can be read.
        const int64_t order =
            Version::Compare(*Version::ParseSemVer(c.a), *Version::ParseSemVer(c.b));
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " against " << c.b;
    }
    // Where the minor numbers decide, the result is their difference: 276 - 274 = 2.
    EXPECT_EQ(Version::Compare(*Version::ParseSemVer("1.276.0"), *Version::ParseSemVer("1.274.0")),
              2);
}

// The patch is padded to three digits but never cut: 5 becomes "005" and 1234 stays. Metadata is
// kept, while stage, date and time are dropped.
TEST(VersionTextsTest, ListTextPadsThePatch) {
    const struct {
        const char* id;
        const char* text;
    } cases[] = {
        {"release-r/1.275.0612-20260614-135627", "1.275.612"},
        {"release-r/1.276.5-20260614-135627", "1.276.005"},
        {"release-r/1.2.1234-20260614-135627", "1.2.1234"},
        {"release-r/1.275.0612-hotfix-20260614-135627", "1.275.612-hotfix"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Version::ParseBuildID(c.id)->listText(), c.text) << c.id;
}

}  // namespace
}  // namespace kestrel
