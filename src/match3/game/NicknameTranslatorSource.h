#pragma once
// Where the match screen's scripts have nickname ids turned into shown names: the game
// model's profile translator of the current Lua context.

#include <string>
#include <string_view>

namespace match3 {

class INicknameTranslator {
public:
    virtual ~INicknameTranslator() = default;
    // The text to show for the id; isMe: the player's own, unfiltered.
    virtual std::string translateNickname(std::string_view nickname, bool isMe) const = 0;
};

}  // namespace match3
