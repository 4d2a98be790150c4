/*
 * Chooses a plural variant from a number and finds locales in a fixed table. Tests on a double
 * form ordered families; variantFor runs them in turn, and the position of the first match is the
 * variant index. Locale entries keep pointers to the families and directions defined here, so
 * copying a locale shares them. Find and FindByLang scan the table from the start and return
 * pointers into it, and Get turns a failed Find into an error.
 */
#include "text/Locale.h"

#include <cmath>
#include <cstdint>

#include "error/Error.h"

namespace kestrel {
namespace {

// The fraction dropped towards zero, kept to 32 bits (not-a-number and infinities give 0).
int32_t Cut(double value) {
    if (!std::isfinite(value))
        return 0;
    // Reducing modulo 2^32 first keeps the cast in range, since converting an out-of-range double
    // to an integer is undefined: 4294967297.5 becomes 1.
    double t = std::fmod(std::trunc(value), 4294967296.0);
    // fmod keeps the sign of its first operand, so -1 is lifted to 4294967295, which casts back to
    // -1.
    if (t < 0)
        t += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(t));
}

bool EqualsOne(double v) {
    return v == 1;
}

// Takes fractions too: 0, 0.5 and 1.99 pass, 2 and -1 do not.
bool FrenchOne(double v) {
    return v >= 0 && v < 2;
}

bool PortugueseOne(double v) {
    return v == 0 || v == 1;
}

// The fraction is dropped, so 22.7 passes as 22. The check on the last two digits keeps out 12 to
// 14, while 112 fails and 102 passes.
bool PolishFew(double v) {
    int32_t a = Cut(std::fmod(v, 10));
    int32_t b = Cut(std::fmod(v, 100));
    return b != 12 && b != 13 && b != 14 && (a == 2 || a == 3 || a == 4);
}

bool IsWhole(double v) {
    // An infinity or not-a-number gives a not-a-number difference, which never equals 0, so
    // neither counts as whole.
    return v - std::floor(v) == 0;
}

bool RussianOne(double v) {
    if (!IsWhole(v))
        return false;
    int32_t n = Cut(v);
    return n % 10 == 1 && n % 100 != 11;
}

// Fractions answer yes here, so 1.5 gets index 1. So does not-a-number, which is what a missing
// variable becomes.
bool RussianFew(double v) {
    if (!IsWhole(v))
        return true;
    int32_t n = Cut(v);
    int32_t a = n % 10;
    int32_t b = n % 100;
    return (a == 2 || a == 3 || a == 4) && b != 12 && b != 13 && b != 14;
}

}  // namespace

const TextDirection TextDirection::LTR("LTR");
const TextDirection TextDirection::RTL("RTL");

// The order of the tests is the order of the variants in a template: 21 gives 0, 3 gives 1, and 5
// or 11 passes neither test and gives 2.
const PluralizeRules PluralizeRules::Russian("russian", {RussianOne, RussianFew});
const PluralizeRules PluralizeRules::English("english", {EqualsOne});
const PluralizeRules PluralizeRules::French("french", {FrenchOne});
const PluralizeRules PluralizeRules::Portuguese("portuguese", {PortugueseOne});
const PluralizeRules PluralizeRules::Polish("polish", {EqualsOne, PolishFew});
const PluralizeRules PluralizeRules::Neutral("neutral", {});

size_t PluralizeRules::variantFor(double value) const {
    for (size_t i = 0; i < tests_.size(); ++i)
        if (tests_[i](value))
            return i;
    return tests_.size();
}

const std::vector<Locale>& Locale::Locales() {
    const auto& ru = PluralizeRules::Russian;
    const auto& en = PluralizeRules::English;
    const auto& fr = PluralizeRules::French;
    const auto& pt = PluralizeRules::Portuguese;
    const auto& pl = PluralizeRules::Polish;
    const auto& nt = PluralizeRules::Neutral;
    const auto& ltr = TextDirection::LTR;
    const auto& rtl = TextDirection::RTL;
    // Built once, on the first call, and never changed, so pointers to its elements stay valid.
    static const std::vector<Locale> locales{
        {"ru-RU", "ru", ru, ltr}, {"en-US", "en", en, ltr}, {"de-DE", "de", en, ltr},
        {"es-ES", "es", en, ltr}, {"fr-FR", "fr", fr, ltr}, {"pt-BR", "pt", pt, ltr},
        {"pl-PL", "pl", pl, ltr}, {"nl-NL", "nl", en, ltr}, {"tr-TR", "tr", en, ltr},
        {"ar-SA", "ar", en, rtl}, {"hi-IN", "hi", en, ltr}, {"fil-PH", "fil", nt, ltr},
        {"da-DK", "da", nt, ltr}, {"sv-SE", "sv", nt, ltr}, {"it-IT", "it", nt, ltr},
        {"nb-NO", "nb", nt, ltr}, {"fi-FI", "fi", nt, ltr}, {"el-GR", "el", nt, ltr},
        {"id-ID", "id", nt, ltr}, {"ja-JP", "ja", nt, ltr}, {"zh-CN", "zh", nt, ltr},
        {"ko-KR", "ko", nt, ltr}, {"bg-BG", "bg", nt, ltr}, {"ca-ES", "ca", nt, ltr},
        {"hr-HR", "hr", nt, ltr}, {"cs-CZ", "cs", nt, ltr}, {"iw-IL", "iw", nt, rtl},
        {"hu-HU", "hu", nt, ltr}, {"ms-MY", "ms", nt, ltr}, {"sk-SK", "sk", nt, ltr},
        {"ro-RO", "ro", nt, ltr}, {"vi-VN", "vi", nt, ltr}, {"ka-GE", "ka", nt, ltr},
        {"uk-UA", "uk", nt, ltr},
    };
    return locales;
}

const Locale& Locale::Get(std::string_view id) {
    const Locale* locale = Find(id);
    if (!locale)
        throw Error("bad locale '" + std::string(id) + "'");
    return *locale;
}

const Locale* Locale::Find(std::string_view id) {
    for (const Locale& locale : Locales())
        if (locale.id() == id)
            return &locale;
    return nullptr;
}

const Locale* Locale::FindByLang(std::string_view language) {
    for (const Locale& locale : Locales())
        if (locale.language() == language)
            return &locale;
    return nullptr;
}

}  // namespace kestrel
