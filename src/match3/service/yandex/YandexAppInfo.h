#pragma once
// The Yandex Games application settings of this build: present only where the game runs on
// that portal. The host session installs them.

#include <memory>
#include <string>

#include "data/Value.h"

namespace match3 {

class YandexAppInfo {
public:
    explicit YandexAppInfo(std::string app_id) : app_id(std::move(app_id)) {}

    // The installed settings; null when this build has none.
    static const YandexAppInfo* Instance();
    static void SetInstance(std::unique_ptr<YandexAppInfo> info);
    // From the page parameter yandex_app: its "app-id" text; anything else raises naming it.
    static void Initialize(const kestrel::Value& settings);

    std::string app_id;
};

}  // namespace match3
