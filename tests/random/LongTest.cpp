/*
 * Checks 64-bit integers kept as two signed 32-bit halves, whose operations change the left
 * operand in place and drop overflow beyond 64 bits. A table drives the arithmetic, and a second
 * test covers the scratch value that Temporary() hands out.
 */
#include "random/Long.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

enum class Op { Multiply, Add, Xor, And };

// A low half of -1 counts as 2^32 - 1. So (0, -1) times itself is 2^64 - 2^33 + 1, giving halves
// -2 and 1, and (0, -1) plus (0, 1) carries into the upper half as (1, 0).
struct LongCase {
    Op op;
    int32_t aHigh, aLow, bHigh, bLow;
    int32_t upper, lower;
};

// Expected values from tests/tools/hash_golden.py.
const LongCase Cases[] = {
    {Op::Multiply, 305419896, -1698898192, 267242409, -2023406815, 574019727, -446591760},
    {Op::Multiply, -1, -1, -1, -1, 0, 1},
    {Op::Multiply, 0, -1, 0, -1, -2, 1},
    {Op::Add, -1, -1, 0, 2, 0, 1},
    {Op::Add, 0, -1, 0, 1, 1, 0},
    {Op::Xor, -252645136, 305419896, -65536, -1, 252702960, -305419897},
    {Op::And, -252645136, 305419896, -65536, 65535, -252706816, 22136},
};

TEST(LongTest, ArithmeticWrapsModuloTwoToTheSixtyFour) {
    for (const LongCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "op " << static_cast<int>(c.op) << " on (" << c.aHigh
                                        << ", " << c.aLow << ")");
        Long a(c.aHigh, c.aLow);
        // Refers to the shared scratch value, so it keeps these halves only until the next
        // Temporary() call.
        const Long& b = Long::Temporary(c.bHigh, c.bLow);
        switch (c.op) {
            case Op::Multiply:
                a.multiply(b);
                break;
            case Op::Add:
                a.add(b);
                break;
            case Op::Xor:
                a.bitwiseXor(b);
                break;
            case Op::And:
                a.bitwiseAnd(b);
                break;
        }
        EXPECT_EQ(a.getUpperInt(), c.upper);
        EXPECT_EQ(a.getLowerInt(), c.lower);
    }
}

TEST(LongTest, TemporaryIsOneSharedScratchValue) {
    Long& first = Long::Temporary(1, 2);
    Long& second = Long::Temporary(3, 4);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.getUpperInt(), 3);
    Long copy;
    copy.copyFrom(first);
    // Overwrites the scratch value; the copy must still hold the 4 from before.
    Long::Temporary(5, 6);
    EXPECT_EQ(copy.getLowerInt(), 4);
}

}  // namespace
}  // namespace kestrel
