/*
 * Moves special generator settings between the pool, a level and the stored form. Create and
 * dispose bracket the life of a pooled record, Parse fills the record a level holds for a type,
 * and store writes the keys that Parse reads.
 */
#include "match3/level/generator/SpecialGenerator.h"

#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelParserBase.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The result borrows the characters of the string, so it is valid only while that string lives
// unchanged. Unset stays unset and does not turn into an empty text.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return std::string_view(*text);
}

}  // namespace

SpecialGenerator* SpecialGenerator::Create(const SpecialGeneratorType& type) {
    SpecialGenerator* g = kestrel::FreeList<SpecialGenerator>::Immortal().Take();
    g->type_ = &type;
    // A record from the pool may carry values of its former use, so each field is set again here.
    g->max = 0;
    g->percent = 0;
    g->count = -1;
    g->mode = &SpecialGeneratorMode::Generate;
    g->sequence.reset();
    g->counters.reset();
    g->tag.reset();
    return g;
}

void SpecialGenerator::dispose() {
    sequence.reset();
    counters.reset();
    tag.reset();
    // From here until Create sets a type again, type() and store would dereference null.
    type_ = nullptr;
    kestrel::FreeList<SpecialGenerator>::Immortal().Give(this);
}

void SpecialGenerator::Parse(LevelParserBase& parser, Level& level, kestrel::IRead& read) {
    const std::optional<std::string> id = read.readString("type", std::nullopt);
    const SpecialGeneratorType* type = nullptr;
    // An unset id equals neither text, so a missing "type" reaches the error below.
    if (id == "trophy" || id == "fishes") {
        type = &SpecialGeneratorType::Fish;
        parser.warning("Obsolete special gen for 'fishes' replaced with 'fish'");
    } else if (id) {
        type = SpecialGeneratorType::Find(*id);
    }
    if (!type)
        throw LevelParseError("invalid_generator_type",
                              "invalid generator type '" + id.value_or("null") + "'");

    // Asked for only after the type is known, so a record with a bad type leaves the level
    // unchanged.
    SpecialGenerator& generator = level.getSpecialGenerator(*type);
    // Absent keys overwrite too: a record with max 5 followed by one of the same type with only
    // percent 300 ends with max 0.
    generator.max = read.readInt("max", 0);
    generator.percent = read.readInt("percent", 0);
    generator.count = read.readInt("count", -1);
    const std::optional<std::string> mode = read.readString("mode", std::nullopt);
    const SpecialGeneratorMode* found = mode ? SpecialGeneratorMode::Find(*mode) : nullptr;
    // A missing or unknown mode becomes Spawn, although Create starts with Generate.
    generator.mode = found ? found : &SpecialGeneratorMode::Spawn;
    generator.sequence = read.readString("seq", std::nullopt);
    generator.counters = read.readString("counters", std::nullopt);
    generator.tag = read.readString("tag", std::nullopt);
}

void SpecialGenerator::store(kestrel::IStore& store) const {
    store.storeStringID("type", type_->id);
    store.storeInt("max", max);
    store.storeInt("percent", percent);
    // A count of 0 has to be written, since an absent key reads back as -1, no limit.
    if (count >= 0)
        store.storeInt("count", count);
    store.storeStringID("mode", mode->id);
    store.storeText("seq", view(sequence));
    store.storeText("counters", view(counters));
    store.storeText("tag", view(tag));
}

}  // namespace match3
