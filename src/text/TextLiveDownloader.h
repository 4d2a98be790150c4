#pragma once
// Downloads the CSV export of an online spreadsheet (the developers' live texts): one binary
// HTTP load of <base>/spreadsheets/d/<key>/gviz/tq?tqx=out:csv. The promise resolves with the
// bytes, or rejects with a KestrelError of the request's error code; the caller imports the
// bytes with TextManager::parseCSV. The document key comes from the developer flag
// "live-texts", the base address from the developer tools' settings.

#include <string>

#include "promise/Promise.h"

namespace kestrel {

class TextLiveDownloader {
public:
    static PromisePtr Download(const std::string& key, const std::string& baseAddress);
    static std::string AddressOf(const std::string& key, const std::string& baseAddress);
};

}  // namespace kestrel
