// The call protocol of the native extension's contexts: synchronous and asynchronous calls,
// the answers of pending requests (golden table), the log routine and chained futures.
#include "ane/utils/ExtensionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ane/ANEError.h"
#include "ane/ANEFuture.h"
#include "data/JsonText.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

using platform::NativeValue;
using platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// Opens the context named "demo", which the script below provides. The two using declarations make
// the call methods public here, so that the tests can call them on the object directly.
class DemoExtension : public ExtensionBase {
public:
    DemoExtension() : ExtensionBase("demo") {}
    using ExtensionBase::invoke;
    using ExtensionBase::invoke_async;

    // Returning true claims the event and the base then reports nothing. Returning false hands it
    // back, and the base writes its "unknown status dispatched" text, as for the code "other"
    // further down.
    bool onSpecialStatus(const std::string& code, const std::string& level) override {
        if (code != "special")
            return false;
        // Only the level is kept, because the code is already known to be "special" here.
        specials.push_back(level);
        return true;
    }
    std::vector<std::string> specials;
};

struct Settled {
    // Tells a future that is still pending from one that failed: in both cases success is false,
    // so a test has to look at this field first.
    bool called = false;
    bool success = false;
    Value data;
};

// Records how a future settles. The listener holds its own shared pointer to the record, so a late
// answer can still write to it after the caller's copy is gone. On a future that has already
// settled the listener runs inside listen, and the record is filled when this returns.
std::shared_ptr<Settled> Watch(const ANEFuturePtr& future) {
    auto settled = std::make_shared<Settled>();
    future->listen([settled](bool success, const Value& data) {
        settled->called = true;
        settled->success = success;
        settled->data = data;
    });
    return settled;
}

std::string MessageOf(const Value& v) {
    // A value that holds no exception gives its type name in angle brackets, so a wrong kind of
    // result shows up as a readable mismatch in the comparison instead of a null dereference.
    if (const auto* e = v.errorAs<std::exception>())
        return e->what();
    return "<" + v.typeName() + ">";
}

class ExtensionBaseTest : public promise_testing::PromiseTest {
protected:
    ExtensionBaseTest() : native(Script()) {
        // install hands back the extension that was in place before. The destructor puts it back,
        // so the pointer to this fixture's member does not stay installed after the member is
        // destroyed.
        previous = platform::NativeExtension::install(&native);
    }
    ~ExtensionBaseTest() override { platform::NativeExtension::install(previous); }

    // Maps each method name to its answers, which successive calls take in turn. A method without
    // an entry, such as "missing", makes the call raise.
    static ScriptedNativeExtension::Script Script() {
        ScriptedNativeExtension::Script script;
        script.extensionId = ExtensionBase::ExtensionID;
        ScriptedNativeExtension::Context demo;
        demo.answers["plain"] = {Answer::Of("native text")};
        demo.answers["none"] = {Answer::Of(NativeValue())};
        demo.answers["fails"] = {Answer::Fail("no such product")};
        // The first call is answered after a delay of 50 with status 1, format 1 and the JSON
        // text. The second call gets no answer at all, which is how one method serves both halves
        // of the pending request test.
        demo.answers["later"] = {Answer::Later(50, 1, 1, "{\"a\":1}"), Answer::Never()};
        demo.answers["bytes"] = {Answer::Of(NativeValue::Bytes({1, 2, 3}))};
        script.contexts["demo"] = demo;
        // An open error makes the constructor of an extension for this context raise with exactly
        // this text.
        script.contexts["broken"].openError = "the context is not in this build";
        return script;
    }

    // The debug and warning texts of sender "ane".
    std::vector<std::string> aneLines() const {
        // Each entry is the level, a space and the text, for example "debug ANE demo: hello $(x)",
        // so one comparison checks both.
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == "ane")
                out.push_back(line.level + " " + line.text);
        return out;
    }

    ScriptedNativeExtension native;
    platform::NativeExtension* previous = nullptr;
};

TEST_F(ExtensionBaseTest, AnswersOfPendingRequestsFollowTheGoldenTable) {
    // tests/tools/ane_protocol_golden.py
    struct Row {
        const char* name;
        const char* code;
        const char* level;
        // "success" and "failure" mean that the future has settled. "pending" and "log" mean that
        // it must be untouched, and differ only in whether a debug line is expected.
        const char* outcome;
        // Compact JSON of the settled data. A null pointer means that the error text is compared
        // instead, so the row expecting a JSON null has to spell it "null".
        const char* json;
        const char* error;
    };
    // A level reads id$status$format$data, and only the first three dollars separate.
    // "7$1$0$a$b$$c" gives id 7, status 1, format 0 and the data "a$b$$c". Status 1 is success,
    // while 0 and 2 both fail. Format 0 keeps the data as text and format 1 parses it as JSON.
    // Once the id is readable and known, a malformed rest fails that request. Without a separator
    // or a matching id there is no request to fail, and the event is dropped silently.
    const Row rows[] = {
        {"json success", "$async_result", "7$1$1$[1,2]", "success", "[1,2]", nullptr},
        {"text failure", "$async_result", "7$0$0$text", "failure", "\"text\"", nullptr},
        {"status 2 fails", "$async_result", "7$2$0$text", "failure", "\"text\"", nullptr},
        {"data keeps its dollars", "$async_result", "7$1$0$a$b$$c", "success", "\"a$b$$c\"",
         nullptr},
        {"json null", "$async_result", "7$1$1$null", "success", "null", nullptr},
        {"format 5", "$async_result", "7$1$5$x", "failure", nullptr, "bad response format"},
        {"broken json", "$async_result", "7$1$1$[1,", "failure", nullptr, "<json>"},
        {"two separators", "$async_result", "7$1$1", "failure", nullptr, "bad response format"},
        {"one separator", "$async_result", "7$1", "failure", nullptr, "bad response format"},
        {"status not decimal", "$async_result", "7$x$0$text", "failure", nullptr,
         "bad response format"},
        {"no separator", "$async_result", "7", "pending", nullptr, nullptr},
        {"unknown id", "$async_result", "8$1$0$text", "pending", nullptr, nullptr},
        {"empty level", "$async_result", "", "pending", nullptr, nullptr},
        {"log", "log", "hello $(x)", "log", nullptr, "ANE demo: hello $(x)"},
        {"unknown code", "x", "y", "log", nullptr,
         "ANE demo: unknown status dispatched: 'x' with 'y'"},
    };
    std::string jsonError;
    // Takes the parser's own message for the same broken text, so the "<json>" row checks that the
    // message is passed through and does not depend on its wording.
    try {
        JsonParser::parse("[1,");
    } catch (const std::exception& e) {
        jsonError = e.what();
    }
    ASSERT_FALSE(jsonError.empty());
    DemoExtension demo;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // aneLines reads the whole log, so lines of an earlier row would count against this one.
        log.lines.clear();
        // Every row registers the same id. Make raises on an id that is still in the table, so
        // each row has to end with this future settled.
        ANEFuturePtr seven = ANEFuture::Make("7");
        auto settled = Watch(seven);
        native.emit("demo", row.code, row.level);
        const std::string outcome = row.outcome;
        if (outcome == "pending" || outcome == "log") {
            EXPECT_FALSE(settled->called);
            EXPECT_EQ(ANEFuture::Get("7"), seven);
            EXPECT_EQ(aneLines(), outcome == "log"
                                      ? std::vector<std::string>{std::string("debug ") + row.error}
                                      : std::vector<std::string>{});
            // Nothing has answered this request, so it is settled by hand to free the id for the
            // next row. The checks on the untouched future must come before this.
            seven->resolve(true, Value());
            continue;
        }
        ASSERT_TRUE(settled->called);
        EXPECT_EQ(settled->success, outcome == "success");
        if (row.json)
            EXPECT_EQ(JsonText::compact(settled->data), row.json);
        else
            EXPECT_EQ(MessageOf(settled->data),
                      std::string(row.error) == "<json>" ? jsonError : row.error);
        // Settling removes the id from the table, for failures as well as successes.
        EXPECT_EQ(ANEFuture::Get("7"), nullptr);
        EXPECT_TRUE(aneLines().empty());
    }
    EXPECT_EQ(ANEFuture::ActiveCount(), 0u);
}

TEST_F(ExtensionBaseTest, SynchronousAndAsynchronousCallsGiveTheNativeAnswer) {
    DemoExtension demo;
    EXPECT_EQ(demo.invoke("plain", {"x", 2, true}), Value("native text"));
    ASSERT_EQ(native.calls().size(), 1u);
    std::vector<std::string> kinds;
    // The arguments must arrive as native kinds of their own, in call order, and not all turned
    // into text.
    for (const NativeValue& arg : native.calls()[0].args)
        kinds.push_back(arg.kindName());
    EXPECT_EQ(kinds, (std::vector<std::string>{"text", "number", "boolean"}));
    const Value bytes = demo.invoke("bytes");
    ASSERT_TRUE(bytes.isBytes());
    EXPECT_EQ(bytes.asBytes()->bytes(), (std::vector<uint8_t>{1, 2, 3}));

    // A plain answer through the asynchronous call is settled before listen returns; null
    // is a successful null.
    for (const char* method : {"plain", "none"}) {
        auto settled = Watch(demo.invoke_async(method));
        EXPECT_TRUE(settled->called) << method;
        EXPECT_TRUE(settled->success) << method;
    }
    // An error answer is raised by both calls; no future is made.
    for (bool async : {false, true}) {
        // The error leaves the call itself in both modes. A caller of invoke_async therefore has
        // to handle an exception as well as a failed future.
        try {
            if (async)
                demo.invoke_async("fails");
            else
                demo.invoke("fails");
            ADD_FAILURE() << "no error";
        } catch (const ANEError& e) {
            EXPECT_STREQ(e.what(), "no such product");
        }
    }
    // The table is shared by all extensions, so zero here also shows that the immediate answers
    // above left no entry behind.
    EXPECT_EQ(ANEFuture::ActiveCount(), 0u);
    // A function the context does not have is the runtime's error.
    EXPECT_THROW(demo.invoke("missing"), Error);

    // A pending request stands in the table until its answer, which comes between frames.
    ANEFuturePtr later = demo.invoke_async("later");
    ASSERT_TRUE(later->request_id());
    EXPECT_EQ(ANEFuture::Get(*later->request_id()), later);
    auto settled = Watch(later);
    // The scripted delay is 50, so 49 must leave the request open and one more must settle it.
    frame(49);
    EXPECT_FALSE(settled->called);
    frame(1);
    ASSERT_TRUE(settled->called);
    EXPECT_TRUE(settled->success);
    EXPECT_EQ(JsonText::compact(settled->data), "{\"a\":1}");
    EXPECT_EQ(ANEFuture::ActiveCount(), 0u);
    // A request never answered stays pending; a second request gets another id.
    ANEFuturePtr never = demo.invoke_async("later");
    frame(1000);
    EXPECT_FALSE(never->resolved());
    EXPECT_NE(never->request_id(), later->request_id());
    // Settled by hand so that its id does not stay in the shared table and disturb the count in a
    // later test.
    never->resolve(false, Value());
}

TEST_F(ExtensionBaseTest, StatusEventsReachTheLoggerAndTheSubclass) {
    DemoExtension demo;
    std::vector<std::string> logged;
    // A logger that is set replaces the default route: the texts arrive without the "ANE demo: "
    // prefix and nothing is written for sender "ane", which the last check confirms.
    demo.set_logger([&](const std::string& text) { logged.push_back(text); });
    native.emit("demo", "log", "started");
    native.emit("demo", "special", "level");
    native.emit("demo", "other", "z");
    EXPECT_EQ(logged,
              (std::vector<std::string>{"started", "unknown status dispatched: 'other' with 'z'"}));
    EXPECT_EQ(demo.specials, std::vector<std::string>{"level"});
    EXPECT_TRUE(aneLines().empty());
}

TEST_F(ExtensionBaseTest, AListenerThatRaisesIsLoggedAndTheNextAnswerStillArrives) {
    DemoExtension demo;
    ANEFuturePtr first = ANEFuture::Make("r1");
    ANEFuturePtr second = ANEFuture::Make("r2");
    // The exception is caught while the answer is delivered and becomes a warning that names the
    // request. If it escaped, the first emit below would throw and the second answer would not be
    // sent.
    first->listen([](bool, const Value&) { throw Error("listener broke"); });
    auto settled = Watch(second);
    native.emit("demo", "$async_result", "r1$1$0$a");
    native.emit("demo", "$async_result", "r2$1$0$b");
    EXPECT_EQ(aneLines(),
              std::vector<std::string>{
                  "warning A listener of the native request r1 failed: listener broke"});
    EXPECT_TRUE(settled->called);
    EXPECT_EQ(settled->data, Value("b"));
}

TEST_F(ExtensionBaseTest, AContextThatCannotOpenRaisesAndNoneWithoutAnExtension) {
    struct Broken : ExtensionBase {
        Broken() : ExtensionBase("broken") {}
    };
    // The context is opened in the constructor, so the exception comes from the declaration and
    // the failure line is reached only if opening succeeded.
    try {
        Broken broken;
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "the context is not in this build");
    }
    // With nothing installed the error has to name the context asked for. The fixture's destructor
    // restores the previous extension whatever is installed at that point.
    platform::NativeExtension::install(nullptr);
    try {
        DemoExtension demo;
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "no native extension on this platform to open the context 'demo'");
    }
}

TEST(ANEFutureChainTest, ThenTurnsEveryOutcomeAsItsStepSays) {
    struct Case {
        const char* name;
        bool success;
        ANEFuture::Step step;
        bool chainedSuccess;
        // The text expected from either outcome: the value itself on success, or the message of
        // the error on failure.
        std::string chained;
    };
    const std::vector<Case> cases = {
        {"failure passed on", false,
         [](bool ok, const Value& v) {
             // A step fails the chain without throwing by returning a future that has already
             // failed. The chained future takes over that outcome and its message.
             return ok ? v : Value(ANEFuture::Failed("again: " + v.asString()));
         },
         false, "again: denied"},
        {"failure made a value", false,
         [](bool ok, const Value& v) {
             return Value(std::string(ok ? "ok " : "was ") + v.asString());
         },
         true, "was denied"},
        {"step raises", true, [](bool, const Value&) -> Value { throw Error("step broke"); }, false,
         "step broke"},
        {"success mapped", true, [](bool, const Value& v) { return Value(v.asString() + "!"); },
         true, "denied!"},
    };
    // Every source settles with the text "denied", even a successful one, which is why the mapped
    // success reads "denied!".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<ANEFuture>();
        auto settled = Watch(source->then(c.step));
        // The step must not run before the source settles, so attaching it leaves the chained
        // future open.
        EXPECT_FALSE(settled->called);
        source->resolve(c.success, "denied");
        ASSERT_TRUE(settled->called);
        EXPECT_EQ(settled->success, c.chainedSuccess);
        EXPECT_EQ(settled->data.isString() ? settled->data.asString() : MessageOf(settled->data),
                  c.chained);
    }
    // A step's pending future is followed when it settles.
    auto source = std::make_shared<ANEFuture>();
    auto inner = std::make_shared<ANEFuture>();
    auto settled = Watch(source->then([inner](bool, const Value&) { return Value(inner); }));
    source->resolve(true, 1);
    // The source has settled and the step has run, but the step returned a future that is still
    // open, so the chained one has to wait for it.
    EXPECT_FALSE(settled->called);
    inner->resolve(true, "inner");
    EXPECT_EQ(settled->data, Value("inner"));
}

TEST(ANEFutureChainTest, PendingIdsAreUniqueAndLeaveTheTableWhenSettled) {
    ANEFuturePtr a = ANEFuture::Make("a");
    // A second request under a pending id is refused. Replacing the entry would leave the first
    // future without a way to get its answer.
    EXPECT_THROW(ANEFuture::Make("a"), Error);
    EXPECT_EQ(ANEFuture::Get("a"), a);
    EXPECT_EQ(ANEFuture::Get("b"), nullptr);
    a->resolve(true, 1);
    // Only the first settlement counts. This later failure is ignored without an error, and the
    // future stays a success.
    a->resolve(false, 2);
    EXPECT_TRUE(a->success());
    EXPECT_EQ(ANEFuture::Get("a"), nullptr);
    EXPECT_FALSE(ANEFuture::Make("")->request_id());
    EXPECT_FALSE(ANEFuture::Failed("x")->success());
}

}  // namespace
}  // namespace kestrel
