#include "support/KeyedForms.h"

#include "serialize/JsonParser.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "support/FuzzCheck.h"

namespace kestrel::fuzz {

KeyedForms KeyedForms::write(const std::function<void(IStore&)>& save) {
    KeyedForms forms;
    mustSucceed("writing what was read", [&] {
        StorePrettyJSON json;
        json.begin(forms.json);
        save(json);
        json.finalize();
        StoreBinaryArchive archive;
        archive.setData(forms.archive);
        save(archive);
        archive.finalize();
    });
    forms.json.setPosition(0);
    forms.archive.setPosition(0);
    return forms;
}

void KeyedForms::read(const uint8_t* data, size_t size, const std::function<void(IRead&)>& load) {
    readForm(bytesOf(data, size), size > 0 && data[0] == '{', load);
}

void KeyedForms::readForm(const ByteArray& form, bool json,
                          const std::function<void(IRead&)>& load) {
    if (json) {
        ReadObject read;
        read.setSource(JsonParser::parse(form.view()));
        load(read);
        read.finalize();
    } else {
        ReadBinaryArchive read;
        read.setData(form);
        load(read);
        read.finalize();
    }
}

void KeyedForms::expectFixedPoint(
    const char* what,
    const std::function<KeyedForms(const ByteArray& form, bool json)>& reread) const {
    for (bool fromJson : {true, false}) {
        KeyedForms again;
        mustSucceed(std::string("reading back the written ") + what,
                    [&] { again = reread(fromJson ? json : archive, fromJson); });
        const std::string from = fromJson ? " read back from JSON" : " read back from the archive";
        expectSame(std::string(what) + from + ": JSON form differs", json.view(),
                   again.json.view());
        expectSame(std::string(what) + from + ": archive form differs", archive.view(),
                   again.archive.view());
    }
}

}  // namespace kestrel::fuzz
