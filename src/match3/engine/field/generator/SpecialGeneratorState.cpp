/*
 * Makes, recycles, stores and restores the states that SpecialGeneration works with. Read builds
 * on Make and then overwrites what the archive holds, so whatever is missing keeps a defined
 * start. save and Read have to change together: save leaves out a value when Read's default stands
 * for it. Text that names counter tasks is turned into task pointers here too.
 */
#include "match3/engine/field/generator/SpecialGeneratorState.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "log/Logger.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/level/CellTagSet.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

// The pool may hand out a state that was used before, so every field is set here. A field added to
// the class must be set here as well, or it would carry over from an earlier use.
SpecialGeneratorState* SpecialGeneratorState::Make(const SpecialGeneratorType& type,
                                                   const SpecialGeneratorMode& mode, int32_t max,
                                                   int32_t percent, int32_t count) {
    SpecialGeneratorState* state = kestrel::FreeList<SpecialGeneratorState>::Shared().Take();
    state->type = &type;
    state->mode = &mode;
    state->max = max;
    state->percent = percent;
    state->count = count;
    state->accumulator = 0;
    state->tag = nullptr;
    state->enabled = false;
    state->sequence.reset();
    state->tasks.clear();
    // A fixed start instead of the former user's position; the caller puts its own seed in
    // afterwards.
    state->rng.initialize(0, 0);
    return state;
}

// Lets go of the sequence and tasks now, not at the next Make. The numbers may stay, as Make
// overwrites them. Give comes last, because from then on the state belongs to the pool.
void SpecialGeneratorState::dispose() {
    type = nullptr;
    mode = nullptr;
    tag = nullptr;
    sequence.reset();
    tasks.clear();
    kestrel::FreeList<SpecialGeneratorState>::Shared().Give(this);
}

void SpecialGeneratorState::save(kestrel::IStore& store, const CellTagSet& levelTags) const {
    store.storeStringID("type", type->id);
    store.storeStringID("mode", mode->id);
    store.storeInt("acc", accumulator);
    store.storeInt("max", max);
    store.storeInt("count", count);
    store.storeInt("percent", percent);
    if (tag) {
        const std::vector<CellTag*>& tags = levelTags.getTags();
        // The tag is looked up by address. One that is not in the given set is not written, and
        // the state then reads back without a tag.
        const auto at = std::find(tags.begin(), tags.end(), tag);
        if (at != tags.end())
            store.storeInt("tag", static_cast<int32_t>(at - tags.begin()));
    }
    // Only false is written; Read takes a missing entry as true.
    if (!enabled)
        store.storeBoolean("enabled", false);
    if (sequence) {
        store.storeObjectBegin("seq");
        sequence::GeneratorRegistry::Save(*sequence, store);
        store.storeObjectEnd();
    }
    if (!tasks.empty()) {
        store.storeListBegin("tasks");
        for (const TaskType* task : tasks) {
            store.storeListElementBegin();
            store.storeStringID("id", task->id());
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    // Keeps the generator's position, so a restored state goes on with the same draws.
    store.storeObjectBegin("rng");
    rng.save(store);
    store.storeObjectEnd();
}

SpecialGeneratorState* SpecialGeneratorState::Read(kestrel::IRead& archive,
                                                   const CellTagSet& levelTags) {
    const std::optional<std::string> typeId = archive.readString("type", std::nullopt);
    const std::optional<std::string> modeId = archive.readString("mode", std::nullopt);
    const SpecialGeneratorType* type = typeId ? SpecialGeneratorType::Find(*typeId) : nullptr;
    const SpecialGeneratorMode* mode = modeId ? SpecialGeneratorMode::Find(*modeId) : nullptr;
    // This check and the one on the tag index come before Make, so a refused record has taken
    // nothing from the pool.
    if (!type || !mode)
        throw EngineExternalError("invalid_specialgen", "Invalid special generator");
    const int32_t accumulator = archive.readInt("acc", 0);
    const int32_t max = archive.readInt("max", 0);
    // A missing count means no limit, but a missing max is 0, which leaves no shortfall and so no
    // pieces.
    const int32_t count = archive.readInt("count", -1);
    const int32_t percent = archive.readInt("percent", 0);
    const int32_t tagIndex = archive.readInt("tag", -1);
    // With 3 tags in the level -1 to 2 pass, -1 standing for no tag, and 3 is refused.
    if (tagIndex < -1 || tagIndex >= levelTags.count()) {
        throw EngineExternalError("invalid_specialgen", "Invalid special generator: tag index " +
                                                            std::to_string(tagIndex) +
                                                            " is outside -1 to " +
                                                            std::to_string(levelTags.count() - 1));
    }
    // The sequence below can throw while the state is already taken; the deleter then gives it
    // back to the pool.
    std::unique_ptr<SpecialGeneratorState, void (*)(SpecialGeneratorState*)> state(
        Make(*type, *mode, max, percent, count), [](SpecialGeneratorState* s) { s->dispose(); });
    state->accumulator = accumulator;
    state->tag = tagIndex >= 0 ? &levelTags.getAt(tagIndex) : nullptr;
    state->enabled = archive.readBoolean("enabled", true);
    if (archive.beginReadObject("seq")) {
        state->sequence = sequence::GeneratorRegistry::Read(archive);
        archive.endReadObject();
    }
    if (archive.beginReadList("tasks")) {
        while (archive.beginReadListElement()) {
            const std::optional<std::string> id = archive.readString("id", std::nullopt);
            // A missing id is skipped like an unknown one, and the element is closed either way so
            // that the next can be read.
            if (TaskType* task = id ? TaskTypeRegistry::Get(*id) : nullptr)
                state->tasks.push_back(task);
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    // Without this record the rng keeps the start that Make gave it.
    if (archive.beginReadObject("rng")) {
        state->rng.read(archive);
        archive.endReadObject();
    }
    return state.release();
}

// Appends to the tasks already there, and an id named twice is added twice, so it counts double in
// countForGenerator.
void SpecialGeneratorState::fillTasksFrom(std::string_view text) {
    size_t start = 0;
    // The bound includes the size, so an empty text takes one round with a blank piece. For "ab
    // cd" the start goes from 0 to 3 to 6, past the size of 5, and the loop ends.
    while (start <= text.size()) {
        // Only the space splits: two in a row give an empty piece, skipped below, while ids joined
        // by a tab are looked up as one.
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos)
            continue;
        if (TaskType* task = TaskTypeRegistry::Get(piece)) {
            tasks.push_back(task);
            continue;
        }
        kestrel::Log.warning("specialgen", "No such counter task '$(task)'",
                             kestrel::Record{{"task", std::string(piece)}});
    }
}

void SpecialGeneratorState::setAccumulator(int64_t value) {
    // The range is tested before the narrowing cast. Example: 2147483000 + 1000 is above
    // 2147483647 and stops there, still a positive chance.
    if (value > std::numeric_limits<int32_t>::max())
        accumulator = std::numeric_limits<int32_t>::max();
    else if (value < std::numeric_limits<int32_t>::min())
        accumulator = std::numeric_limits<int32_t>::min();
    else
        accumulator = static_cast<int32_t>(value);
}

}  // namespace match3
