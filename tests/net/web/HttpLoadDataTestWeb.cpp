#include <gtest/gtest.h>

#include "net/http/HttpLoadData.h"
#include "promise/PromiseTestFixture.h"

using namespace kestrel;

// The web build has no HTTP transport: a load is refused at once, naming the address.
class WebHttpTest : public promise_testing::PromiseTest {};

TEST_F(WebHttpTest, RefusesHttpLoads) {
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    HttpLoadData::Make(HttpRequest::URL("http://127.0.0.1/x"), listener)->load();
    auto o = watch(listener->getPromise());
    frame(0);
    ASSERT_TRUE(o->settled);
    const auto* e = o->value.errorAs<KestrelError>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code(), "exception");
    EXPECT_NE(e->why().find("HTTP requests are not available in the web build: http://127.0.0.1/x"),
              std::string::npos)
        << e->why();
}
