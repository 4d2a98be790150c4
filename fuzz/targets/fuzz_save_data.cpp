// Save bytes read by SaveSerializer::ParseData: a zlib stream of JSON text, or plain JSON text.
// Reading raises only "save data: " errors; what reads is written again as save bytes, which
// read back to the same value, keys sorted as save text sorts them, and write the same bytes (a
// fixed point). The input's bytes as a text of a player object (a name) and as the uid of a
// local slot record are written too: what is written always reads back, the same where the
// text is UTF-8, and a uid that is not is refused at the write naming its field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "error/Error.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SlotRecordEntries.h"
#include "serialize/DeterministicJSON.h"
#include "support/FuzzCheck.h"
#include "utils/Utf16.h"

using namespace kestrel;

namespace {

void CheckSaveDataWrittenText(const std::string& text) {
    const bool utf8 = Utf16::IsValidUtf8(text);
    const Value object(Record{{"nick", Value(text)}});
    Value read;
    fuzz::mustSucceed("reading a written text", [&] {
        read = match3::SaveSerializer::ParseData(match3::SaveSerializer::SerializeObject(object));
    });
    const Value* nick = read.isRecord() ? read.asRecord()->find("nick") : nullptr;
    if (!nick || !nick->isString() || !Utf16::IsValidUtf8(nick->asString()))
        fuzz::fault("a written text does not read back as a text");
    if (utf8)
        fuzz::expectSame("a UTF-8 text read back", text, nick->asString());

    match3::SlotRecordEntries slot;
    slot.hasState = true;
    slot.uid = text;
    platform::LocalRecords::Entries entries;
    try {
        entries = slot.write();
    } catch (const Error& e) {
        if (utf8 || e.message() != "the slot record's \"uid\" is not valid UTF-8")
            fuzz::fault("a slot record refused", e.message());
        return;
    }
    if (!utf8)
        fuzz::fault("a uid that is not UTF-8 written");
    match3::SlotRecordEntries back;
    fuzz::mustSucceed("reading a written slot record",
                      [&] { back = match3::SlotRecordEntries::Read(entries); });
    if (back.uid != slot.uid)
        fuzz::fault("the uid read back differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckSaveDataWrittenText(std::string(reinterpret_cast<const char*>(data), size));
    const ByteArray bytes = fuzz::bytesOf(data, size);
    Value object;
    try {
        object = match3::SaveSerializer::ParseData(bytes);
    } catch (const Error& e) {
        if (e.message().rfind("save data: ", 0) != 0)
            fuzz::fault("a refusal that does not name the save data", e.message());
        return 0;
    }
    if (size == 0 && !object.isNull())
        fuzz::fault("zero bytes read as an object");
    ByteArray written;
    Value again;
    ByteArray rewritten;
    fuzz::mustSucceed("writing what was read", [&] {
        match3::SaveSerializer::SerializeObject(object, written);
        again = match3::SaveSerializer::ParseData(written);
        match3::SaveSerializer::SerializeObject(again, rewritten);
    });
    if (!object.isNull())
        fuzz::expectSame("the JSON read back", DeterministicJSON::Stringify(object),
                         DeterministicJSON::Stringify(again));
    // A value written as "null" (a number that is not finite) reads back as no object, which
    // is written as zero bytes; everything else is a fixed point.
    if (again.isNull()) {
        if (rewritten.length() != 0)
            fuzz::fault("no object written as bytes");
    } else {
        fuzz::expectSame("the save bytes written again", written, rewritten);
    }
    return 0;
}
