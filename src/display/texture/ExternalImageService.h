#pragma once
// The host's loader of images by address (the external image service): a promise of a
// BitmapValue, decoded in full as it loads, or a rejection with the reason. The default one
// fetches the address with the HTTP client and decodes the bytes with the platform's
// decoder, within the decoder's default limits; a host may install its own.

#include <string>

#include "promise/Promise.h"

namespace kestrel {

class IExternalImageService {
public:
    virtual ~IExternalImageService() = default;
    virtual PromisePtr load(const std::string& url) = 0;
};

class ExternalImageService {
public:
    static IExternalImageService& current();
    // Installs a service (null restores the default); returns the previous one.
    static IExternalImageService* install(IExternalImageService* service);
};

}  // namespace kestrel
