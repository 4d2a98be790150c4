/*
 * Splits a placement text into words and turns each word into a number. Scan checks only the
 * shape, so "foo@bar" passes it, and the word functions then judge the attach and order words.
 * Layer words have no table here.
 */
#include "match3/game/field/action/ParticlePlacement.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace match3 {

namespace {

// Plain ASCII ranges, independent of the locale; "+" and "-" are included so that a layer word
// such as "+parent" stays whole.
bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '+' || c == '-';
}

// The word starting at i (possibly empty); i moves past it.
std::string_view Word(std::string_view text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && IsWordChar(text[i]))
        ++i;
    return text.substr(start, i - start);
}

size_t SkipBlanks(std::string_view text, size_t i) {
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

}  // namespace

// "view @chip&afterthis" gives attach "view", layer "chip" and order "afterthis". The parts point
// into the text, which must outlive them.
bool ParticlePlacement::Scan(std::string_view text, Parts& parts) {
    parts = Parts();
    size_t i = SkipBlanks(text, 0);
    if (i < text.size() && IsWordChar(text[i])) {
        // Blanks open only a text without an attach word.
        if (i > 0)
            return false;
        parts.attach = Word(text, i);
    }
    i = SkipBlanks(text, i);
    if (i < text.size() && text[i] == '@') {
        ++i;
        parts.layer = Word(text, i);
        // Blanks are not skipped after "@", so "view@ chip" yields an empty word and fails.
        if (parts.layer.empty())
            return false;
        parts.hasLayer = true;
        i = SkipBlanks(text, i);
    }
    if (i < text.size() && text[i] == '&') {
        ++i;
        parts.order = Word(text, i);
        // Nothing may follow the order word, not even blanks.
        return !parts.order.empty() && i == text.size();
    }
    // Leftover text fails: "view chip" stops at index 5 of 9.
    return i == text.size();
}

int32_t ParticlePlacement::AttachMode(std::string_view word) {
    if (word.empty() || word == "container")
        return 0;
    if (word == "view")
        return 1;
    if (word == "align")
        return 2;
    if (word == "alignview")
        return 3;
    if (word == "posalign")
        return 4;
    return Unknown;
}

int32_t ParticlePlacement::Order(std::string_view word) {
    if (word.empty())
        return 0;
    if (word == "beforethis")
        return 1;
    if (word == "afterthis")
        return 2;
    if (word == "smallest")
        return 3;
    // Unknown is -1, outside the 0 to 3 that FXParticle accepts when it runs.
    return Unknown;
}

int32_t ParticlePlacement::PickupAttachMode(std::string_view word) {
    if (word.empty() || word == "align")
        return 0;
    if (word == "follow")
        return 1;
    throw std::invalid_argument("unknown pickup particle attach mode: " + std::string(word));
}

// No word means behind the pickup, which is 1 and not 0. Unlike Order, a wrong word raises instead
// of giving Unknown.
int32_t ParticlePlacement::PickupOrder(std::string_view word) {
    if (word.empty() || word == "back")
        return 1;
    if (word == "front")
        return 0;
    throw std::invalid_argument("unknown pickup particle order mode: " + std::string(word));
}

}  // namespace match3
