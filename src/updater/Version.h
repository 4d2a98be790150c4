#pragma once
// A version as the version check reads it: from the build id ("release-r/1.275.0612-20260614-
// 135627", optionally with metadata parts before the date and "-m" for a modified build) or from
// a published version text ("1.275.612", "1.275.612-hotfix").
//
// Numbers are read from the leading digits of their part (none gives 0, "0612" gives 612). A
// digit run whose value does not fit a signed 32-bit integer makes the text unreadable: the
// data is outside input, and no count it holds may wrap.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

struct Version {
    std::string stage;
    std::string metadata;
    std::string date;
    std::string time;
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    bool modified = false;

    // The build id's parts split at "-": the stage, the branch with the version after its
    // first "/", metadata parts, the date and the time. None for an id without a second part,
    // a second part without "/", or a number past 32 bits.
    static std::optional<Version> ParseBuildID(std::string_view id);
    // Metadata after the first "-", then major.minor.patch. None for a number past 32 bits.
    static std::optional<Version> ParseSemVer(std::string_view text);
    // Negative, zero or positive as a ranks below, equal to or above b: majors, minors and
    // patches by their difference, then metadata by plain text order, a version with metadata
    // above the same version without.
    static int64_t Compare(const Version& a, const Version& b);

    // major.minor.patch with the patch padded to three digits, then "-" and the metadata when
    // there is any: the form the published version lists use.
    std::string listText() const;
};

}  // namespace kestrel
