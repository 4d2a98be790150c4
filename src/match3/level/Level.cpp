/*
 * Keeps the lists, slots and deep copies of a level document. Waves and zones sit in ordered lists
 * of owned pointers, while a special generator sits in the slot whose index its type has in
 * SpecialGeneratorType::All. A copy is written to bytes, parsed into a scratch level that all
 * levels share and then swapped in, so the target changes only after the whole read has succeeded.
 * That shared state allows one copy at a time.
 */
#include "match3/level/Level.h"

#include <algorithm>

#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/OwnedList.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "utils/VectorSort.h"

namespace match3 {

namespace {

template <class T>
int32_t indexIn(const std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// What copyFrom uses, shared by all levels: the writer, the parser, the byte buffer of the
// file and the scratch level the file is read into.
struct CopyTools {
    LevelWriter writer;
    LevelGenericParser parser;
    kestrel::ByteArray buffer;
    Level scratch;
};

// Made on the first copy and never destroyed, so it takes no part in the order of static
// destruction at exit.
CopyTools& copyTools() {
    static auto* tools = new CopyTools();
    return *tools;
}

// Erases the first match without disposing it, so ownership passes to the caller.
template <class T>
int32_t takeOut(std::vector<T*>& list, const T* item) {
    const int32_t index = indexIn(list, item);
    if (index >= 0)
        list.erase(list.begin() + index);
    return index;
}

}  // namespace

// Disposes what is held by raw pointer; field, info, script and tags are destroyed as members
// afterwards.
Level::~Level() {
    resetSpecialGenerators();
    resetWaves();
    resetZones();
}

void Level::reset() {
    field.reset();
    info.reset();
    script.reset();
    resetSpecialGenerators();
    resetWaves();
    resetZones();
    tags.reset();
}

int32_t Level::removeWave(Wave* wave) {
    return takeOut(waves_, wave);
}

int32_t Level::moveWave(Wave* wave, int32_t target) {
    const int32_t index = takeOut(waves_, wave);
    if (index < 0)
        return -1;
    const auto size = static_cast<int32_t>(waves_.size());
    // The size is taken after the removal: moving A in A B C D to 2 leaves B C D and gives B C A
    // D, and a target of 9 is clamped to 3, the end.
    const int32_t at = std::clamp(target, 0, size);
    waves_.insert(waves_.begin() + at, wave);
    return index;
}

// With duplicate names the first wave in list order wins; nullptr when none matches.
Wave* Level::findWave(std::string_view name) const {
    for (Wave* wave : waves_) {
        if (wave->name == name)
            return wave;
    }
    return nullptr;
}

int32_t Level::getWaveIndex(const Wave* wave) const {
    return indexIn(waves_, wave);
}

void Level::resetWaves() {
    OwnedList::DisposeAll(waves_);
}

// The zone comes out undisposed and belongs to the caller; -1 when it was not in the list.
int32_t Level::removeZone(Zone* zone) {
    return takeOut(zones_, zone);
}

void Level::resetZones() {
    OwnedList::DisposeAll(zones_);
}

// Types are matched by address, so the argument must be one of the objects in All; for another
// object the result would be All.size(), one past the last slot.
size_t Level::slotOf(const SpecialGeneratorType& type) {
    const auto& all = SpecialGeneratorType::All;
    return static_cast<size_t>(std::find(all.begin(), all.end(), &type) - all.begin());
}

SpecialGenerator* Level::findSpecialGenerator(const SpecialGeneratorType& type) const {
    return specialGenerators_[slotOf(type)];
}

SpecialGenerator& Level::getSpecialGenerator(const SpecialGeneratorType& type) {
    SpecialGenerator*& slot = specialGenerators_[slotOf(type)];
    if (!slot)
        slot = SpecialGenerator::Create(type);
    return *slot;
}

void Level::getSpecialGenerators(std::vector<const SpecialGeneratorType*>& out) const {
    out.clear();
    for (size_t i = 0; i < specialGenerators_.size(); ++i) {
        if (specialGenerators_[i])
            out.push_back(SpecialGeneratorType::All[i]);
    }
    // Slots follow the order of All, which need not be the order of the ids.
    kestrel::VectorSort::Sort(out,
                              [](const SpecialGeneratorType* a, const SpecialGeneratorType* b) {
                                  return a->id < b->id ? -1 : (b->id < a->id ? 1 : 0);
                              });
}

void Level::removeSpecialGenerator(const SpecialGeneratorType& type) {
    SpecialGenerator*& slot = specialGenerators_[slotOf(type)];
    if (!slot)
        return;
    SpecialGenerator* generator = slot;
    // The slot is emptied first, so a lookup made while the generator is being disposed finds
    // none.
    slot = nullptr;
    generator->dispose();
}

void Level::resetSpecialGenerators() {
    for (SpecialGenerator*& slot : specialGenerators_) {
        if (!slot)
            continue;
        SpecialGenerator* generator = slot;
        slot = nullptr;
        generator->dispose();
    }
}

void Level::copyFrom(Level& other) {
    CopyTools& tools = copyTools();
    tools.buffer.clear();
    tools.writer.saveBinary(other, tools.buffer);
    tools.buffer.setPosition(0);
    try {
        tools.parser.parseData(tools.scratch, tools.buffer);
    } catch (...) {
        // The parse may have left the scratch level partly filled; it is emptied for the next
        // copy, and this level has not been touched yet.
        tools.scratch.reset();
        throw;
    }
    swapContents(tools.scratch);
    // The scratch level now holds this level's former contents, which are released here.
    tools.scratch.reset();
}

void Level::swapContents(Level& other) {
    info.swap(other.info);
    field.swap(other.field);
    script.swap(other.script);
    tags.swap(other.tags);
    waves_.swap(other.waves_);
    zones_.swap(other.zones_);
    specialGenerators_.swap(other.specialGenerators_);
}

void Level::visitCells(const CellCallback& callback) {
    field.cells.visit(callback);
    // The size is read again on each pass, so waves appended by the callback are visited too.
    for (size_t i = 0; i < waves_.size(); ++i)
        waves_[i]->cells.visit(callback);
}

}  // namespace match3
