#pragma once
// Turns a nickname id into the text to show, and keeps bad words out of other players' names.
//
// The id forms: "trainer:" and an id shows the text "nickname.trainer" with the variable
// nickname set to the inner id's shown text (at most MaxTrainerLayers are unfolded: an id from
// the server may nest them without end, and a deeper one shows as itself); "text:" and a name
// shows the name; "gemvale:" and a key the text "nickname.<key>", but "gemvale:default" of the
// player himself "nickname.you"; "<network>:<user id>:<name>" (fb, vk, ok, yandex, my, y8,
// google, gamepush) the name up to its next colon; anything else the id itself. Another
// player's text that is empty or holds a bad word shows "nickname.default".
//
// The bad words come from "/text/badwords.bin": every byte combined by exclusive or with the
// build's setting "badwords_xor" (0 without it), then UTF-8 words separated by commas, each
// lower-cased and trimmed. A blank-separated part of a name is bad when the look-alike matcher
// finds a word in it, or when it is itself one, lower-cased and trimmed.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "match3/game/NicknameTranslatorSource.h"
#include "match3/model/user/NicknameMatcher.h"
#include "promise/Promise.h"

namespace kestrel {
class DataRegistry;
}

namespace match3 {

class UserProfileTranslator : public INicknameTranslator {
public:
    static constexpr const char* Path = "/text/badwords.bin";
    static constexpr int MaxTrainerLayers = 8;

    // The scrambling byte every translator reads the file with; ServiceClients sets it from
    // the settings record.
    static uint8_t& ScrambleByte();

    // Reads the bad words; fulfils when read, rejects with the file system's error.
    kestrel::PromisePtr initialize(kestrel::DataRegistry& data);
    // Adds the words of the unscrambled text.
    void addWords(std::string_view text);
    // The file's bytes unscrambled.
    static std::string Unscramble(std::string_view bytes, uint8_t scramble);

    // The text to show for the id; isMe: it is the player's own, shown unfiltered.
    std::string translateNickname(std::string_view nickname, bool isMe) const override;
    // Whether a blank-separated part of the text holds a bad word.
    bool isBad(std::string_view text) const;

private:
    std::string shown(std::string_view id, bool isMe, int layers) const;
    std::string filtered(std::string text) const;

    std::set<std::string> words_;
    NicknameMatcher matcher_;
    // Gone with the translator: a reading that settles later leaves it alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace match3
