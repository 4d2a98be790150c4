#pragma once
// A marker that level scripts put on a cell for the board view to show. The engine keeps it
// only to report it, save it and share it with the scripts. Reference counted: the field's
// decor set and each script handle hold a reference, and the last one dropped returns it to
// its pool.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "utils/RefCount.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class DecorType {
public:
    static const DecorType TrapPointer;
    static const std::array<const DecorType*, 1> All;

    // The type of the id, or none.
    static const DecorType* Find(std::optional<std::string_view> id);

    std::string_view id;

    constexpr explicit DecorType(std::string_view id) : id(id) {}
    DecorType(const DecorType&) = delete;
    DecorType& operator=(const DecorType&) = delete;
};

inline constexpr DecorType DecorType::TrapPointer{"trap_pointer"};
inline constexpr std::array<const DecorType*, 1> DecorType::All{&DecorType::TrapPointer};

class Decor : public kestrel::RefCount {
public:
    // A decor in no set, holding no reference yet.
    static Decor* Make(const DecorType& type, int32_t row, int32_t column);
    // "type", "row", "column"; a type no decor has raises "invalid_decor_type".
    static Decor* Read(kestrel::IRead& read);
    void save(kestrel::IStore& store) const;

    const DecorType* type = nullptr;
    int32_t row = 0;
    int32_t column = 0;
    // The position in the field's decor set, -1 outside any.
    int32_t index = -1;

protected:
    void dispose() override;
};

}  // namespace match3
