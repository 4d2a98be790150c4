#include "match3/debug/CrashHandlerStorage.h"

#include <algorithm>

#include "app/Platform.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "platform/LocalRecords.h"
#include "serialize/JsonParser.h"

namespace match3 {

using kestrel::platform::LocalRecords;

namespace {

void WarnDamaged(const std::string& why) {
    kestrel::Log.warning("crashhandler",
                         "The pending error reports in $(record) are damaged ($(why)); none are "
                         "pending",
                         kestrel::Record{{"record", CrashHandlerStorage::RECORD}, {"why", why}});
}

}  // namespace

CrashHandlerStorage& CrashHandlerStorage::Instance() {
    static CrashHandlerStorage instance(!kestrel::Platform::Current().isPlugin());
    return instance;
}

void CrashHandlerStorage::loadRecord() {
    pending_.reset();
    for (const auto& [key, text] : LocalRecords::current().read(RECORD, LOCAL_PATH)) {
        if (key != KEY)
            continue;
        kestrel::Value stored;
        try {
            stored = kestrel::JsonParser::parse(text);
        } catch (const kestrel::Error& e) {
            WarnDamaged(e.what());
            return;
        }
        if (!stored.isArray()) {
            WarnDamaged(std::string("type ") + stored.typeName() + ", not a list");
            return;
        }
        std::vector<std::string> list;
        for (const kestrel::Value& item : *stored.asArray())
            if (item.isString())
                list.push_back(item.asString());
        pending_ = std::move(list);
        return;
    }
}

std::optional<std::vector<std::string>> CrashHandlerStorage::readPending() {
    if (persistent_)
        loadRecord();
    return pending_;
}

void CrashHandlerStorage::putPending(const std::string& text) {
    if (persistent_)
        loadRecord();
    if (!pending_)
        pending_.emplace();
    pending_->push_back(text);
    if (pending_->size() > MaxPending)
        pending_->erase(pending_->begin(), pending_->begin() + static_cast<std::ptrdiff_t>(
                                                                   pending_->size() - MaxPending));
    storeList();
}

void CrashHandlerStorage::removeSent(const std::vector<std::string>& sent) {
    if (persistent_)
        loadRecord();
    if (!pending_)
        return;
    for (const std::string& text : sent) {
        const auto found = std::find(pending_->begin(), pending_->end(), text);
        if (found != pending_->end())
            pending_->erase(found);
    }
    if (pending_->empty())
        clearPending();
    else
        storeList();
}

void CrashHandlerStorage::storeList() {
    if (!persistent_)
        return;
    kestrel::ValueArray list(pending_->begin(), pending_->end());
    LocalRecords::Entries entries = LocalRecords::current().read(RECORD, LOCAL_PATH);
    std::erase_if(entries, [](const auto& entry) { return entry.first == KEY; });
    entries.emplace_back(KEY, kestrel::JsonText::compact(kestrel::Value(std::move(list))));
    LocalRecords::current().write(RECORD, LOCAL_PATH, entries);
}

void CrashHandlerStorage::clearPending() {
    pending_.reset();
    if (!persistent_)
        return;
    LocalRecords::Entries entries = LocalRecords::current().read(RECORD, LOCAL_PATH);
    const size_t before = entries.size();
    std::erase_if(entries, [](const auto& entry) { return entry.first == KEY; });
    if (entries.size() != before)
        LocalRecords::current().write(RECORD, LOCAL_PATH, entries);
}

}  // namespace match3
