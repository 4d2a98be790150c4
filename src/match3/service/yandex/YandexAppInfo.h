#pragma once
// The Yandex Games application settings of this build: present only where the game runs on
// that portal. The host session installs them.

#include <memory>
#include <string>

namespace match3 {

class YandexAppInfo {
public:
    explicit YandexAppInfo(std::string app_id) : app_id(std::move(app_id)) {}

    // The installed settings; null when this build has none.
    static const YandexAppInfo* Instance();
    static void SetInstance(std::unique_ptr<YandexAppInfo> info);

    std::string app_id;
};

}  // namespace match3
