#pragma once
// The three kinds of gravity edge, compared by identity; the id is the name engine snapshots
// store, the order ranks the kinds (weak 1, strong 2, generator 3).

#include <cstdint>
#include <string_view>

namespace match3 {

class CellEdgeType {
public:
    static const CellEdgeType Weak;
    static const CellEdgeType Strong;
    static const CellEdgeType Generator;

    // The kind with that id, or none.
    static const CellEdgeType* Find(std::string_view id);

    std::string_view id;
    int32_t order;

    constexpr CellEdgeType(std::string_view id, int32_t order) : id(id), order(order) {}
    CellEdgeType(const CellEdgeType&) = delete;
    CellEdgeType& operator=(const CellEdgeType&) = delete;
};

inline constexpr CellEdgeType CellEdgeType::Weak{"weak", 1};
inline constexpr CellEdgeType CellEdgeType::Strong{"strong", 2};
inline constexpr CellEdgeType CellEdgeType::Generator{"generator", 3};

inline const CellEdgeType* CellEdgeType::Find(std::string_view id) {
    for (const CellEdgeType* t : {&Weak, &Strong, &Generator}) {
        if (t->id == id)
            return t;
    }
    return nullptr;
}

}  // namespace match3
