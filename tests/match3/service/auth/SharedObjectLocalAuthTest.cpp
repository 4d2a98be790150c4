/*
 * Checks how an account is kept in the local records and, on the web target, also in the storage
 * of the surrounding page. Loading takes a local record that has a key and asks the page only on
 * the web; saving writes locally at once and then, on the web, waits for the page. The fixture
 * replaces the process-wide record store, host target and page bridge, and its destructor undoes
 * this for the next test. Promise results arrive only when a frame runs, so a check made before
 * the frame shows what happened within the call itself.
 */
#include "match3/service/auth/SharedObjectLocalAuth.h"

#include <gtest/gtest.h>

#include "data/JsonText.h"
#include "error/Error.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/JSApi.h"
#include "promise/PromiseTestFixture.h"
#include "support/FakePage.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::JsonText;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;
using testing_support::FakePage;

class SharedObjectLocalAuthTest : public promise_testing::PromiseTest {
protected:
    // install returns the store it replaces. `records` is declared before `previous_`, so it is
    // already built when its address is taken here.
    SharedObjectLocalAuthTest() : previous_(LocalRecords::install(&records)) {
        HostSession::Instance().target = &HostTarget::DesktopApp;
    }
    ~SharedObjectLocalAuthTest() override {
        // The bridge was made over `page`, a member, so it has to go before the members are
        // destroyed.
        JSApi::SetInstance(nullptr);
        HostSession::Instance().target = nullptr;
        LocalRecords::install(previous_);
    }

    // The web target with a page bridge over the fake page.
    void onTheWeb() {
        HostSession::Instance().target = &HostTarget::Web;
        JSApi::SetInstance(std::make_unique<JSApi>(page));
    }

    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& p) {
        auto outcome = watch(p);
        // Runs a single frame and does not loop: a promise that still waits for the page comes
        // back unsettled.
        frame(0);
        return outcome;
    }

    kestrel::testsupport::MemoryRecords records;
    FakePage page;

private:
    LocalRecords* previous_;
};

TEST_F(SharedObjectLocalAuthTest, RecordNamesCarryTheIsolationWhichThePageReceives) {
    struct Case {
        std::optional<std::string> isolation;
        const char* token;
        const char* record;
    };
    // An absent isolation and an empty one give the same name without an extra slash; "vk" becomes
    // "vk/" between "gemvale/" and "user".
    const Case cases[] = {
        {std::nullopt, "", "gemvale/user"},
        {std::string(), "", "gemvale/user"},
        {std::string("vk"), "vk/", "gemvale/vk/user"},
    };
    onTheWeb();
    page.answer("load_local_user", "null");
    page.answer("store_local_user", "true");
    for (const Case& c : cases) {
        SharedObjectLocalAuth auth(c.isolation);
        EXPECT_EQ(auth.isolationToken(), c.token);
        EXPECT_EQ(auth.recordName(), c.record);
        // Saved without a key on purpose, so that the load below finds no usable account and has
        // to turn to the page.
        settle(auth.saveState(Record{{"uid", "u1"}}));
        EXPECT_TRUE(records.records.count(std::string(c.record) + "@/")) << c.record;
        settle(auth.loadState());  // no "pkey": the page is asked
    }
    // With no isolation the page still receives an argument, an empty text, so the argument count
    // stays the same.
    const std::vector<std::string> tokens = {"[\"\"]", "[\"\"]", "[\"vk/\"]"};
    EXPECT_EQ(page.argsOf("load_local_user"), tokens);
    // The last store belongs to the "vk" case: the record comes first, the isolation second.
    EXPECT_EQ(page.argsOf("store_local_user").back(), "[{\"uid\":\"u1\"},\"vk/\"]");
}

TEST_F(SharedObjectLocalAuthTest, LoadGivesTheLocalAccountOrNullInTheApplications) {
    SharedObjectLocalAuth auth(std::nullopt);
    // Having no record is a normal result, success with null, not a rejection.
    auto none = settle(auth.loadState());
    EXPECT_TRUE(none->success);
    EXPECT_TRUE(none->value.isNull());

    // Each value is stored as JSON text, hence the inner quotes. An empty key makes the whole
    // record count as no account, its uid included.
    records.records["gemvale/user@/"] = {{"uid", "\"u1\""}, {"pkey", "\"\""}};
    auto emptyKey = settle(auth.loadState());
    EXPECT_TRUE(emptyKey->value.isNull());

    records.records["gemvale/user@/"] = {
        {"uid", "\"u1\""}, {"pkey", "\"k1\""}, {"info", "[]"}, {"token", "null"}};
    auto account = settle(auth.loadState());
    EXPECT_EQ(JsonText::compact(account->value),
              "{\"uid\":\"u1\",\"pkey\":\"k1\",\"info\":[],\"token\":null}");
}

TEST_F(SharedObjectLocalAuthTest, OnTheWebALocalRecordWithoutAKeyAsksThePage) {
    onTheWeb();
    SharedObjectLocalAuth auth(std::string("vk"));
    // The uid here differs from the page's, which shows that the page's copy replaces the record
    // whole and is not merged into it.
    records.records["gemvale/vk/user@/"] = {{"uid", "\"u1\""}, {"pkey", "\"\""}};
    page.answer("load_local_user", "{\"uid\":\"u2\",\"pkey\":\"k2\"}");
    auto copy = settle(auth.loadState());
    EXPECT_EQ(JsonText::compact(copy->value), "{\"uid\":\"u2\",\"pkey\":\"k2\"}");

    page.answerLater("load_local_user");
    auto failed = watch(auth.loadState());
    // No frame has run since loadState, so the call must have reached the page within loadState
    // itself.
    page.settle(page.lastId(), false, "\"storage blocked\"");
    frame(0);
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(messageOf(failed->value), "storage blocked");

    // A local account is taken without asking.
    records.records["gemvale/vk/user@/"] = {{"uid", "\"u1\""}, {"pkey", "\"k1\""}};
    settle(auth.loadState());
    // The two loads above made these calls; the third found a local key and added none.
    EXPECT_EQ(page.argsOf("load_local_user").size(), 2u);
}

TEST_F(SharedObjectLocalAuthTest, AStoredValueThatIsNotJsonRejectsNamingTheKey) {
    SharedObjectLocalAuth auth(std::nullopt);
    // The uid is readable, but one bad value fails the whole load instead of giving an account
    // without its key.
    records.records["gemvale/user@/"] = {{"uid", "\"u1\""}, {"pkey", "{secret"}};
    auto outcome = settle(auth.loadState());
    EXPECT_FALSE(outcome->success);
    const std::string message = messageOf(outcome->value);
    EXPECT_NE(message.find("local record \"gemvale/user\": the value of \"pkey\" is not JSON"),
              std::string::npos)
        << message;
    // The unreadable value may be part of a key, so the message names the record and the entry but
    // not the content.
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
}

TEST_F(SharedObjectLocalAuthTest, SaveKeepsKeysTheObjectLacksAndWritesAtOnce) {
    SharedObjectLocalAuth auth(std::nullopt);
    settle(auth.saveState(Record{{"uid", "u1"}, {"pkey", "k1"}, {"token", "t1"}}));
    // Only watched, with no frame run yet, so that the write count below proves the write happens
    // within the call.
    auto saved =
        watch(auth.saveState(Record{{"uid", "u1"}, {"info", Value(kestrel::ValueArray{})}}));
    EXPECT_EQ(records.writes, 2);  // before any processing
    // The second save has no "pkey" or "token", and both survive from the first: saving replaces
    // entry by entry, not the record as a whole.
    EXPECT_EQ(records.records["gemvale/user@/"],
              (LocalRecords::Entries{
                  {"uid", "\"u1\""}, {"pkey", "\"k1\""}, {"token", "\"t1\""}, {"info", "[]"}}));
    frame(0);
    EXPECT_TRUE(saved->success);
    // Outside the web target a save must not touch the page.
    EXPECT_TRUE(page.calls().empty());
}

TEST_F(SharedObjectLocalAuthTest, OnTheWebSaveWaitsForThePageAndLogsItsAnswer) {
    onTheWeb();
    SharedObjectLocalAuth auth(std::nullopt);
    page.answerLater("store_local_user");
    auto stored = watch(auth.saveState(Record{{"uid", "u1"}, {"pkey", "k1"}}));
    frame(0);
    EXPECT_FALSE(stored->settled);
    // The local copy is already written while the page's answer is still open, so it does not
    // depend on that answer.
    EXPECT_EQ(records.writes, 1);
    page.settle(page.lastId(), true, "true");
    frame(0);
    EXPECT_TRUE(stored->success);

    auto refused = watch(auth.saveState(Record{{"uid", "u1"}, {"pkey", "k1"}}));
    page.settle(page.lastId(), false, "\"quota exceeded\"");
    frame(0);
    // A failure of the page is only logged. The local write has succeeded, and that decides the
    // result.
    EXPECT_TRUE(refused->success);
    EXPECT_EQ(records.writes, 2);
    std::vector<std::string> lines;
    for (const auto& line : log.lines)
        if (line.sender == "user")
            lines.push_back(line.level + " " + line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "trace Successfully saved user into js storage",
                         "warning Failed to save user into js storage: quota exceeded"}));
}

// Reads as empty, so a save gets as far as its write, and the exception thrown there has to become
// a rejection.
class FailingRecords : public LocalRecords {
public:
    Entries read(std::string_view, std::string_view) override { return {}; }
    void write(std::string_view name, std::string_view, const Entries&) override {
        throw kestrel::Error("local record \"" + std::string(name) + "\": disk full");
    }
};

TEST_F(SharedObjectLocalAuthTest, AFailedLocalWriteIsLoggedAndRejects) {
    FailingRecords failing;
    LocalRecords::install(&failing);
    SharedObjectLocalAuth auth(std::nullopt);
    auto outcome = settle(auth.saveState(Record{{"uid", "u1"}, {"pkey", "k1"}}));
    auth.saveState(Record{{"uid", "u1"}});  // writers do not wait: no uncaught error
    frame(0);
    // Put back before the assertions, since a failed ASSERT leaves the test at once and `failing`
    // is a local.
    LocalRecords::install(&records);
    EXPECT_FALSE(outcome->success);
    EXPECT_EQ(messageOf(outcome->value), "local record \"gemvale/user\": disk full");
    // One warning for each of the two saves, also for the one whose promise was dropped.
    ASSERT_EQ(log.at("warning").size(), 2u);
    EXPECT_EQ(log.at("warning")[0].text,
              "Failed to save user into local storage: local record \"gemvale/user\": disk full");
    EXPECT_TRUE(uncaught().empty());
}

}  // namespace
}  // namespace match3
