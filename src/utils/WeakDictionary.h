#pragma once
// Non-negative integer keys to objects that the dictionary does not keep alive. Entries live
// in chunks (entry with key k in chunk k mod the number of chunks); when more entries were put
// than the capacity, dead entries are dropped and, if the live ones still fill more than two
// thirds of it, the chunks and the capacity double. An entry is gone once its object is.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "error/Error.h"

namespace kestrel {

template <class T>
class WeakDictionary {
public:
    static constexpr int32_t InitialCapacity = 32;

    // The same object in the same chunk gets the new key. A negative key raises a RangeError.
    void put(int32_t key, const std::shared_ptr<T>& value) {
        if (key < 0)
            throw RangeError("WeakDictionary.put: negative key " + std::to_string(key));
        std::vector<Entry>& chunk = chunks_[chunkOf(key)];
        bool stored = false;
        for (Entry& entry : chunk) {
            if (sameObject(entry.object, value)) {
                entry.key = key;
                stored = true;
                break;
            }
        }
        if (!stored)
            chunk.push_back({value, key});
        ++size_;
        if (size_ > capacity_)
            compact();
    }

    // A live object stored under the key (any one when several are), or null.
    std::shared_ptr<T> tryGet(int32_t key) const {
        if (key < 0)
            return nullptr;
        for (const Entry& entry : chunks_[chunkOf(key)]) {
            if (entry.key != key)
                continue;
            if (std::shared_ptr<T> object = entry.object.lock())
                return object;
        }
        return nullptr;
    }

    // Removes every entry; the chunks and the capacity stay.
    void clear() {
        for (std::vector<Entry>& chunk : chunks_)
            chunk.clear();
        size_ = 0;
    }

    int32_t size() const { return size_; }
    int32_t capacity() const { return capacity_; }
    size_t chunkCount() const { return chunks_.size(); }

private:
    struct Entry {
        std::weak_ptr<T> object;
        int32_t key;
    };

    size_t chunkOf(int32_t key) const { return static_cast<size_t>(key) % chunks_.size(); }

    static bool sameObject(const std::weak_ptr<T>& a, const std::shared_ptr<T>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    void compact() {
        int32_t live = 0;
        for (std::vector<Entry>& chunk : chunks_) {
            std::erase_if(chunk, [](const Entry& e) { return e.object.expired(); });
            live += static_cast<int32_t>(chunk.size());
        }
        size_ = live;
        // size * 3 / 2 > capacity as an exact comparison (no integer division rounding down).
        if (static_cast<int64_t>(size_) * 3 <= static_cast<int64_t>(capacity_) * 2)
            return;
        const size_t oldCount = chunks_.size();
        chunks_.resize(oldCount * 2);
        for (size_t i = 0; i < oldCount; ++i) {
            std::vector<Entry>& chunk = chunks_[i];
            for (size_t j = 0; j < chunk.size();) {
                const size_t target = chunkOf(chunk[j].key);
                if (target == i) {
                    ++j;
                    continue;
                }
                chunks_[target].push_back(std::move(chunk[j]));
                chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
        capacity_ *= 2;
    }

    std::vector<std::vector<Entry>> chunks_ = std::vector<std::vector<Entry>>(1);
    int32_t size_ = 0;
    int32_t capacity_ = InitialCapacity;
};

}  // namespace kestrel
