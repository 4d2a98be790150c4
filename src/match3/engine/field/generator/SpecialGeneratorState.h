#pragma once
// One special generator of a field: what it makes (type), how it makes it (mode), how many of
// its pieces the active board should hold (max), its rate per missing piece in 1/10000 of a
// piece (percent), how many it may still make (count, -1 without limit) and the chance it has
// gathered so far (accumulator). Custom types carry a generator sequence for their content and
// the counter tasks that tell how many of their pieces stand on the board. Pooled: Make takes a
// state from the free list, dispose gives it back.

#include <cstdint>
#include <string_view>
#include <vector>

#include "match3/engine/field/generator/sequence/instances/Generator.h"
#include "random/JavaLCG.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellTag;
class CellTagSet;
class SpecialGeneratorMode;
class SpecialGeneratorType;
class TaskType;

class SpecialGeneratorState {
public:
    // One whole piece in units of `accumulator` and `percent`.
    static constexpr int32_t FullCount = 10000;

    // Accumulator 0, disabled, no tag, sequence or tasks; the caller seeds `rng`.
    static SpecialGeneratorState* Make(const SpecialGeneratorType& type,
                                       const SpecialGeneratorMode& mode, int32_t max,
                                       int32_t percent, int32_t count);
    void dispose();

    // The state's record of an engine snapshot: "type", "mode", "acc", "max", "count",
    // "percent", "tag" (its index in the level's tags) only with a tag, "enabled" only when
    // false, "seq" only with a sequence, "tasks" only with tasks, "rng".
    void save(kestrel::IStore& store, const CellTagSet& levelTags) const;
    // A state from its record. EngineExternalError "invalid_specialgen": "Invalid special
    // generator" for a missing or unknown type or mode, and naming the index for a tag index
    // the level does not have; the sequence's own errors pass through. Counter task ids the
    // registry does not know are skipped.
    static SpecialGeneratorState* Read(kestrel::IRead& archive, const CellTagSet& levelTags);

    // Appends the counter tasks named in the text, one id per blank-separated piece; an id
    // the registry does not know is logged on "specialgen" and skipped.
    void fillTasksFrom(std::string_view text);

    // Sets the accumulator to the value, stopped at the 32-bit range: a sum that wrapped to a
    // negative value would stop the generator for good.
    void setAccumulator(int64_t value);

    const SpecialGeneratorType* type = nullptr;
    const SpecialGeneratorMode* mode = nullptr;
    int32_t max = 0;
    int32_t percent = 0;
    int32_t count = -1;
    int32_t accumulator = 0;
    const CellTag* tag = nullptr;
    bool enabled = false;
    sequence::GeneratorPtr sequence;
    std::vector<TaskType*> tasks;
    kestrel::JavaLCG rng;
};

}  // namespace match3
