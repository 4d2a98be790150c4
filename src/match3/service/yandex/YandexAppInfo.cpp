/*
 * Holds the process-wide Yandex application settings, installed directly or read from a page
 * parameter.
 */
#include "match3/service/yandex/YandexAppInfo.h"

#include "error/Error.h"

namespace match3 {

namespace {
std::unique_ptr<YandexAppInfo>& Installed() {
    static std::unique_ptr<YandexAppInfo> info;
    return info;
}
}  // namespace

const YandexAppInfo* YandexAppInfo::Instance() {
    return Installed().get();
}

void YandexAppInfo::SetInstance(std::unique_ptr<YandexAppInfo> info) {
    // The previous settings are destroyed here, so pointers taken earlier from Instance become
    // invalid.
    Installed() = std::move(info);
}

void YandexAppInfo::Initialize(const kestrel::Value& settings) {
    const kestrel::Value* id = settings.isRecord() ? settings.asRecord()->find("app-id") : nullptr;
    // Throwing before SetInstance keeps any settings already installed.
    if (!id || !id->isString())
        throw kestrel::Error("page parameter yandex_app: no text \"app-id\"");
    SetInstance(std::make_unique<YandexAppInfo>(id->asString()));
}

}  // namespace match3
