/*
 * Defines the nodes from which reactive expressions are built. A variable and a constant hold
 * their value, while the other nodes derive from RXComputableBase and work theirs out in
 * computeValue. Operands are held by shared pointers, so an expression keeps its inputs alive and
 * any reactive value can be the input of another.
 */
#pragma once
// The concrete reactive values: a settable variable, constants, a retargetable proxy, a
// conditional, binary and unary expressions and a growing sum.

#include <memory>
#include <vector>

#include "adaptive/rx/RX.h"

namespace kestrel {

class RXVariable : public RXValueBase {
public:
    explicit RXVariable(Value value = nullptr) : value_(std::move(value)) {}
    Value provideValue() override { return value_; }
    // A value loosely equal to the stored one changes nothing and tells nobody.
    void setValue(Value value);
    std::string className() const override { return "RXVariable"; }

private:
    Value value_;
};

// Since the value is const there is never a change to report, which is why listen and unlisten can
// be empty and one instance can serve many expressions.
class RXConstant : public IRXValue {
public:
    explicit RXConstant(Value value) : value(std::move(value)) {}
    // Not reported to the watcher: a constant is never a dependency.
    Value getValue() override { return value; }
    void listen(IRXListener*) override {}
    void unlisten(IRXListener*) override {}

    const Value value;
    static const std::shared_ptr<RXConstant> Zero, One, Half;
};

// Whoever listens to the proxy can stay attached while setTarget exchanges the value behind it.
class RXProxy : public RXComputableBase {
public:
    explicit RXProxy(RXValuePtr target = nullptr) : target_(std::move(target)) {}
    const RXValuePtr& target() const { return target_; }
    void setTarget(RXValuePtr target);
    Value computeValue() override;
    std::string className() const override { return "RXProxy"; }

private:
    RXValuePtr target_;
};

class RXIf : public RXComputableBase {
public:
    RXIf(RXValuePtr cond, RXValuePtr then, RXValuePtr else_)
        : cond_(std::move(cond)), then_(std::move(then)), else_(std::move(else_)) {}
    Value computeValue() override;
    std::string className() const override { return "RXIf"; }

private:
    RXValuePtr cond_, then_, else_;
};

// The code in op_ is one of BinOp's and may be negative, which means that right_ is taken as the
// first operand.
class RXBinOp : public RXComputableBase {
public:
    RXBinOp(RXValuePtr left, RXValuePtr right, int32_t op)
        : left_(std::move(left)), right_(std::move(right)), op_(op) {}
    Value computeValue() override;
    std::string className() const override { return "RXBinOp"; }

private:
    RXValuePtr left_, right_;
    int32_t op_;
};

// The fixed operand is always in right_, even if it was written on the left: 10 - x has x in
// left_, 10 in right_ and -1 in op_.
class RXBinOpConst : public RXComputableBase {
public:
    RXBinOpConst(RXValuePtr left, Value right, int32_t op)
        : left_(std::move(left)), right_(std::move(right)), op_(op) {}
    Value computeValue() override;
    std::string className() const override { return "RXBinOpConst"; }

private:
    RXValuePtr left_;
    Value right_;
    int32_t op_;
};

// The code in op_ is one of UnOp's, a numbering of its own: 1 is Rcp here but Sub in BinOp.
class RXUnOp : public RXComputableBase {
public:
    RXUnOp(int32_t op, RXValuePtr x) : op_(op), x_(std::move(x)) {}
    Value computeValue() override;
    std::string className() const override { return "RXUnOp"; }

private:
    int32_t op_;
    RXValuePtr x_;
};

// Terms can be added but not removed, and a value added twice counts twice.
class RXSum : public RXComputableBase {
public:
    void add(RXValuePtr value);
    Value computeValue() override;
    std::string className() const override { return "RXSum"; }

private:
    std::vector<RXValuePtr> values_;
};

}  // namespace kestrel
