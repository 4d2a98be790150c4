/*
 * Checks calls between the program and the page's JavaScript in both directions, with arguments
 * and answers carried as JSON text. In a web build the tests plant jsapi_ functions on the global
 * object, call them by name without that prefix, and expose C++ callbacks that the page reaches
 * under the prefix flashapi_. A native build has no bridge, and its one test expects a null
 * instance.
 */
#include "platform/PageBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

using kestrel::platform::PageBridge;

#if !defined(__EMSCRIPTEN__)

TEST(PageBridgeTest, NativeBuildsHaveNoPage) {
    EXPECT_EQ(PageBridge::Instance(), nullptr);
}

#else

// The page's functions: node's global object stands for the window.
void DefinePageFunctions() {
    // Assigning to the global object replaces earlier definitions, so each test can run this
    // again.
    emscripten_run_script(R"(
        globalThis.jsapi_echo = function() { return Array.prototype.slice.call(arguments); };
        globalThis.jsapi_nothing = function() {};
        globalThis.jsapi_odd = function() { return {f: function() {}, u: undefined, n: 1}; };
        globalThis.jsapi_throws = function() { throw new Error("portal down"); };
        globalThis.jsapi_cyclic = function() { var o = {}; o.self = o; return o; };
        globalThis.jsapi_reenter = function(x) { return globalThis.flashapi_twice(x) + 1; };
        globalThis.jsapi_failing_callback = function() {
            try {
                globalThis.flashapi_raise();
                return "no error";
            } catch (e) {
                return e.message;
            }
        };
    )");
}

TEST(PageBridgeTest, CallsPageFunctionsWithJsonArgumentsAndAnswers) {
    DefinePageFunctions();
    PageBridge* page = PageBridge::Instance();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->call("echo", "[1,\"\\u00e9\",null,{\"a\":[true]}]"),
              "[1,\"\xc3\xa9\",null,{\"a\":[true]}]");
    EXPECT_EQ(page->call("nothing", "[]"), "null");
    // JSON.stringify by itself would drop members that are functions or undefined; here they stay,
    // as null.
    EXPECT_EQ(page->call("odd", "[]"), "{\"f\":null,\"u\":null,\"n\":1}");
}

TEST(PageBridgeTest, FailingPageCallsRaiseNamingTheFunction) {
    DefinePageFunctions();
    PageBridge* page = PageBridge::Instance();
    struct Case {
        const char* name;
        const char* error;
    };
    for (const Case& c :
         {Case{"missing", "the page has no function jsapi_missing"},
          Case{"throws", "the page function jsapi_throws failed: Error: portal down"}}) {
        try {
            page->call(c.name, "[]");
            ADD_FAILURE() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // An object that contains itself has no JSON form, so this call fails although the function
    // returns normally.
    EXPECT_THROW(page->call("cyclic", "[]"), std::runtime_error);
}

TEST(PageBridgeTest, CallbacksAnswerThePageAndMayBeCalledDuringACall) {
    DefinePageFunctions();
    PageBridge* page = PageBridge::Instance();
    // The arguments are a JSON array: for "[20]", substr(1) skips the bracket and stoi stops at
    // the closing one, so the answer is "40".
    page->expose("twice", [](const std::string& args) {
        return std::to_string(2 * std::stoi(args.substr(1)));
    });
    page->expose("raise", [](const std::string&) -> std::string {
        throw std::runtime_error("no such thing");
    });
    // The page passes 20 to twice while its own call is still open, gets 40 and adds 1.
    EXPECT_EQ(page->call("reenter", "[20]"), "41");
    EXPECT_EQ(page->call("failing_callback", "[]"), "\"flashapi_raise failed: no such thing\"");
}

#endif

}  // namespace
