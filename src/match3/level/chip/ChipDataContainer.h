#pragma once
// What an egg or a snail holds: a tag that names an entry of a look-up table (TYPE_LUT) or
// is itself an inline description (TYPE_INLINE). Pooled: Make takes a record from the
// class's free list, dispose clears the tag and puts it back.

#include <cstdint>
#include <optional>
#include <string>

#include "match3/level/chip/ChipData.h"

namespace kestrel {
class IRead;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class ChipDataContainer : public ChipData {
public:
    static constexpr int32_t TYPE_LUT = 0;
    static constexpr int32_t TYPE_INLINE = 1;

    static ChipDataContainer* Make(int32_t type, std::optional<std::string> tag);
    // "type" (default 0) and "tag" (default none).
    static ChipDataContainer* Read(kestrel::IRead& read);

    void dispose() override;
    // "container".
    std::string_view getID() const override;
    // "type", then "tag" (a string id; nothing when none).
    void store(kestrel::IStore& store) const override;
    // True for a container with the same type and tag.
    bool comparesEqual(const ChipData& other) const override;
    ChipDataContainer* clone() const;

    int32_t type = TYPE_LUT;
    std::optional<std::string> tag;

private:
    friend class kestrel::FreeList<ChipDataContainer>;
    ChipDataContainer() = default;
};

}  // namespace match3
