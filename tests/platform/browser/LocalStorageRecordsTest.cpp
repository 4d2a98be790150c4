/*
 * Checks that records kept in the page's localStorage survive a round trip, that damaged items are
 * reported with the record's name and path, and that a failed write leaves the old record
 * readable. The storage is a JavaScript map on the global object, installed anew for each test and
 * removed afterwards. The tests go through the C++ store on one side and through small JavaScript
 * helpers that see the raw items on the other, so the stored form is checked as well. All of it is
 * compiled for web builds only.
 */
#include "platform/browser/LocalStorageRecords.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "error/Error.h"

namespace kestrel::platform {
namespace {

using testing::HasSubstr;

// The page's localStorage, played under node by a map that can refuse writes like a full
// storage does.
EM_JS(void, installFakeStorage, (), {
    var items = new Map();
    globalThis.localStorage = {full : false,
                               getItem : function(k){return items.has(k) ? items.get(k) : null; },
        setItem: function(k, v) {
    // Throws before the map is touched, so the item stored earlier stays.
    if (this.full)
        throw new Error("QuotaExceededError: the quota has been exceeded");
    items.set(k, String(v));
        },
        removeItem: function(k) {
    items.delete(k); }
};
});

// The item's text in a buffer the caller frees, "<none>" when there is none.
EM_JS(char*, storedItem, (const char* key), {
    var v = localStorage.getItem(UTF8ToString(key));
    var text = v == null ? "<none>" : v;
    var size = lengthBytesUTF8(text) + 1;
    var p = _gemvale_storage_alloc(size);
    stringToUTF8(text, p, size);
    return p;
});

class LocalStorageRecordsTest : public testing::Test {
protected:
    // The store is a member and so is constructed before this body installs the storage. Each test
    // has its own fixture object and therefore starts with an empty map that accepts writes.
    LocalStorageRecordsTest() { installFakeStorage(); }
    ~LocalStorageRecordsTest() override {
        EM_ASM({ delete globalThis.localStorage; });
    }

    static std::string item(const char* key) {
        char* text = storedItem(key);
        // Copies up to the first zero byte, then the buffer is freed; the item texts compared in
        // these tests contain no raw zero byte.
        std::string out(text);
        std::free(text);
        return out;
    }
    static void setItem(const char* key, const char* value) {
        EM_ASM(localStorage.setItem(UTF8ToString($0), UTF8ToString($1)), key, value);
    }

    LocalStorageRecords records;
};

TEST_F(LocalStorageRecordsTest, RecordsRoundTripAsOneItemPerRecordAndPath) {
    EXPECT_TRUE(LocalStorageRecords::Available());
    // The explicit lengths keep the zero bytes, at which a plain literal would end. The key "1"
    // stands fourth because a JavaScript object would list such a key first; the order survives
    // when entries are stored as a list of pairs.
    const LocalRecords::Entries prefs = {
        {"volume", "0.5"},
        {std::string("nul\0key", 7), std::string("v\0", 2)},
        {"\xC3\xA9", "[1,{\"a\":null}]"},
        {"1", "\"numbers keep their place\""},
        {"a", "1"},
    };
    // A record that was never written reads as empty and is not an error.
    EXPECT_TRUE(records.read("userprefs", "/").empty());
    records.write("userprefs", "/", prefs);
    records.write("userprefs", "/other", {{"k", "2"}});
    EXPECT_EQ(records.read("userprefs", "/"), prefs);
    // Another store, as another tab has, sees the write at once.
    LocalStorageRecords other;
    EXPECT_EQ(other.read("userprefs", "/other"), (LocalRecords::Entries{{"k", "2"}}));
    // The item's key holds the path before the name, as a JSON array, so records of one name under
    // two paths stay apart.
    EXPECT_EQ(item("gemvale-records:[\"/other\",\"userprefs\"]"), "[[\"k\",\"2\"]]");

    // Writing no entries removes the item instead of storing an empty list.
    records.write("userprefs", "/", {});
    EXPECT_EQ(item("gemvale-records:[\"/\",\"userprefs\"]"), "<none>");
    EXPECT_TRUE(records.read("userprefs", "/").empty());
}

TEST_F(LocalStorageRecordsTest, ItemsThatAreNotRecordsFailNamingTheRecord) {
    struct Case {
        const char* stored;
        const char* cause;
    };
    // Entries are counted from 0, so in the third case the number 1 in place of a text is reported
    // as entry 1. A repeated key is an error too; neither value wins.
    const Case cases[] = {
        {"{not json", "SyntaxError"},
        {"{\"k\":\"v\"}", "the stored item is not a list"},
        {"[[\"k\",\"v\"],[\"k\",1]]", "entry 1 of the stored item is not a key and value text"},
        {"[[\"k\"]]", "entry 0 of the stored item is not a key and value text"},
        {"[[\"k\",\"v\"],[\"k\",\"w\"]]", "entry 1 of the stored item repeats a key"},
    };
    for (const Case& c : cases) {
        setItem("gemvale-records:[\"/\",\"gemvale/user\"]", c.stored);
        try {
            records.read("gemvale/user", "/");
            ADD_FAILURE() << c.stored;
        } catch (const Error& e) {
            EXPECT_THAT(e.message(),
                        HasSubstr("local record \"gemvale/user\" (path \"/\"): cannot read the "
                                  "page's storage: "));
            EXPECT_THAT(e.message(), HasSubstr(c.cause));
        }
    }
}

TEST_F(LocalStorageRecordsTest, RefusedWritesFailAndKeepTheOldRecord) {
    records.write("gemvale/user", "/", {{"uid", "\"u1\""}});
    EM_ASM({ localStorage.full = true; });
    try {
        records.write("gemvale/user", "/", {{"uid", "\"u2\""}});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(),
                  "local record \"gemvale/user\" (path \"/\"): cannot write the page's storage: "
                  "Error: QuotaExceededError: the quota has been exceeded");
    }
    EM_ASM({ localStorage.full = false; });
    // The storage accepts writes again, but the lone byte FF is not valid UTF-8. This write must
    // fail as well and leave "u1" in place.
    EXPECT_THROW(records.write("gemvale/user", "/", {{"uid", "\xFF"}}), Error);
    EXPECT_EQ(records.read("gemvale/user", "/"), (LocalRecords::Entries{{"uid", "\"u1\""}}));
}

}  // namespace
}  // namespace kestrel::platform

#endif
