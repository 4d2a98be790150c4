#include <gtest/gtest.h>

#include "net/http/HttpLoadData.h"
#include "platform/Http.h"
#include "promise/PromiseTestFixture.h"

using namespace kestrel;

// The web build's transport is the host's fetch, which settles only once control returns to
// the host's event loop: inside a test a load starts, stays in flight, and stops when it is
// cancelled.
class WebHttpTest : public promise_testing::PromiseTest {};

TEST_F(WebHttpTest, StartsAFetchAndStopsItWhenCancelled) {
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    auto load = HttpLoadData::Make(HttpRequest::URL("http://127.0.0.1:1/x")
                                       .withMethod(HttpMethod::POST)
                                       .withHeader("Content-Type", "text/plain;charset=UTF-8")
                                       .withData(std::string_view("{}")),
                                   listener);
    load->load();
    auto o = watch(listener->getPromise());
    frame(0);
    EXPECT_FALSE(o->settled);
    EXPECT_EQ(platform::Http::current().active(), 1u);
    load->cancel();
    frame(0);
    EXPECT_EQ(platform::Http::current().active(), 0u);
    ASSERT_TRUE(o->settled);
    const auto* e = o->value.errorAs<KestrelError>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code(), "cancelled");
}

TEST_F(WebHttpTest, RefusesAHeaderWithALineBreak) {
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    HttpLoadData::Make(HttpRequest::URL("http://127.0.0.1:1/x").withHeader("X-A", "1\r\nX-B: 2"),
                       listener)
        ->load();
    auto o = watch(listener->getPromise());
    frame(0);
    ASSERT_TRUE(o->settled);
    const auto* e = o->value.errorAs<KestrelError>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code(), "exception");
    EXPECT_NE(e->why().find("an HTTP header with a line break, for http://127.0.0.1:1/x"),
              std::string::npos)
        << e->why();
}
