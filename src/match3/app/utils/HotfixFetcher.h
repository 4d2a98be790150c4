#pragma once
// The runtime hotfix: a piece of Lua source the game's makers publish in the runtime
// configuration file on the game server ("lua_hotfix"), the range of builds it is for
// ("lua_hotfix_builds": the lowest and the highest version, "1.275.600" and "1.275.612", both
// included) and an Ed25519 signature ("lua_hotfix_sig", the Base64 text of 64 bytes) over the
// UTF-8 bytes of "gemvale-hotfix/1\n" + lowest + "\n" + highest + "\n" + the hotfix text. The
// range is signed with the text, so a hotfix once published cannot be served again to later
// builds, nor to builds it was not made for. A fetch reads the file, checks the signature
// against the build's public key and the range against the running build's version, and hands
// a text that passes to the scripts' function; nothing else of the file is read and nothing is
// cached. Without a key in the build no hotfix is ever handed on.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kestrel {
class EnvironmentConfig;
class LuaReference;
}  // namespace kestrel

namespace match3 {

class HotfixFetcher {
public:
    struct Settings {
        // The runtime configuration's address.
        std::string url;
        // The Base64 text of the 32-byte Ed25519 public key; empty when the build has none.
        std::string publicKey;
        // The running build's version ("1.275.612"); by default the build id's.
        std::string build = BuildVersion();

        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    // The largest runtime configuration taken; a longer answer is refused whole.
    static constexpr size_t MaxAnswerBytes = size_t{1} << 20;

    static void Configure(Settings settings);

    // Starts one fetch; the function of the reference is called later with the hotfix text,
    // or not at all (no hotfix, a failure, a text that does not verify: the last two log the
    // warning "Failed to load hotfix data: $(err)"), or when the application has reloaded
    // meanwhile.
    static void FetchWithCallback(const std::shared_ptr<kestrel::LuaReference>& ref);

    // The verified hotfix of a runtime configuration's text for the build of that version;
    // empty when it has none (absent, empty or only blanks, tabs, CR and LF). Raises
    // kestrel::Error with the failure: not a JSON object, no key, a build range or signature
    // missing or malformed, a signature that does not verify, a range without the build.
    static std::string HotfixOf(const std::string& answer, const std::string& publicKey,
                                const std::string& build);

    // The version of a build id as major.minor.patch ("0.0.0" for an id without one); that of
    // the running build.
    static std::string VersionOfBuildID(std::string_view id);
    static std::string BuildVersion();
};

}  // namespace match3
