/*
 * Keeps the run's single set of OK application settings in a function-local static, which Instance
 * lends out as a plain pointer. Initialize fills a fresh object and installs it only after its
 * checks, so readers see either null or a complete set.
 */
#include "match3/service/ok/OKAppInfo.h"

#include <memory>

#include "error/Error.h"

namespace match3 {

namespace {

std::unique_ptr<OKAppInfo>& Slot() {
    static std::unique_ptr<OKAppInfo> instance;
    return instance;
}

}  // namespace

OKAppInfo* OKAppInfo::Instance() {
    return Slot().get();
}

void OKAppInfo::Initialize(const kestrel::Value& settings) {
    if (!settings.isRecord())
        throw kestrel::Error("OK application settings are " + settings.typeName() +
                             ", not an object");
    const kestrel::Value* id = settings.asRecord()->find("app-id");
    if (!id || !id->isString() || id->asString().empty())
        throw kestrel::Error("OK application settings: \"app-id\" is missing");
    auto info = std::make_unique<OKAppInfo>();
    info->app_id = id->asString();
    const kestrel::Value* key = settings.asRecord()->find("public-key");
    if (key && key->isString())
        info->public_key = key->asString();
    // Installing destroys the previous settings, so a pointer from Instance must not be kept
    // across another Initialize.
    Slot() = std::move(info);
}

void OKAppInfo::ResetForTesting() {
    Slot().reset();
}

}  // namespace match3
