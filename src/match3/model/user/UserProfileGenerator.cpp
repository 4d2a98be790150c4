/*
 * Reads a sectioned text of names into lists by locale and group, draws nicknames from them, and
 * builds user profiles from tables returned by Lua functions. The promise from initialize runs
 * Parse and replaces the lists as a whole; both resolveNickname overloads then read them through
 * list. The two create...Profile methods share generated, which calls a Lua global and passes its
 * result to createProfileFromObject for checking. Calling initialize also hands over the Lua
 * context, so generated profiles stay empty until then.
 */
#include "match3/model/user/UserProfileGenerator.h"

#include <cmath>

#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "match3/model/UserProfile.h"
#include "platform/Platform.h"
#include "text/TextManager.h"
#include "utils/ByteArray.h"
#include "vfs/promise/DataRegistry.h"

namespace match3 {

namespace {

constexpr const char* FallbackLocale = "en-US";

// The result is a view into the argument, empty when the text is all blanks. Having "\r" in the
// set lets files with Windows line ends parse alike: "  Anna \r" has first 2 and last 5, giving
// four characters.
std::string_view TrimLine(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// The tag to try after this one: "de-DE" and every other tag go on with "en-US", which ends the
// chain.
std::string NextLocale(const std::string& locale) {
    // A tag without an entry goes to the fallback, and so does "en-US" itself. The caller has to
    // stop at that tag, or it would loop forever.
    static const std::map<std::string, std::string> chain = {{"de-DE", FallbackLocale}};
    const auto it = chain.find(locale);
    return it != chain.end() ? it->second : FallbackLocale;
}

// A uniform index below count.
size_t DrawBelow(size_t count) {
    // The count must be above 0. With count 4 a draw of 0.74 gives floor(2.96) = 2; the min keeps
    // a draw of 1, or a product rounded up to the count, inside the range.
    const double r = kestrel::platform::Platform::random().uniform();
    return std::min(count - 1, static_cast<size_t>(std::floor(r * static_cast<double>(count))));
}

}  // namespace

UserProfileGenerator::Lists UserProfileGenerator::Parse(std::string_view text) {
    Lists lists;
    std::vector<std::string>* section = nullptr;
    size_t lineNumber = 0;
    // The second condition only lets an empty text through once, as one blank line. A final
    // newline adds no further line, since the remaining text is then empty.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = TrimLine(text.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 and the last line would be read again
        // without end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        // For "#en-US/boys/x" the locale is "en-US" and the group "boys". Without a slash the
        // whole rest is the locale and the group is the empty string.
        if (line[0] == '#') {
            const std::string_view name = line.substr(1);
            const size_t slash = name.find('/');
            const std::string_view locale = name.substr(0, slash);
            std::string_view group;
            if (slash != std::string_view::npos) {
                group = name.substr(slash + 1);
                group = group.substr(0, group.find('/'));
            }
            // The pointer stays good while later sections are added, because map nodes do not
            // move. A section without names leaves an empty vector, which list treats as missing.
            section = &lists[std::string(locale)][std::string(group)];
            continue;
        }
        if (!section)
            throw kestrel::KestrelError(
                "nicknames_no_section",
                "The nickname list names $(name) on line $(line) before its first section",
                std::make_shared<kestrel::Record>(kestrel::Record{
                    {"name", std::string(line)}, {"line", static_cast<double>(lineNumber)}}));
        section->emplace_back(line);
    }
    return lists;
}

kestrel::PromisePtr UserProfileGenerator::initialize(
    kestrel::DataRegistry& data, const std::shared_ptr<kestrel::LuaContext>& lua) {
    lua_ = lua;
    // The callback holds only a weak reference to the flag and tests it before touching any
    // member, since the generator may be destroyed while the request runs.
    return data.request(Path)->then(
        [this, alive = std::weak_ptr<bool>(alive_)](const kestrel::Value& bytes) {
            if (alive.expired())
                return kestrel::Value();
            // Parse finishes before the assignment, so when it throws the previous lists remain.
            lists_ = Parse(bytes.asBytes()->view());
            return kestrel::Value();
        });
}

// Null also stands for an empty list, so callers can pass the size to DrawBelow unchecked. The
// pointer goes into lists_ and is void once the lists are replaced.
const std::vector<std::string>* UserProfileGenerator::list(const std::string& locale,
                                                           const std::string& group) const {
    const auto byLocale = lists_.find(locale);
    if (byLocale == lists_.end())
        return nullptr;
    const auto names = byLocale->second.find(group);
    return names == byLocale->second.end() || names->second.empty() ? nullptr : &names->second;
}

std::string UserProfileGenerator::resolveNickname(const std::string& group, bool nativeLang) const {
    return resolveNickname(group, nativeLang, kestrel::TextManager::Instance().getLocaleID());
}

std::string UserProfileGenerator::resolveNickname(const std::string& group, bool nativeLang,
                                                  const std::string& locale) const {
    // For "de-DE" this tries "de-DE" and then "en-US"; for "en-US" it looks once. The break must
    // come before the step to the next tag, because "en-US" is followed by itself.
    if (nativeLang)
        for (std::string tag = locale;; tag = NextLocale(tag)) {
            if (const std::vector<std::string>* names = list(tag, group))
                return "text:" + (*names)[DrawBelow(names->size())];
            if (tag == FallbackLocale)
                break;
        }
    // One pass over the other locales' lists: each name ends up the candidate with the same
    // chance.
    const std::string* candidate = nullptr;
    size_t total = 0;
    for (const auto& [tag, groups] : lists_) {
        if (tag == locale)
            continue;
        const std::vector<std::string>* names = list(tag, group);
        if (!names)
            continue;
        // With lists of 3 and then 1 names, the first draw is below 3 and picks each name with
        // chance 1/3. The second is below 4 and hits the new name with chance 1/4, which leaves
        // the earlier ones 1/3 * 3/4 = 1/4 each. The first list found sets the candidate for
        // certain.
        total += names->size();
        const size_t r = DrawBelow(total);
        if (r < names->size())
            candidate = &(*names)[r];
    }
    return candidate ? "text:" + *candidate : Invalid;
}

std::shared_ptr<UserProfile> UserProfileGenerator::createProfileFromObject(
    const kestrel::Value& object) {
    std::shared_ptr<UserProfile> profile = UserProfile::Make();
    if (object.isNullish())
        return profile;
    if (!object.isRecord())
        throw kestrel::KestrelError(
            "profile_invalid", "A profile must be a table, not $(type)",
            std::make_shared<kestrel::Record>(kestrel::Record{{"type", object.typeName()}}));
    // The field name is checked before its value, so an unknown field raises even when it is null,
    // while a null nickname or avatar counts as absent. A raise drops the half-filled profile.
    for (const auto& [field, value] : *object.asRecord()) {
        if (field != "nickname" && field != "avatar")
            throw kestrel::KestrelError(
                "profile_unknown_field", "Unknown profile field $(field)",
                std::make_shared<kestrel::Record>(kestrel::Record{{"field", field}}));
        if (value.isNull())
            continue;
        if (!value.isString())
            throw kestrel::KestrelError(
                "profile_invalid_field", "The profile field $(field) must be a text",
                std::make_shared<kestrel::Record>(kestrel::Record{{"field", field}}));
        if (field == "nickname")
            profile->setNickname(value.asString());
        else
            profile->setAvatar(value.asString());
    }
    return profile;
}

std::shared_ptr<UserProfile> UserProfileGenerator::generated(const char* global,
                                                             const char* label) const {
    // The locked pointer keeps the context alive until the call and the conversion of its result
    // are done.
    const std::shared_ptr<kestrel::LuaContext> lua = lua_.lock();
    if (!lua || lua->disposed() || !lua->isValid())
        return UserProfile::Make();
    // Restoring this height clears whatever the call left on the Lua stack, on success and failure
    // alike. The result is converted before that, and the profile is built after it, so a raise
    // for a bad table leaves the stack balanced.
    const int top = lua->getTop();
    lua->getGlobal(global);
    kestrel::Value result;
    if (lua->pcall(0, 1, label) >= 0)
        result = lua->toValue(-1);
    lua->setTop(top);
    return createProfileFromObject(result);
}

std::shared_ptr<UserProfile> UserProfileGenerator::createRandomProfile() const {
    return generated("GenerateRandomProfile", "generating profile");
}

std::shared_ptr<UserProfile> UserProfileGenerator::createTrainerProfile() const {
    return generated("GenerateTrainerProfile", "generating trainer profile");
}

}  // namespace match3
