// A record text of the page's save slots read by BrowserSaveRecord::Decode. A refusal is a
// kestrel::Error beginning "record text: "; a record that reads is encoded, decodes to the same
// fields and encodes to the same text (a fixed point).
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/save/BrowserSaveRecord.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    match3::BrowserSaveRecord record;
    try {
        record = match3::BrowserSaveRecord::Decode(fuzz::textOf(data, size));
    } catch (const Error& e) {
        if (e.message().rfind("record text: ", 0) != 0)
            fuzz::fault("a refusal that does not name the record text", e.message());
        return 0;
    }
    std::string text;
    match3::BrowserSaveRecord again;
    fuzz::mustSucceed("reading back the encoded record", [&] {
        text = record.encode();
        again = match3::BrowserSaveRecord::Decode(text);
    });
    if (again.hash != record.hash || again.parent != record.parent || again.uid != record.uid ||
        again.ts != record.ts || again.seq != record.seq || !(again.state == record.state))
        fuzz::fault("the record read back differs");
    fuzz::expectSame("the text encoded again", text, again.encode());
    return 0;
}
