/*
 * Carries calls between C++ and the page's JavaScript as JSON text. Outgoing calls run the page
 * function, leave its result in a slot on Module, and then copy it out in a second step. Incoming
 * calls copy name and arguments into module memory, go through gemvale_page_callback to
 * dispatch(), and read the result from LastAnswer(). In both directions a failure travels as a
 * flag with a message and is raised again as an exception on the caller's side.
 */
#include "platform/browser/BrowserPage.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/PageBridge.h"

namespace kestrel::platform {

namespace {

// Calls the page function; keeps the answer (or the error text) for gemvalePageTake and
// returns its UTF-8 length, or -1 - length when the call failed.
EM_JS(int, gemvalePageCall, (const char* name, const char* args), {
    var w = typeof window != "undefined" ? window : globalThis;
    var full = "jsapi_" + UTF8ToString(name);
    var text;
    var failed = false;
    try {
        var f = w[full];
        if (typeof f != "function") {
            text = "the page has no function " + full;
            failed = true;
        } else {
            // The argument text must be a JSON array, since apply() spreads it over the
            // parameters.
            var answer = f.apply(w, JSON.parse(UTF8ToString(args)));
            // The replacer also turns a missing return value into null, so a page function that
            // returns nothing answers with the text "null".
            text = JSON.stringify(
                answer,
                function(k, v) { return (typeof v == "function" || v == undefined) ? null : v; });
        }
    } catch (e) {
        text = "the page function " + full + " failed: " + e;
        failed = true;
    }
    Module.gemvalePageText = text;
    var n = lengthBytesUTF8(text);
    return failed ? -1 - n : n;
});

// Must follow gemvalePageCall directly, as there is just one slot for the text. A call nested
// inside the page function has already taken its own text when the outer one stores its result.
EM_JS(void, gemvalePageTake, (char* out, int size), {
    stringToUTF8(Module.gemvalePageText, out, size);
    Module.gemvalePageText = null;
});

// Defines the callback on the page: the arguments go to gemvale_page_callback as JSON text.
EM_JS(void, gemvalePageExpose, (const char* name), {
    var w = typeof window != "undefined" ? window : globalThis;
    var callback = UTF8ToString(name);
    function put(text) {
        // lengthBytesUTF8 leaves out the terminating zero, so one byte is added: "é" needs 2 + 1 =
        // 3.
        var size = lengthBytesUTF8(text) + 1;
        var p = _gemvale_page_alloc(size);
        stringToUTF8(text, p, size);
        return p;
    }
    w["flashapi_" + callback] = function() {
        var args = JSON.stringify(
            Array.prototype.slice.call(arguments),
            function(k, v) { return (typeof v == "function" || v == undefined) ? null : v; });
        var np = put(callback);
        var ap = put(args);
        var failed = _gemvale_page_callback(np, ap);
        // Both buffers are freed before a failure is thrown, which is possible because dispatch()
        // turns exceptions into a return value.
        _gemvale_page_free(np);
        _gemvale_page_free(ap);
        var answer = UTF8ToString(_gemvale_page_answer());
        if (failed)
            throw new Error(answer);
        // The callback has to answer with valid JSON text; JSON.parse throws on anything else, an
        // empty string included.
        return JSON.parse(answer);
    };
});

// The last callback's answer, read by the page right after the callback returns.
std::string& LastAnswer() {
    static std::string answer;
    return answer;
}

}  // namespace

std::string BrowserPage::call(const std::string& name, const std::string& argsJson) {
    const int n = gemvalePageCall(name.c_str(), argsJson.c_str());
    // Undoes the failure encoding: a 5-byte error text arrives as -6, and -1 - (-6) is 5. The
    // extra -1 keeps an empty error text (-1) apart from an empty answer (0).
    const int length = n < 0 ? -1 - n : n;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    gemvalePageTake(text.data(), length + 1);
    // Drops the terminating zero that stringToUTF8 wrote into the extra byte.
    text.resize(static_cast<size_t>(length));
    if (n < 0)
        throw std::runtime_error(text);
    return text;
}

void BrowserPage::expose(const std::string& name, Callback fn) {
    // The page function looks the callback up by name on each call, so exposing a name again
    // replaces its callback.
    callbacks_[name] = std::move(fn);
    gemvalePageExpose(name.c_str());
}

bool BrowserPage::dispatch(const std::string& name, const std::string& argsJson,
                           std::string& answer) {
    auto it = callbacks_.find(name);
    if (it == callbacks_.end()) {
        answer = "the game has no callback flashapi_" + name;
        return false;
    }
    try {
        // A copy: the callback may replace itself while it runs.
        const Callback fn = it->second;
        // The answer is assigned only after the callback returns, so a nested page call that used
        // the same string is overwritten by the outer result.
        answer = fn(argsJson);
        return true;
    } catch (const std::exception& e) {
        answer = "flashapi_" + name + " failed: " + e.what();
    } catch (...) {
        answer = "flashapi_" + name + " failed";
    }
    return false;
}

}  // namespace kestrel::platform

extern "C" {

// Kept in the build for the page script, which fills the buffer; each one is given back through
// gemvale_page_free.
EMSCRIPTEN_KEEPALIVE char* gemvale_page_alloc(int size) {
    return static_cast<char*>(std::malloc(static_cast<size_t>(size)));
}

EMSCRIPTEN_KEEPALIVE void gemvale_page_free(char* p) {
    std::free(p);
}

// 0 when the callback answered, 1 when it failed; the text is in gemvale_page_answer().
EMSCRIPTEN_KEEPALIVE int gemvale_page_callback(const char* name, const char* args) {
    // The cast requires that the installed bridge is a BrowserPage.
    auto* page =
        static_cast<kestrel::platform::BrowserPage*>(kestrel::platform::PageBridge::Instance());
    return page->dispatch(name, args, kestrel::platform::LastAnswer()) ? 0 : 1;
}

// The pointer holds only until the next callback changes the answer, so the page copies the text
// at once.
EMSCRIPTEN_KEEPALIVE const char* gemvale_page_answer() {
    return kestrel::platform::LastAnswer().c_str();
}
}

#endif
