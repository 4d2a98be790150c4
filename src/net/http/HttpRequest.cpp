/*
 * Gathers the parts of a request through setters that return the same object, so calls can be
 * chained, and build() copies them into the structure the platform client takes. Building leaves
 * the request unchanged, so it can be built again.
 */
#include "net/http/HttpRequest.h"

namespace kestrel {

HttpRequest HttpRequest::URL(std::string url) {
    return HttpRequest(std::move(url));
}

HttpRequest& HttpRequest::withMethod(HttpMethod method) {
    method_ = method;
    return *this;
}

HttpRequest& HttpRequest::withParam(std::string key, std::string value) {
    params_.emplace_back(std::move(key), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::withHeader(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::withData(std::vector<uint8_t> body) {
    body_ = std::move(body);
    return *this;
}

HttpRequest& HttpRequest::withData(std::string_view body) {
    // As bytes, so that the copy is one block move and not a conversion byte by byte.
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    // The bytes are copied, so the view need not outlive this call.
    body_.assign(bytes, bytes + body.size());
    return *this;
}

// Even an empty fragment counts as set, unlike a request on which this was not called.
HttpRequest& HttpRequest::withHash(std::string fragment) {
    hash_ = std::move(fragment);
    return *this;
}

HttpRequest& HttpRequest::withCache(bool allow) {
    cache_ = allow;
    return *this;
}

HttpRequest& HttpRequest::withRedirects(bool follow) {
    followRedirects_ = follow;
    return *this;
}

// A new HttpMethod value would go out as GET until it is handled here.
const char* HttpRequest::MethodText(HttpMethod method) {
    return method == HttpMethod::POST ? "POST" : "GET";
}

// cache_ is not carried over, and the answer kind is left for the caller to set, as
// HttpLoadData::load() does.
platform::HttpRequestData HttpRequest::build() const {
    platform::HttpRequestData out;
    out.method = MethodText(method_);
    out.url = UrlBuilding::Build(url_, params_, hash_);
    out.headers = headers_;
    out.body = body_;
    out.followRedirects = followRedirects_;
    return out;
}

}  // namespace kestrel
