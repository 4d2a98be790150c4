/*
 * Keeps the address and API name of one service and copies both into each batch, which therefore
 * does not depend on this object afterwards.
 */
#include "server/ClientAPI.h"

#include "server/ClientAPIBatch.h"

namespace kestrel {

ClientAPI::ClientAPI(std::string url, std::string api)
    : url_(std::move(url)), api_(std::move(api)) {}

std::shared_ptr<ClientAPIBatch> ClientAPI::startBatch() const {
    return std::make_shared<ClientAPIBatch>(url_, api_);
}

}  // namespace kestrel
