/*
 * Keeps the locked cells as a sorted set of spiral indices and converts to and from row and column
 * at the edges. Make and Read both create the padlock on the heap, and dispose ends its life. The
 * stored form goes through read and store, which use the same keys.
 */
#include "match3/level/padlock/Padlock.h"

#include <memory>
#include <optional>

#include "crypto/SHA1.h"
#include "log/Logger.h"
#include "match3/level/Coord.h"
#include "match3/level/LevelTaskType.h"
#include "math/MathExt.h"
#include "platform/Platform.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

using kestrel::MathExt;

Padlock* Padlock::Make() {
    auto* p = new Padlock();
    p->guid = FreshGuid();
    return p;
}

Padlock* Padlock::Read(kestrel::IRead& read) {
    const auto deleter = [](Padlock* p) { p->dispose(); };
    // The destructor is private, so the guard needs its own deleter. It disposes the half-read
    // padlock when read throws; release then hands a complete one to the caller.
    std::unique_ptr<Padlock, decltype(deleter)> p(new Padlock(), deleter);
    p->read(read);
    return p.release();
}

std::string Padlock::FreshGuid() {
    const std::vector<uint8_t> bytes = kestrel::platform::Platform::random().secureBytes(32);
    // A SHA-1 digest has 20 bytes, so the guid is 40 hexadecimal digits long.
    return kestrel::SHA1::hexDigest(bytes);
}

bool Padlock::contains(int32_t row, int32_t column) const {
    // A cell out of range has no index and counts as not contained, whereas add raises an error
    // for it.
    const auto index = MathExt::SpiralIndexIfInRange(row, column);
    return index && cells_.count(*index) != 0;
}

void Padlock::add(int32_t row, int32_t column) {
    // The set ignores a cell that is already there.
    cells_.insert(MathExt::NormalToSpiral(row, column));
}

void Padlock::remove(int32_t row, int32_t column) {
    // Removing a cell that is out of range or not in the set does nothing.
    if (const auto index = MathExt::SpiralIndexIfInRange(row, column))
        cells_.erase(*index);
}

std::vector<const Coord*>& Padlock::getCoords(std::vector<const Coord*>& out) const {
    out.clear();
    kestrel::IPair position;
    for (int32_t key : cells_) {
        // The pair holds the row in x and the column in y.
        MathExt::SpiralToNormal(key, position);
        out.push_back(&Coord::Get(position.x, position.y));
    }
    return out;
}

void Padlock::read(kestrel::IRead& read) {
    const std::optional<std::string> stored = read.readString("guid", std::nullopt);
    guid = stored && !stored->empty() ? *stored : FreshGuid();
    // Cells and tasks are added to those already held; nothing is cleared first.
    if (read.beginReadList("coords")) {
        while (read.beginReadListElement()) {
            // Read in its own statement because C++ does not fix the order in which function
            // arguments are evaluated.
            const int32_t row = read.readInt("row", 0);
            add(row, read.readInt("col", 0));
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadList("tasks")) {
        while (read.beginReadListElement()) {
            const std::optional<std::string> id = read.readString("type", std::nullopt);
            const LevelTaskType* type = id ? LevelTaskType::Find(*id) : nullptr;
            if (type) {
                tasks.push_back(LevelTask::Make(*type, read.readInt("count", 0)));
            } else {
                kestrel::Log.warning(
                    "level", "Invalid task type $(type)",
                    kestrel::Record{{"type", id ? kestrel::Value(*id) : kestrel::Value(nullptr)}});
            }
            // Reached for an unknown type too, so the reader moves on to the next task.
            read.endReadListElement();
        }
        read.endReadList();
    }
}

void Padlock::store(kestrel::IStore& store) const {
    store.storeText("guid", guid);
    store.storeListBegin("coords");
    kestrel::IPair position;
    // The set is sorted, so the same cells are written in the same order however they were added.
    for (int32_t key : cells_) {
        MathExt::SpiralToNormal(key, position);
        store.storeListElementBegin();
        store.storeInt("row", position.x);
        store.storeInt("col", position.y);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeListBegin("tasks");
    for (const LevelTask& task : tasks) {
        store.storeListElementBegin();
        store.storeStringID("type", task.type->id);
        store.storeInt("count", task.count);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void Padlock::dispose() {
    tasks.clear();
    // Works only for an object made with new, which the private constructor and destructor
    // enforce.
    delete this;
}

}  // namespace match3
