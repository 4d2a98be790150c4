#include "updater/Version.h"

#include <limits>
#include <vector>

namespace kestrel {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The value of the leading digits (0 without any); none when it does not fit 32 bits.
std::optional<int32_t> LeadingNumber(std::string_view part) {
    int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Reads "major.minor.patch" into the version; parts past the third are not read, missing
// ones are 0.
bool ReadNumbers(std::string_view text, Version& version) {
    const std::vector<std::string_view> parts = Split(text, '.');
    int32_t* const fields[] = {&version.major, &version.minor, &version.patch};
    for (size_t i = 0; i < 3; ++i) {
        std::optional<int32_t> n = LeadingNumber(i < parts.size() ? parts[i] : std::string_view());
        if (!n)
            return false;
        *fields[i] = *n;
    }
    // A longer run in a part that is not read would still be a number no reader can hold.
    for (size_t i = 3; i < parts.size(); ++i)
        if (!LeadingNumber(parts[i]))
            return false;
    return true;
}

std::string Join(const std::vector<std::string_view>& parts, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            out += '-';
        out += parts[i];
    }
    return out;
}

}  // namespace

std::optional<Version> Version::ParseBuildID(std::string_view id) {
    Version v;
    if (id.ends_with("-m")) {
        v.modified = true;
        id.remove_suffix(2);
    }
    const std::vector<std::string_view> parts = Split(id, '-');
    if (parts.size() < 2)
        return std::nullopt;
    const size_t slash = parts[1].find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view numbers = parts[1].substr(slash + 1);
    numbers = numbers.substr(0, numbers.find('/'));
    if (!ReadNumbers(numbers, v))
        return std::nullopt;
    const size_t n = parts.size();
    v.stage = std::string(parts[0]);
    // The date and the time are the last two parts after the version's own.
    if (n >= 3)
        v.time = std::string(parts[n - 1]);
    if (n >= 4)
        v.date = std::string(parts[n - 2]);
    if (n >= 5)
        v.metadata = Join(parts, 2, n - 2);
    return v;
}

std::optional<Version> Version::ParseSemVer(std::string_view text) {
    Version v;
    const size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        v.metadata = std::string(text.substr(dash + 1));
        text = text.substr(0, dash);
    }
    if (!ReadNumbers(text, v))
        return std::nullopt;
    return v;
}

int64_t Version::Compare(const Version& a, const Version& b) {
    if (a.major != b.major)
        return int64_t{a.major} - b.major;
    if (a.minor != b.minor)
        return int64_t{a.minor} - b.minor;
    if (a.patch != b.patch)
        return int64_t{a.patch} - b.patch;
    if (!a.metadata.empty() && !b.metadata.empty()) {
        const int order = a.metadata.compare(b.metadata);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    if (!a.metadata.empty())
        return 1;
    if (!b.metadata.empty())
        return -1;
    return 0;
}

std::string Version::listText() const {
    std::string p = std::to_string(patch);
    if (p.size() < 3)
        p.insert(0, 3 - p.size(), '0');
    std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + p;
    if (!metadata.empty())
        out += "-" + metadata;
    return out;
}

}  // namespace kestrel
