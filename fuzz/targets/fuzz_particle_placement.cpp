// The placement text of a particle action, as an effect script gives it. Scanning never
// raises; its verdict agrees with a regular expression written from the grammar (for texts of
// up to 256 bytes), an accepted text is its parts joined by nothing but blanks, and the parts
// written without blanks scan back to the same parts.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <string_view>

#include "match3/game/field/action/ParticlePlacement.h"
#include "support/FuzzCheck.h"

using match3::ParticlePlacement;

namespace {

bool IsWord(std::string_view word) {
    if (word.empty())
        return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '+' || c == '-'))
            return false;
    return true;
}

std::string Joined(const ParticlePlacement::Parts& parts) {
    std::string text(parts.attach);
    if (parts.hasLayer)
        text += "@" + std::string(parts.layer);
    if (!parts.order.empty())
        text += "&" + std::string(parts.order);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = kestrel::fuzz::textOf(data, size);
    ParticlePlacement::Parts parts;
    const bool accepted = ParticlePlacement::Scan(text, parts);
    if (size <= 256) {
        static const std::regex grammar(
            "(?: *|[A-Za-z0-9_+\\-]+)(?: *@[A-Za-z0-9_+\\-]+)?(?: *&[A-Za-z0-9_+\\-]+| *)");
        if (accepted != std::regex_match(text.begin(), text.end(), grammar))
            kestrel::fuzz::fault(accepted ? "a text off the grammar accepted"
                                          : "a text of the grammar refused",
                                 text);
    }
    if (!accepted)
        return 0;
    if ((!parts.attach.empty() && !IsWord(parts.attach)) ||
        (parts.hasLayer != !parts.layer.empty()) ||
        (parts.hasLayer && !IsWord(parts.layer)) ||
        (!parts.order.empty() && !IsWord(parts.order)))
        kestrel::fuzz::fault("a part that is not a word", text);
    std::string unblanked;
    for (char c : text)
        if (c != ' ')
            unblanked += c;
    const std::string joined = Joined(parts);
    if (unblanked != joined)
        kestrel::fuzz::fault("the parts are not the text without its blanks", joined);
    ParticlePlacement::Parts again;
    if (!ParticlePlacement::Scan(joined, again) || again.attach != parts.attach ||
        again.layer != parts.layer || again.order != parts.order ||
        again.hasLayer != parts.hasLayer)
        kestrel::fuzz::fault("the parts written without blanks scan differently", joined);
    return 0;
}
