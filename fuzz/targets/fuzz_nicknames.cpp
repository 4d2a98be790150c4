// The readers of player names: the first byte picks one, the rest is its input.
//   0: the nickname list reader (UserProfileGenerator::Parse) on the text. It refuses only a
//      name before the first section; every name it keeps is trimmed, non-empty and no
//      section line.
//   1: the bad-word reader on the text up to the first zero byte (its words), then the
//      look-alike matcher on the rest. Every word read without a blank inside is then bad.
//   2: translateNickname on the text as an id, for the player and for another one (ids from
//      the server: nested "trainer:" forms among them). Another player's shown text is never
//      bad, unless it is the default text itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "error/KestrelError.h"
#include "match3/model/user/NicknameMatcher.h"
#include "match3/model/user/UserProfileGenerator.h"
#include "match3/model/user/UserProfileTranslator.h"
#include "support/FuzzCheck.h"
#include "text/TextManager.h"
#include "utils/CaseMapping.h"
#include "utils/Utf16.h"

using namespace kestrel;

namespace {

constexpr std::string_view Blanks = " \t\r\n\f\v";

void lists(std::string_view text) {
    match3::UserProfileGenerator::Lists read;
    try {
        read = match3::UserProfileGenerator::Parse(text);
    } catch (const KestrelError& e) {
        if (e.code() != "nicknames_no_section")
            fuzz::fault("a refusal that is not the missing section", e.toString());
        return;
    }
    for (const auto& [locale, groups] : read)
        for (const auto& [group, names] : groups)
            for (const std::string& name : names)
                if (name.empty() || name[0] == '#' || Blanks.find(name.front()) != Blanks.npos ||
                    Blanks.find(name.back()) != Blanks.npos)
                    fuzz::fault("a kept name that is empty, untrimmed or a section", name);
}

void words(std::string_view input) {
    const size_t zero = input.find('\0');
    const std::string_view text = input.substr(0, zero);
    match3::UserProfileTranslator translator;
    translator.addWords(text);
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        std::string word = CaseMapping::ToLower(text.substr(at, comma - at));
        const size_t first = word.find_first_not_of(Blanks);
        word = first == std::string::npos
                   ? std::string()
                   : word.substr(first, word.find_last_not_of(Blanks) - first + 1);
        if (!word.empty() && word.find(' ') == std::string::npos && !translator.isBad(word))
            fuzz::fault("a word read is not bad", word);
        at = comma + 1;
    }
    if (zero != std::string_view::npos) {
        match3::NicknameMatcher matcher;
        matcher.addWord(Utf16::FromUtf8(CaseMapping::ToLower(text)));
        matcher.match(Utf16::FromUtf8(input.substr(zero + 1)));
    }
}

void ids(std::string_view id) {
    static match3::UserProfileTranslator translator;
    static const bool filled = (translator.addWords("cat,shame,bob"), true);
    (void)filled;
    translator.translateNickname(id, true);
    const std::string shown = translator.translateNickname(id, false);
    if (shown != TextManager::Instance().translate("nickname.default", nullptr) &&
        translator.isBad(shown))
        fuzz::fault("another player's shown text is bad", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest = fuzz::textOf(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            lists(rest);
            break;
        case 1:
            words(rest);
            break;
        default:
            ids(rest);
            break;
    }
    return 0;
}
