/*
 * Moves record texts between the program's memory and the page's localStorage. The C++ side passes
 * spans to page functions, which decode them, build the item's name and convert the entries to or
 * from JSON. A failing page function keeps its message on Module and returns a negative code
 * holding the message's length; fail() must then fetch the message and throws it as an Error. A
 * read hands back two allocated buffers, which read() unpacks and frees.
 */
#include "platform/browser/LocalStorageRecords.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "error/Error.h"

namespace kestrel::platform {
namespace {

// Texts cross as (pointer, length) pairs of UTF-8 bytes, so that a NUL inside a key or value
// survives; the page decodes them strictly.
struct Span {
    // The page reads a span as two 32-bit words, pointer then length, so span i lies at words 2i
    // and 2i + 1. Field order and sizes must stay in step with that.
    const char* data;
    int32_t size;
};

EM_JS(int, gemvaleStorageAvailable, (), {
    try {
        var s = globalThis.localStorage;
        if (!s)
            return 0;
        // Merely reaching localStorage can throw when the browser blocks it, so both the access
        // and this trial read sit inside the try.
        s.getItem("gemvale-records:");
        return 1;
    } catch (e) {
        return 0;
    }
});

// Reads the item of the record. Returns the number of texts (keys and values alternating)
// with their bytes and lengths in two buffers the caller frees, or -1 - length of the error
// text kept for gemvaleStorageTakeError.
EM_JS(int, gemvaleStorageRead, (const Span* spans, int32_t** lengthsOut, char** bytesOut), {
    var decoder = new TextDecoder("utf-8", {fatal : true});
    function text(i) {
        // HEAP32 is indexed in words, hence the shift by 2; p itself is a byte address and indexes
        // HEAPU8 directly.
        var p = HEAP32[(spans >> 2) + 2 * i];
        var n = HEAP32[(spans >> 2) + 2 * i + 1];
        return decoder.decode(HEAPU8.slice(p, p + n));
    }
    function fail(message) {
        Module.gemvaleStorageError = message;
        // The extra -1 keeps the code negative even for an empty message, apart from 0 for no
        // texts.
        return -1 - lengthBytesUTF8(message);
    }
    var list;
    try {
        var stored =
            localStorage.getItem("gemvale-records:" + JSON.stringify([ text(1), text(0) ]));
        // A missing item reads as no entries. The out pointers are not written, so the caller's
        // nulls stand.
        if (stored == null)
            return 0;
        list = JSON.parse(stored);
    } catch (e) {
        // The fatal decoder throws a TypeError on malformed bytes; bad JSON or blocked storage
        // throws other kinds, whose own text is kept.
        return fail(e instanceof TypeError ? "the name or path is not UTF-8" : String(e));
    }
    if (!Array.isArray(list))
        return fail("the stored item is not a list");
    var seen = new Set();
    var texts = [];
    for (var i = 0; i < list.length; ++i) {
        var entry = list[i];
        if (!Array.isArray(entry) || entry.length != 2 || typeof entry[0] != "string" ||
            typeof entry[1] != "string")
            return fail("entry " + i + " of the stored item is not a key and value text");
        if (seen.has(entry[0]))
            return fail("entry " + i + " of the stored item repeats a key");
        seen.add(entry[0]);
        texts.push(entry[0], entry[1]);
    }
    var total = 0;
    var lengths = _gemvale_storage_alloc(4 * texts.length + 4);
    for (var j = 0; j < texts.length; ++j) {
        // Lengths are measured in UTF-8 bytes first, as their sum sizes the second buffer.
        var n = lengthBytesUTF8(texts[j]);
        HEAP32[(lengths >> 2) + j] = n;
        total += n;
    }
    var bytes = _gemvale_storage_alloc(total + 1);
    var at = bytes;
    for (var k = 0; k < texts.length; ++k) {
        // stringToUTF8 ends each text with a NUL, which the next text overwrites; the buffer's one
        // spare byte takes the last. "ab" and "c" give lengths 2 and 1 and four bytes in all.
        stringToUTF8(texts[k], at, HEAP32[(lengths >> 2) + k] + 1);
        at += HEAP32[(lengths >> 2) + k];
    }
    HEAP32[lengthsOut >> 2] = lengths;
    HEAP32[bytesOut >> 2] = bytes;
    return texts.length;
});

// Writes the record's texts (name, path, then keys and values alternating); no entries
// remove the item. Returns 0, or -1 - length of the error text.
EM_JS(int, gemvaleStorageWrite, (const Span* spans, int count), {
    var decoder = new TextDecoder("utf-8", {fatal : true});
    try {
        // All texts are decoded before storage is touched, so a malformed one leaves the stored
        // item as it was.
        var texts = [];
        for (var i = 0; i < count; ++i) {
            var p = HEAP32[(spans >> 2) + 2 * i];
            var n = HEAP32[(spans >> 2) + 2 * i + 1];
            texts.push(decoder.decode(HEAPU8.slice(p, p + n)));
        }
        // The path comes first here though the spans carry the name first; read builds the same
        // name and must keep matching. Name "save" with path "/a" gives
        // gemvale-records:["/a","save"].
        var item = "gemvale-records:" + JSON.stringify([ texts[1], texts[0] ]);
        var list = [];
        for (var j = 2; j < count; j += 2)
            list.push([ texts[j], texts[j + 1] ]);
        if (list.length == 0)
            localStorage.removeItem(item);
        else
            localStorage.setItem(item, JSON.stringify(list));
        return 0;
    } catch (e) {
        var message = e instanceof TypeError ? "a name, key or value is not UTF-8" : String(e);
        Module.gemvaleStorageError = message;
        return -1 - lengthBytesUTF8(message);
    }
});

// Call only after a negative code, with room for the closing NUL in size.
EM_JS(void, gemvaleStorageTakeError, (char* out, int size), {
    stringToUTF8(Module.gemvaleStorageError, out, size);
    Module.gemvaleStorageError = null;
});

// Borrows the text without copying, so the viewed bytes must outlive the page call.
Span span(std::string_view text) {
    return {text.data(), static_cast<int32_t>(text.size())};
}

[[noreturn]] void fail(std::string_view name, std::string_view localPath, const char* doing,
                       int code) {
    // Undoes the encoding: code -31 means 30 bytes. The buffer holds one more for the NUL, which
    // the later resize drops.
    const int length = -1 - code;
    std::string cause(static_cast<size_t>(length) + 1, '\0');
    gemvaleStorageTakeError(cause.data(), length + 1);
    cause.resize(static_cast<size_t>(length));
    throw Error("local record \"" + std::string(name) + "\" (path \"" + std::string(localPath) +
                "\"): cannot " + doing + " the page's storage: " + cause);
}

}  // namespace

bool LocalStorageRecords::Available() {
    return gemvaleStorageAvailable() != 0;
}

LocalRecords::Entries LocalStorageRecords::read(std::string_view name, std::string_view localPath) {
    const Span spans[] = {span(name), span(localPath)};
    int32_t* lengths = nullptr;
    char* bytes = nullptr;
    const int count = gemvaleStorageRead(spans, &lengths, &bytes);
    if (count < 0)
        fail(name, localPath, "read", count);
    Entries entries;
    const char* at = bytes;
    // Texts come in pairs, so a count of 4 makes two entries. Cutting by length instead of at a
    // NUL keeps NULs inside keys and values.
    for (int i = 0; i + 1 < count; i += 2) {
        std::string key(at, static_cast<size_t>(lengths[i]));
        at += lengths[i];
        std::string value(at, static_cast<size_t>(lengths[i + 1]));
        at += lengths[i + 1];
        entries.emplace_back(std::move(key), std::move(value));
    }
    // Both are still null when the item was missing, which free accepts.
    std::free(lengths);
    std::free(bytes);
    return entries;
}

void LocalStorageRecords::write(std::string_view name, std::string_view localPath,
                                const Entries& entries) {
    std::vector<Span> spans = {span(name), span(localPath)};
    for (const auto& [key, value] : entries) {
        spans.push_back(span(key));
        spans.push_back(span(value));
    }
    const int code = gemvaleStorageWrite(spans.data(), static_cast<int>(spans.size()));
    if (code < 0)
        fail(name, localPath, "write", code);
}

}  // namespace kestrel::platform

extern "C" {

// The page's side of a read allocates the buffers it hands over with this; the reader frees
// them.
EMSCRIPTEN_KEEPALIVE char* gemvale_storage_alloc(int size) {
    // C linkage gives the name the page code calls with a leading underscore; malloc matches the
    // std::free in read.
    return static_cast<char*>(std::malloc(static_cast<size_t>(size)));
}
}

#endif
