#include "match3/service/yandex/YandexAppInfo.h"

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
    Installed() = std::move(info);
}

}  // namespace match3
