#pragma once
// The level's settings for one kind of special item. Pooled: Create takes a record from the
// class's free list, dispose puts it back, after which the former holder must not use it.

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Level;
class LevelParserBase;
class SpecialGeneratorMode;
class SpecialGeneratorType;

class SpecialGenerator {
public:
    // 100 % in units of `percent`.
    static constexpr int32_t FullCount = 10000;

    // max 0, percent 0, count -1 (no limit), mode "generate", no texts.
    static SpecialGenerator* Create(const SpecialGeneratorType& type);
    void dispose();

    // Reads one record of a level file's "special-generators" list into the level's
    // generator of its type (made when the level has none, so a second record of a type
    // overwrites the first). The older types "trophy" and "fishes" read as "fish" with a
    // conversion message on the parser. Raises LevelParseError "invalid_generator_type"
    // when "type" names no type.
    static void Parse(LevelParserBase& parser, Level& level, kestrel::IRead& read);

    // "type", "max", "percent", "count" (only when 0 or more), "mode", "seq", "counters",
    // "tag" (the texts as stored texts; an unset text is left out or written as null,
    // as the store does it).
    void store(kestrel::IStore& store) const;

    const SpecialGeneratorType& type() const { return *type_; }

    // The most items of the kind on the field at once.
    int32_t max = 0;
    // The production rate, FullCount meaning 100 %.
    int32_t percent = 0;
    // How many items may still be produced: -1 no limit.
    int32_t count = -1;
    const SpecialGeneratorMode* mode = nullptr;
    std::optional<std::string> sequence;
    std::optional<std::string> counters;
    // The cell tag that limits where items appear; empty or blank means "SpecialGen".
    std::optional<std::string> tag;

private:
    const SpecialGeneratorType* type_ = nullptr;
};

}  // namespace match3
