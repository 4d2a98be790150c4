#pragma once
// The field objects of the engine pieces shown on the board, keyed by the identity of the
// engine piece: chips, subchips, covers, tiles, fossils and the triggers of the effect handlers
// in one map, portal ends with their sprite lists in another. Looked up only, never walked for a
// decision. An entry also carries a count for a fossil: the loaded cells under it (a cover's
// load requests are counted on its object).
//
// An entry is a lookup only: the field's object set owns the objects.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace match3 {

class FieldObject;
class PortalNode;
class SpriteFieldObject;

class ObjectMapping {
public:
    struct Entry {
        FieldObject* object = nullptr;
        int32_t count = 0;
    };
    using PortalSprites = std::vector<SpriteFieldObject*>;

    // Null for a piece without an entry.
    FieldObject* find(const void* piece) const {
        auto found = entries_.find(piece);
        return found == entries_.end() ? nullptr : found->second.object;
    }
    Entry* entry(const void* piece) {
        auto found = entries_.find(piece);
        return found == entries_.end() ? nullptr : &found->second;
    }
    // A new entry with the count 0; an entry there already is replaced.
    Entry& enter(const void* piece, FieldObject& object) {
        Entry& entry = entries_[piece];
        entry = Entry{&object, 0};
        return entry;
    }
    // The object of the removed entry; null when there was none.
    FieldObject* remove(const void* piece) {
        auto found = entries_.find(piece);
        if (found == entries_.end())
            return nullptr;
        FieldObject* object = found->second.object;
        entries_.erase(found);
        return object;
    }

    const PortalSprites* portal(const PortalNode& node) const {
        auto found = portals_.find(&node);
        return found == portals_.end() ? nullptr : &found->second;
    }
    PortalSprites& enterPortal(const PortalNode& node, PortalSprites sprites) {
        return portals_[&node] = std::move(sprites);
    }
    // The sprites of the removed entry; false when the node had none.
    bool removePortal(const PortalNode& node, PortalSprites& sprites) {
        auto found = portals_.find(&node);
        if (found == portals_.end())
            return false;
        sprites = std::move(found->second);
        portals_.erase(found);
        return true;
    }

    size_t size() const { return entries_.size() + portals_.size(); }
    // Forgets every entry, for a field that removes the objects itself.
    void reset() {
        entries_.clear();
        portals_.clear();
    }

private:
    std::unordered_map<const void*, Entry> entries_;
    std::unordered_map<const PortalNode*, PortalSprites> portals_;
};

}  // namespace match3
