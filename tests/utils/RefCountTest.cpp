/*
 * Follows a reference count down to zero and below, with a subclass that counts its dispose calls
 * instead of freeing anything.
 */
#include "utils/RefCount.h"

#include <gtest/gtest.h>

#include "error/Error.h"

namespace kestrel {
namespace {

class Counted : public RefCount {
public:
    int disposals = 0;

protected:
    void dispose() override { ++disposals; }
};

TEST(RefCountTest, DisposesOnceAtZeroAndRefusesADoubleFree) {
    Counted object;
    EXPECT_EQ(object.refs(), 0);
    object.addRef();
    object.addRef();
    object.removeRef();
    EXPECT_EQ(object.disposals, 0);
    object.removeRef();
    EXPECT_EQ(object.disposals, 1);
    try {
        object.removeRef();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "double free");
    }
    // The refused call still lowers the count, from 0 to -1, yet dispose does not run again.
    EXPECT_EQ(object.refs(), -1);
    EXPECT_EQ(object.disposals, 1);
}

}  // namespace
}  // namespace kestrel
