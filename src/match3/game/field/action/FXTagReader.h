#pragma once
// The value a choice reads to decide by a tag: whether the field object has the tag at the
// moment it is read (false once the object is gone). Counted; at zero it forgets object and
// tag and goes back to its pool.

#include <cstdint>
#include <string>

#include "fx/combinators/IChoiceValue.h"
#include "match3/game/field/action/FieldObjectHandle.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class FXTagReader final : public kestrel::IChoiceValue {
public:
    // A reader from the pool with no count yet; the choice that takes it counts it.
    static FXTagReader* Make(FieldObject& object, const std::string& tag);

    void incRef() override { ++refs_; }
    // Below zero raises "double free".
    void decRef() override;
    bool readValue() override;

    int32_t refs() const { return refs_; }
    const std::string& tag() const { return tag_; }

private:
    friend class kestrel::FreeList<FXTagReader>;
    FXTagReader() = default;
    ~FXTagReader() = default;

    FieldObjectHandle object_;
    std::string tag_;
    int32_t refs_ = 0;
};

}  // namespace match3
