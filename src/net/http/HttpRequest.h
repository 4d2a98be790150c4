#pragma once
// A request description built by chaining: HttpRequest::URL(address).withParam(...)...
// Parameters and headers accumulate in the order added; the other settings replace.
// build() gives what the platform client sends: the final address (UrlBuilding), the headers
// unchanged, the body unchanged.
//
// The platform client keeps no response cache, so every response is fresh whatever `cache`
// says; callers that must defeat caches on the way add the Cache-Control header themselves.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/http/UrlBuilding.h"
#include "platform/Http.h"

namespace kestrel {

enum class HttpMethod { GET, POST };

class HttpRequest {
public:
    static HttpRequest URL(std::string url);

    HttpRequest& withMethod(HttpMethod method);
    HttpRequest& withParam(std::string key, std::string value);
    HttpRequest& withHeader(std::string name, std::string value);
    HttpRequest& withData(std::vector<uint8_t> body);
    HttpRequest& withData(std::string_view body);
    HttpRequest& withHash(std::string fragment);
    HttpRequest& withCache(bool allow);
    // Whether the client follows redirects (by default it does).
    HttpRequest& withRedirects(bool follow);

    const std::string& url() const { return url_; }
    HttpMethod method() const { return method_; }
    bool cache() const { return cache_; }
    static const char* MethodText(HttpMethod method);

    platform::HttpRequestData build() const;

private:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    std::string url_;
    std::optional<std::string> hash_;
    UrlBuilding::Params params_;
    std::vector<std::pair<std::string, std::string>> headers_;
    HttpMethod method_ = HttpMethod::GET;
    std::vector<uint8_t> body_;
    bool cache_ = true;
    bool followRedirects_ = true;
};

}  // namespace kestrel
