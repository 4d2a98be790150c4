/*
 * Renders a parameter record as one JSON line, choosing for each key whether its value is shown or
 * replaced. LogText asks CarriesCredential, which tests how the whole lower-cased key ends and
 * then compares its separate words with a fixed list. The choice rests on the key alone; values
 * are not inspected.
 */
#include "app/PageParameters.h"

#include <array>
#include <cctype>
#include <vector>

#include "data/JsonText.h"

namespace kestrel {
namespace {

constexpr std::array<std::string_view, 18> CredentialWords = {
    "auth", "cookie", "credential", "credentials", "hash",   "key",
    "pass", "passwd", "password",   "pwd",         "secret", "session",
    "sid",  "sig",    "sign",       "signature",   "ticket", "token"};
constexpr std::array<std::string_view, 4> CredentialEndings = {"token", "key", "secret", "sig"};

// "viewerID" gives "viewer" and "id", while "APIKey" has no lower-to-upper step and stays
// "apikey", which the ending test catches instead. A trailing separator leaves an empty last word,
// which matches nothing.
std::vector<std::string> Words(std::string_view key) {
    std::vector<std::string> words(1);
    char previous = 0;
    for (char c : key) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            if (!words.back().empty())
                words.emplace_back();
        } else {
            if (std::isupper(u) && std::islower(static_cast<unsigned char>(previous)) &&
                !words.back().empty())
                words.emplace_back();
            words.back() += static_cast<char>(std::tolower(u));
        }
        previous = c;
    }
    return words;
}

}  // namespace

bool PageParameters::CarriesCredential(std::string_view key) {
    std::string lower;
    for (char c : key)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Endings ignore word borders and so hide more than the word list does: "monkey" ends with
    // "key" and is hidden too.
    for (std::string_view ending : CredentialEndings)
        if (lower.size() >= ending.size() &&
            std::string_view(lower).substr(lower.size() - ending.size()) == ending)
            return true;
    for (const std::string& word : Words(key))
        for (std::string_view credential : CredentialWords)
            if (word == credential)
                return true;
    return false;
}

std::string PageParameters::LogText(const Record& parameters) {
    Record shown;
    for (const auto& [key, value] : parameters)
        shown.append(key, CarriesCredential(key) ? Value(Hidden) : value);
    return JsonText::compact(Value(std::move(shown)));
}

}  // namespace kestrel
