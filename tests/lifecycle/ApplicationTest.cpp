/*
 * Tests the current state of the process-wide Application and its change callbacks. Setting a
 * different state stores it and calls the registered callbacks, while setting the same state again
 * calls none. Callbacks are held by a handle with a registration count, and the list may change
 * while it is being called.
 */
#include "lifecycle/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifecycle/ApplicationState.h"

using kestrel::Application;
using kestrel::ApplicationState;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    // Application is one shared instance, so state and callbacks would carry over between tests.
    // The callbacks also refer to the fixture and must be gone before it is destroyed; hence the
    // reset on both sides.
    void SetUp() override { app.resetForTesting(); }
    void TearDown() override { app.resetForTesting(); }
    Application& app = Application::Instance();
    std::vector<std::string> seen;
};

TEST_F(ApplicationTest, StateIsNoneUntilTheFirstChange) {
    EXPECT_EQ(app.getState(), nullptr);
    app.setState(ApplicationState::Inactive);
    EXPECT_EQ(app.getState(), &ApplicationState::Inactive);
    EXPECT_STREQ(ApplicationState::Active.id(), "active");
    EXPECT_STREQ(ApplicationState::Inactive.id(), "inactive");
}

TEST_F(ApplicationTest, CallbacksHearEveryChangeButNotARepeatedState) {
    app.registerStateCallback([&](const ApplicationState& s) { seen.push_back(s.id()); });
    app.setState(ApplicationState::Active);
    app.setState(ApplicationState::Active);
    app.setState(ApplicationState::Inactive);
    app.setState(ApplicationState::Active);
    EXPECT_EQ(seen, (std::vector<std::string>{"active", "inactive", "active"}));
}

TEST_F(ApplicationTest, RegistrationsAreCounted) {
    auto callback =
        app.registerStateCallback([&](const ApplicationState& s) { seen.push_back(s.id()); });
    // The same handle now counts 2: it is still called once per change, and only the second
    // unregister removes it.
    app.registerStateCallback(callback);
    app.setState(ApplicationState::Active);
    EXPECT_EQ(seen.size(), 1u);
    app.unregisterStateCallback(callback);
    app.setState(ApplicationState::Inactive);
    EXPECT_EQ(seen.size(), 2u);
    app.unregisterStateCallback(callback);
    app.setState(ApplicationState::Active);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(app.stateCallbackCount(), 0u);
}

TEST_F(ApplicationTest, CallbackUnregisteringItselfDoesNotDisturbTheOthers) {
    // Declared before registering because the callback reads it by reference; it is filled before
    // the first state change calls it.
    Application::StateCallback self;
    self = app.registerStateCallback([&](const ApplicationState&) {
        seen.push_back("self");
        app.unregisterStateCallback(self);
    });
    app.registerStateCallback([&](const ApplicationState&) { seen.push_back("other"); });
    app.setState(ApplicationState::Active);
    app.setState(ApplicationState::Inactive);
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "other", "other"}));
}

}  // namespace
