#pragma once
// The operators of reactive expressions. A binary code below zero is the same operator with its
// operands swapped; Apply builds an expression node (or folds plain operands), Compute applies
// the operator to two dynamic values.

#include <cstdint>
#include <memory>
#include <variant>

#include "adaptive/rx/RX.h"

namespace kestrel {

// A reactive value or a plain dynamic value.
using RXOperand = std::variant<RXValuePtr, Value>;

struct BinOp {
    static constexpr int32_t Sub = 1, Mul = 2, Div = 3, Mod = 4, Add = 5, EQ = 8, NE = 9, LT = 10,
                             GT = -10, LE = 12, GE = -12, Pow = 14, Min = 16, Max = 17, Or = 18,
                             And = 19;
    static RXValuePtr Apply(const RXOperand& lhs, int32_t op, const RXOperand& rhs);
    static Value Compute(const Value& lhs, int32_t op, const Value& rhs);
};

struct UnOp {
    static constexpr int32_t Neg = 0, Rcp = 1, Sqrt = 2, Not = 3, Abs = 4;
    static RXOperand Apply(int32_t op, const RXOperand& x);
    static Value Compute(int32_t op, const Value& x);
};

}  // namespace kestrel
