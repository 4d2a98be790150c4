#pragma once
// What the version data targets share (header only: each target is its own program): splitting an
// input into the running build's id (the first line) and the published data (the rest), and
// checking the version texts that the input holds against a reading of their numbers made here,
// digit by digit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/FuzzCheck.h"
#include "updater/Version.h"
#include "updater/VersionState.h"

namespace kestrel::fuzz {

struct VersionInput {
    std::string buildId;
    std::string_view data;
};

namespace version_detail {

inline std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// The leading digits' value, compared as a decimal text so that no run can overflow here;
// none past 2147483647.
inline std::optional<int64_t> referenceNumber(std::string_view part) {
    size_t digits = 0;
    while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9')
        ++digits;
    std::string_view run = part.substr(0, digits);
    while (!run.empty() && run.front() == '0')
        run.remove_prefix(1);
    if (run.size() > 10 || (run.size() == 10 && run > "2147483647"))
        return std::nullopt;
    int64_t value = 0;
    for (char c : run)
        value = value * 10 + (c - '0');
    return value;
}

// The reference numbers of "major.minor.patch[.more]"; none when any part is past 32 bits.
inline std::optional<std::vector<int64_t>> referenceNumbers(std::string_view text) {
    std::vector<int64_t> out;
    for (std::string_view part : split(text, '.')) {
        std::optional<int64_t> n = referenceNumber(part);
        if (!n)
            return std::nullopt;
        out.push_back(*n);
    }
    out.resize(out.size() < 3 ? 3 : out.size(), 0);
    return out;
}

inline void expectNumbers(std::string_view what, const std::optional<Version>& v,
                          const std::optional<std::vector<int64_t>>& reference) {
    if (v.has_value() != reference.has_value())
        fault(what, v ? "read a number past 32 bits" : "refused readable numbers");
    if (v &&
        (v->major != (*reference)[0] || v->minor != (*reference)[1] || v->patch != (*reference)[2]))
        fault(what, "numbers differ from their digits");
}

inline void expectRoundTrip(const Version& v) {
    std::optional<Version> again = Version::ParseSemVer(v.listText());
    if (!again || Version::Compare(*again, v) != 0 || again->metadata != v.metadata)
        fault("a version's list text does not read back to it", v.listText());
}

}  // namespace version_detail

using namespace version_detail;

// The first line is the running build's id, the rest the published data.
inline VersionInput splitVersionInput(const uint8_t* data, size_t size) {
    const std::string_view text = textOf(data, size);
    const size_t line = text.find('\n');
    if (line == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, line)), text.substr(line + 1)};
}

// Faults unless ParseSemVer and ParseBuildID of the text agree with the reference reading (a
// number past 32 bits refuses the text; otherwise the numbers are the leading digits' value)
// and a version that reads writes its list text back to the same version.
inline void checkVersionTexts(std::string_view text) {
    const std::optional<Version> sem = Version::ParseSemVer(text);
    const size_t dash = text.find('-');
    expectNumbers("ParseSemVer", sem, referenceNumbers(text.substr(0, dash)));
    if (sem) {
        if (sem->metadata != (dash == std::string_view::npos ? "" : text.substr(dash + 1)))
            fault("ParseSemVer", "the metadata is not the text after the first '-'");
        expectRoundTrip(*sem);
        const int64_t there = Version::Compare(*sem, Version());
        const int64_t back = Version::Compare(Version(), *sem);
        if ((there > 0) != (back < 0) || (there == 0) != (back == 0))
            fault("Compare is not antisymmetric", text);
    }

    const std::optional<Version> build = Version::ParseBuildID(text);
    std::string_view id = text;
    const bool modified = id.ends_with("-m");
    if (modified)
        id.remove_suffix(2);
    const std::vector<std::string_view> parts = split(id, '-');
    std::optional<std::vector<int64_t>> reference;
    if (parts.size() >= 2 && parts[1].find('/') != std::string_view::npos) {
        std::string_view numbers = parts[1].substr(parts[1].find('/') + 1);
        reference = referenceNumbers(numbers.substr(0, numbers.find('/')));
    }
    expectNumbers("ParseBuildID", build, reference);
    if (build) {
        if (build->modified != modified || build->stage != parts[0])
            fault("ParseBuildID", "the stage or the modified flag differs from the text");
        expectRoundTrip(*build);
    }
}

// Whether the state is one of the six constants.
inline bool isKnownState(const void* state) {
    for (const VersionState* s :
         {&VersionState::CurrentVersion, &VersionState::FutureVersion, &VersionState::GoodVersion,
          &VersionState::StaleVersion, &VersionState::BadVersion, &VersionState::DevVersion})
        if (state == s)
            return true;
    return false;
}

}  // namespace kestrel::fuzz
