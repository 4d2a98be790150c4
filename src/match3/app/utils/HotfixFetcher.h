#pragma once
// The runtime hotfix: a piece of Lua source the game's makers publish in the runtime
// configuration file on the game server ("lua_hotfix"), with its Ed25519 signature beside it
// ("lua_hotfix_sig", the Base64 text of 64 bytes) made over the text's UTF-8 bytes. A fetch
// reads the file, checks the signature against the build's public key and hands a text that
// verifies to the scripts' function; nothing else of the file is read and nothing is cached.
// Without a key in the build no hotfix is ever handed on.

#include <cstddef>
#include <memory>
#include <string>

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

    // The verified hotfix of a runtime configuration's text; empty when it has none (absent,
    // empty or only blanks, tabs, CR and LF). Raises kestrel::Error with the failure: not a
    // JSON object, a signature missing, malformed or not verifying, no key.
    static std::string HotfixOf(const std::string& answer, const std::string& publicKey);
};

}  // namespace match3
