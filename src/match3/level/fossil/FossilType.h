#pragma once
// The three fossil sizes, compared by identity. A fossil covers rows x columns cells in the
// base rotation; the offset operations give the rectangle for any rotation, relative to the
// anchor cell (rows grow downward).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace match3 {

class FossilRotation;

class FossilType {
public:
    static const FossilType Fossil_2x1;
    static const FossilType Fossil_4x2;
    static const FossilType Fossil_6x3;
    static const std::array<const FossilType*, 3> All;

    // The size with that id; LevelParseError "fossil_not_found" otherwise.
    static const FossilType& Find(const std::optional<std::string_view>& id);

    // Offsets of the covered rectangle from the anchor, bounds inclusive. A missing rotation
    // raises "invalid rotation".
    int32_t getMinRow(const FossilRotation* rotation) const;
    int32_t getMinColumn(const FossilRotation* rotation) const;
    int32_t getMaxRow(const FossilRotation* rotation) const;
    int32_t getMaxColumn(const FossilRotation* rotation) const;
    int32_t getNumCells() const { return rows * columns; }

    int32_t index;
    std::string_view id;
    int32_t rows;
    int32_t columns;
    int32_t score;

    constexpr FossilType(int32_t index, std::string_view id, int32_t rows, int32_t columns)
        : index(index), id(id), rows(rows), columns(columns), score(rows * columns) {}
    FossilType(const FossilType&) = delete;
    FossilType& operator=(const FossilType&) = delete;
};

inline constexpr FossilType FossilType::Fossil_2x1{0, "2x1", 2, 1};
inline constexpr FossilType FossilType::Fossil_4x2{1, "4x2", 4, 2};
inline constexpr FossilType FossilType::Fossil_6x3{2, "6x3", 6, 3};
inline constexpr std::array<const FossilType*, 3> FossilType::All{
    &FossilType::Fossil_2x1, &FossilType::Fossil_4x2, &FossilType::Fossil_6x3};

}  // namespace match3
