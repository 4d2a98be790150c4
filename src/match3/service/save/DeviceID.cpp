/*
 * Keeps one id per process and makes it on first request. Outside a web page the id is looked up
 * in the local records and, if no usable one is found there, generated and written back. In a page
 * the records are never touched.
 */
#include "match3/service/save/DeviceID.h"

#include "app/Platform.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "platform/LocalRecords.h"
#include "platform/Platform.h"
#include "serialize/JsonParser.h"
#include "utils/ByteArray.h"
#include "utils/StringUtils.h"

namespace match3 {
namespace {

std::unique_ptr<DeviceID>& instanceSlot() {
    static std::unique_ptr<DeviceID> instance;
    return instance;
}

}  // namespace

DeviceID& DeviceID::Instance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<DeviceID>(kestrel::Platform::Current().isPlugin());
    return *slot;
}

void DeviceID::ResetForTesting() {
    instanceSlot().reset();
}

DeviceID::DeviceID(bool inPage) : inPage_(inPage) {}

const std::string& DeviceID::getDeviceID() {
    // Cached after the first call, so even an id made in a page stays the same for the life of
    // this holder.
    if (!id_)
        id_ = inPage_ ? MakeID() : loadOrMake();
    return *id_;
}

std::string DeviceID::MakeID() {
    kestrel::ByteArray bytes(kestrel::platform::Platform::random().secureBytes(8));
    return kestrel::StringUtils::EncodeHex(bytes);
}

std::string DeviceID::loadOrMake() const {
    using kestrel::platform::LocalRecords;
    LocalRecords& records = LocalRecords::current();
    LocalRecords::Entries entries = records.read(RECORD, LOCAL_PATH);
    for (const auto& [key, text] : entries) {
        if (key != KEY)
            continue;
        try {
            kestrel::Value stored = kestrel::JsonParser::parse(text);
            if (stored.isString() && !stored.asString().empty())
                return stored.asString();
        } catch (const kestrel::Error&) {
            // A damaged value is replaced like a missing one.
        }
    }
    std::string id = MakeID();
    // The other entries of the record are written back unchanged. Old entries under KEY go first,
    // so a damaged value cannot remain beside the new one.
    std::erase_if(entries, [](const auto& entry) { return entry.first == KEY; });
    // Stored as JSON text, in quotes, because the reading loop above parses it as JSON.
    entries.emplace_back(KEY, kestrel::JsonText::compact(kestrel::Value(id)));
    records.write(RECORD, LOCAL_PATH, entries);
    return id;
}

}  // namespace match3
