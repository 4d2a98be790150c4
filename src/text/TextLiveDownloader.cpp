/*
 * Builds the export address and starts its load, handing back the listener's promise.
 */
#include "text/TextLiveDownloader.h"

#include "net/http/HttpLoadData.h"
#include "net/http/UrlBuilding.h"

namespace kestrel {

// The base address is joined unchanged, so one ending in a slash gives a double slash; only the
// key goes through EscapeSegment.
std::string TextLiveDownloader::AddressOf(const std::string& key, const std::string& baseAddress) {
    return baseAddress + "/spreadsheets/d/" + UrlBuilding::EscapeSegment(key) +
           "/gviz/tq?tqx=out:csv";
}

PromisePtr TextLiveDownloader::Download(const std::string& key, const std::string& baseAddress) {
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    PromisePtr promise = listener->getPromise();
    HttpLoadData::Make(HttpRequest::URL(AddressOf(key, baseAddress)), listener,
                       HttpLoadData::Format::Binary)
        ->load();
    return promise;
}

}  // namespace kestrel
