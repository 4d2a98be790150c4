#pragma once
// Draws nicknames from the content's nickname lists and asks the scripts for generated
// opponents. The lists ("/text/nicknames.txt", UTF-8) hold names by locale tag and group: a
// line "#<locale>/<group>" opens a section (a further "/..." is ignored, a section named twice
// adds to the same list), every other non-empty line, trimmed, is one name of the current
// section. Drawing uses the platform's uniform numbers, never the engine's seeded generators.
// Before the lists are read every drawing gives Invalid.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel {
class DataRegistry;
class LuaContext;
}  // namespace kestrel

namespace match3 {

class UserProfile;

class UserProfileGenerator {
public:
    static constexpr const char* Path = "/text/nicknames.txt";
    static constexpr const char* Invalid = "text:<INVALID>";
    // The names by locale tag, then by group.
    using Lists = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

    // The lists of the file's text; a name before the first section raises KestrelError
    // "nicknames_no_section" naming its line (1-based), and nothing is kept.
    static Lists Parse(std::string_view text);

    // Keeps the Lua context (for the generated profiles) and reads the lists; fulfils when
    // they are read, rejects with the file system's or the reader's error (the lists then stay
    // as they were).
    kestrel::PromisePtr initialize(kestrel::DataRegistry& data,
                                   const std::shared_ptr<kestrel::LuaContext>& lua);
    void setLists(Lists lists) { lists_ = std::move(lists); }

    // "text:" and a drawn name of the group, for the selected text locale.
    std::string resolveNickname(const std::string& group, bool nativeLang) const;
    // The same for the given locale. With nativeLang: from the locale's list, else along the
    // locale chain (every tag is followed by "en-US", which ends it); when the chain runs out,
    // or without nativeLang, uniformly from the group's names of every locale but the given
    // one. Invalid when none has a name.
    std::string resolveNickname(const std::string& group, bool nativeLang,
                                const std::string& locale) const;

    // A profile from the scripts' GenerateRandomProfile and GenerateTrainerProfile, protected
    // (logged as "generating profile", "generating trainer profile"): a missing global, a
    // failing call, a nil result or a Lua context that is gone or closed gives an empty
    // profile, so no state that is not valid is ever called; a table with another member than
    // nickname and avatar raises as createProfileFromObject does.
    std::shared_ptr<UserProfile> createRandomProfile() const;
    std::shared_ptr<UserProfile> createTrainerProfile() const;
    // A profile from an object with the optional text members nickname and avatar; any other
    // member raises KestrelError "profile_unknown_field" ("Unknown profile field $(field)");
    // null gives an empty profile.
    static std::shared_ptr<UserProfile> createProfileFromObject(const kestrel::Value& object);

private:
    std::shared_ptr<UserProfile> generated(const char* global, const char* label) const;
    const std::vector<std::string>* list(const std::string& locale, const std::string& group) const;

    Lists lists_;
    std::weak_ptr<kestrel::LuaContext> lua_;
    // Gone with the generator: a reading that settles later leaves it alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
