#pragma once
// The level's settings for one kind of special item. Pooled: Create takes a record from the
// class's free list, dispose puts it back, after which the former holder must not use it.

#include <cstdint>
#include <optional>
#include <string>

namespace kestrel {
class IStore;
}  // namespace kestrel

namespace match3 {

class SpecialGeneratorMode;
class SpecialGeneratorType;

class SpecialGenerator {
public:
    // 100 % in units of `percent`.
    static constexpr int32_t FullCount = 10000;

    // max 0, percent 0, count -1 (no limit), mode "generate", no texts.
    static SpecialGenerator* Create(const SpecialGeneratorType& type);
    void dispose();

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
