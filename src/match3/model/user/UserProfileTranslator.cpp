/*
 * Resolves a nickname id to display text by its prefix and swaps other players' names for a
 * default when they hold a listed word. The word file goes from initialize through Unscramble to
 * addWords, which fills both the exact set and the look-alike matcher; isBad asks both.
 * translateNickname lets shown resolve the id, then applies filtered unless the name is the
 * player's own. Nested trainer ids make shown call itself, filtering at each layer.
 */
#include "match3/model/user/UserProfileTranslator.h"

#include "text/TextManager.h"
#include "utils/ByteArray.h"
#include "utils/CaseMapping.h"
#include "utils/Utf16.h"
#include "vfs/promise/DataRegistry.h"

namespace match3 {

namespace {

constexpr std::string_view WordBlanks = " \t\r\n\f\v";

std::string_view TrimWord(std::string_view text) {
    const size_t first = text.find_first_not_of(WordBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(WordBlanks) - first + 1);
}

// substr stops at the end of the text, so one shorter than the prefix simply compares unequal.
bool HasPrefix(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string NicknameText(const char* id, const kestrel::Record* vars = nullptr) {
    return kestrel::TextManager::Instance().translate(id, vars);
}

constexpr std::string_view NetworkPrefixes[] = {
    "fb:", "vk:", "ok:", "yandex:", "my:", "y8:", "google:", "gamepush:"};

}  // namespace

uint8_t& UserProfileTranslator::ScrambleByte() {
    static uint8_t scramble = 0;
    return scramble;
}

kestrel::PromisePtr UserProfileTranslator::initialize(kestrel::DataRegistry& data) {
    return data.request(Path)->then(
        [this, alive = std::weak_ptr<bool>(alive_)](const kestrel::Value& bytes) {
            if (alive.expired())
                return kestrel::Value();
            // The byte is read when the file arrives, not when initialize is called, so it has to
            // be set by then.
            addWords(Unscramble(bytes.asBytes()->view(), ScrambleByte()));
            return kestrel::Value();
        });
}

// Exclusive or undoes itself: 0x61 with 0x05 gives 0x64, and 0x64 with 0x05 gives 0x61 again. A
// scramble of 0 leaves the bytes as they are.
std::string UserProfileTranslator::Unscramble(std::string_view bytes, uint8_t scramble) {
    std::string text(bytes);
    for (char& c : text)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ scramble);
    return text;
}

void UserProfileTranslator::addWords(std::string_view text) {
    while (true) {
        const size_t comma = text.find(',');
        const std::string word(TrimWord(kestrel::CaseMapping::ToLower(text.substr(0, comma))));
        // A trailing comma or two in a row make no empty word, which would match everything.
        if (!word.empty() && words_.insert(word).second)
            matcher_.addWord(kestrel::Utf16::FromUtf8(word));
        if (comma == std::string_view::npos)
            return;
        text = text.substr(comma + 1);
    }
}

// Only the space character separates parts; other blanks stay inside and are trimmed at the ends
// for the set lookup. The matcher sees the part in its own case, so the lower-cased lookup is what
// catches a listed word written whole in capitals.
bool UserProfileTranslator::isBad(std::string_view text) const {
    while (!text.empty()) {
        const size_t blank = text.find(' ');
        const std::string_view part = text.substr(0, blank);
        if (!part.empty() &&
            (matcher_.match(kestrel::Utf16::FromUtf8(part)) ||
             words_.count(std::string(TrimWord(kestrel::CaseMapping::ToLower(part)))) != 0))
            return true;
        if (blank == std::string_view::npos)
            break;
        text = text.substr(blank + 1);
    }
    return false;
}

std::string UserProfileTranslator::filtered(std::string text) const {
    return text.empty() || isBad(text) ? NicknameText("nickname.default") : text;
}

std::string UserProfileTranslator::translateNickname(std::string_view nickname, bool isMe) const {
    std::string text = shown(nickname, isMe, 0);
    return isMe ? text : filtered(std::move(text));
}

std::string UserProfileTranslator::shown(std::string_view id, bool isMe, int layers) const {
    constexpr std::string_view trainer = "trainer:";
    // Past the limit the id matches no other prefix and reaches the last return unchanged.
    if (HasPrefix(id, trainer) && layers < MaxTrainerLayers) {
        std::string inner = shown(id.substr(trainer.size()), isMe, layers + 1);
        // The inner name is filtered before it enters the template, so a bad one is replaced alone
        // and the trainer text around it survives.
        const kestrel::Record vars{{"nickname", isMe ? inner : filtered(std::move(inner))}};
        return NicknameText("nickname.trainer", &vars);
    }
    if (HasPrefix(id, "text:"))
        return std::string(id.substr(5));
    if (HasPrefix(id, "gemvale:")) {
        const std::string key(id.substr(8));
        return NicknameText(isMe && key == "default" ? "nickname.you"
                                                     : ("nickname." + key).c_str());
    }
    for (std::string_view network : NetworkPrefixes)
        if (HasPrefix(id, network)) {
            // Each prefix ends in its own colon, so the search starts after it. In "vk:42:Anna:x"
            // the second colon is at 5, the rest is "Anna:x" and the result "Anna". Without a
            // second colon the text is empty, which filtered turns into the default name for other
            // players.
            const size_t second = id.find(':', network.size());
            if (second == std::string_view::npos)
                return {};
            const std::string_view rest = id.substr(second + 1);
            return std::string(rest.substr(0, rest.find(':')));
        }
    return std::string(id);
}

}  // namespace match3
