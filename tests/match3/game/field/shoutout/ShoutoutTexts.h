#pragma once
// The shoutouts' texts for a test, in the process's text manager under a locale tag of the
// test's choice; the manager is reset again at the end. The extras' texts are centred markup.

#include <string>

#include "text/Locale.h"
#include "text/TextManager.h"
#include "utils/ByteArray.h"

namespace match3::testsupport {

class ShoutoutTexts {
public:
    explicit ShoutoutTexts(const std::string& tag = "en-US", const std::string& locale = "en-US") {
        kestrel::TextManager& texts = kestrel::TextManager::Instance();
        texts.reset();
        texts.addLocalization(tag, kestrel::Locale::Get(locale));
        const std::string source =
            "game.shoutout.well_done=<p align=\"center\">Well done!</p>\n"
            "game.shoutout.your_game_result=<p align=\"center\">Your score: #score</p>\n"
            "game.shoutout.their_game_result=<p align=\"center\">Their score: #score</p>\n"
            "match3.shoutout.5_moves=5 moves left\n"
            "match3.shoutout.no_moves=No moves\n";
        kestrel::ByteArray data = kestrel::ByteArray::fromString(source);
        texts.parse(tag, data);
        texts.select(tag);
    }
    ~ShoutoutTexts() { kestrel::TextManager::Instance().reset(); }
    ShoutoutTexts(const ShoutoutTexts&) = delete;
    ShoutoutTexts& operator=(const ShoutoutTexts&) = delete;
};

}  // namespace match3::testsupport
