#pragma once
// The client of one game-server service: its endpoint address and its API name with version
// ("Auth:0.0.1"). Calls go in batches; see ClientAPIBatch.

#include <memory>
#include <string>

namespace kestrel {

class ClientAPIBatch;

class ClientAPI {
public:
    ClientAPI(std::string url, std::string api);

    // A new, empty batch of calls to this service.
    std::shared_ptr<ClientAPIBatch> startBatch() const;

    const std::string& url() const { return url_; }
    const std::string& api() const { return api_; }

private:
    std::string url_;
    std::string api_;
};

}  // namespace kestrel
