#pragma once
// The fixed set of locales: each names its language, the plural rule family that chooses
// between the plural variants of a text template, and its writing direction. Every value
// here is immutable and lives for the whole process.

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class TextDirection {
public:
    static const TextDirection LTR;
    static const TextDirection RTL;

    const std::string& id() const { return id_; }

private:
    explicit TextDirection(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

// An ordered list of tests on the plural variable's value; a family of n tests has n + 1
// variants: the first test that answers yes picks its own index, none picks the last
// variant (whatever number of variants a template gives).
class PluralizeRules {
public:
    using Test = bool (*)(double);

    static const PluralizeRules Russian;
    static const PluralizeRules English;
    static const PluralizeRules French;
    static const PluralizeRules Portuguese;
    static const PluralizeRules Polish;
    static const PluralizeRules Neutral;

    const std::string& id() const { return id_; }
    const std::vector<Test>& tests() const { return tests_; }
    // The index of the first test that answers yes; tests().size() when none does.
    size_t variantFor(double value) const;

private:
    PluralizeRules(std::string id, std::vector<Test> tests)
        : id_(std::move(id)), tests_(std::move(tests)) {}
    std::string id_;
    std::vector<Test> tests_;
};

class Locale {
public:
    const std::string& id() const { return id_; }
    const std::string& language() const { return language_; }
    const PluralizeRules& pluralRules() const { return *pluralRules_; }
    const TextDirection& direction() const { return *direction_; }

    // Every locale, in the table's fixed order.
    static const std::vector<Locale>& Locales();
    // The locale of the id; an unknown id raises "bad locale '<id>'".
    static const Locale& Get(std::string_view id);
    static const Locale* Find(std::string_view id);
    static const Locale* FindByLang(std::string_view language);

    Locale(std::string id, std::string language, const PluralizeRules& rules,
           const TextDirection& direction)
        : id_(std::move(id)),
          language_(std::move(language)),
          pluralRules_(&rules),
          direction_(&direction) {}

private:
    std::string id_;
    std::string language_;
    const PluralizeRules* pluralRules_;
    const TextDirection* direction_;
};

}  // namespace kestrel
