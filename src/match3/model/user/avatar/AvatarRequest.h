#pragma once
// A view's handle on one avatar of one storage: the storage and the id, no entry and no
// reference count. The entry may be evicted while handles exist; the next load-query makes a
// new one. Handles come from a class free list (Make takes, dispose returns).

#include <string>
#include <string_view>

namespace match3 {

class AvatarImage;
class AvatarStorage;

class AvatarRequest {
public:
    static AvatarRequest* Make(AvatarStorage& storage, std::string_view id);

    // The storage's entry for the id (storage.query(id, load)).
    AvatarImage* query(bool load = true);
    // Clears the handle and returns it to the free list.
    void dispose();

    const std::string& id() const { return id_; }

private:
    AvatarStorage* storage_ = nullptr;
    std::string id_;
};

}  // namespace match3
