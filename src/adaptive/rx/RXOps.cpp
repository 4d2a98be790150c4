/*
 * Builds the nodes of reactive expressions and does their arithmetic. BinOp::Apply looks at which
 * operands are reactive and picks a two-sided node, a node with one fixed operand or a folded
 * constant. The nodes come back to Compute when their value is needed, so folding and later
 * evaluation follow the same rules.
 */
#include "adaptive/rx/RXOps.h"

#include <cmath>

#include "adaptive/rx/DynamicValue.h"
#include "adaptive/rx/RXValues.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// A constant operand stands for its plain value.
RXOperand Unwrap(const RXOperand& operand) {
    if (const auto* reactive = std::get_if<RXValuePtr>(&operand))
        if (const auto* constant = dynamic_cast<const RXConstant*>(reactive->get()))
            return constant->value;
    return operand;
}

}  // namespace

RXValuePtr BinOp::Apply(const RXOperand& lhs, int32_t op, const RXOperand& rhs) {
    // Unwrapped first, so that a constant node counts as a plain operand: One + Half folds into a
    // constant 1.5 instead of becoming an RXBinOp.
    const RXOperand left = Unwrap(lhs);
    const RXOperand right = Unwrap(rhs);
    const auto* reactiveLeft = std::get_if<RXValuePtr>(&left);
    const auto* reactiveRight = std::get_if<RXValuePtr>(&right);
    if (reactiveLeft && reactiveRight)
        return std::make_shared<RXBinOp>(*reactiveLeft, *reactiveRight, op);
    if (reactiveLeft)
        return std::make_shared<RXBinOpConst>(*reactiveLeft, std::get<Value>(right), op);
    // The node keeps its reactive operand on the left, so the operands trade places and the code
    // changes sign: 10 - x is stored as x, -Sub, 10, and 5 GT x (-10) as x LT 5 (10).
    if (reactiveRight)
        return std::make_shared<RXBinOpConst>(*reactiveRight, std::get<Value>(left), -op);
    // Folding throws on an invalid operator right here, while a node throws only when it is
    // computed.
    return std::make_shared<RXConstant>(Compute(std::get<Value>(left), op, std::get<Value>(right)));
}

Value BinOp::Compute(const Value& lhs, int32_t op, const Value& rhs) {
    // Swapping once lets the switch deal with positive codes alone: 7 GT 3 becomes 3 LT 7.
    if (op < 0)
        return Compute(rhs, -op, lhs);
    const auto number = [](const Value& v) { return DynamicValue::ToNumber(v); };
    switch (op) {
        case Sub:
            return number(lhs) - number(rhs);
        case Mul:
            return number(lhs) * number(rhs);
        case Div:
            return number(lhs) / number(rhs);
        case Mod:
            // The result takes the sign of the left operand: -7 and 3 give -1.
            return std::fmod(number(lhs), number(rhs));
        case Add:
            return number(lhs) + number(rhs);
        case EQ:
            return DynamicValue::LooseEquals(lhs, rhs);
        case NE:
            return !DynamicValue::LooseEquals(lhs, rhs);
        case LT:
            return number(lhs) < number(rhs);
        case LE:
            return number(lhs) <= number(rhs);
        case Pow:
            return std::pow(number(lhs), number(rhs));
        // A comparison with NaN is false and picks b, so a NaN on the left yields the right
        // operand and a NaN on the right yields NaN. Max does the same.
        case Min: {
            const double a = number(lhs), b = number(rhs);
            return a < b ? a : b;
        }
        case Max: {
            const double a = number(lhs), b = number(rhs);
            return a > b ? a : b;
        }
        // Or and And return one of the operands unchanged, not a boolean. Both were evaluated
        // before the call, so nothing is short-circuited.
        case Or:
            return DynamicValue::ToBool(lhs) ? lhs : rhs;
        case And:
            return DynamicValue::ToBool(lhs) ? rhs : lhs;
        default:
            throw Error("invalid operator");
    }
}

RXOperand UnOp::Apply(int32_t op, const RXOperand& x) {
    if (const auto* reactive = std::get_if<RXValuePtr>(&x))
        return RXValuePtr(std::make_shared<RXUnOp>(op, *reactive));
    // A plain operand gives a plain result, where BinOp::Apply would wrap it in an RXConstant.
    return Compute(op, std::get<Value>(x));
}

Value UnOp::Compute(int32_t op, const Value& x) {
    switch (op) {
        case Neg:
            return -DynamicValue::ToNumber(x);
        case Rcp:
            return 1 / DynamicValue::ToNumber(x);
        case Sqrt:
            return std::sqrt(DynamicValue::ToNumber(x));
        case Not:
            return !DynamicValue::ToBool(x);
        case Abs:
            return std::fabs(DynamicValue::ToNumber(x));
        default:
            throw Error("invalid operator");
    }
}

}  // namespace kestrel
