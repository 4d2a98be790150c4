/*
 * Checks the VK settings and keeps them in one process-wide slot that Instance reads and
 * Initialize replaces.
 */
#include "match3/service/vk/VKAppInfo.h"

#include <memory>

#include "error/Error.h"

namespace match3 {

namespace {

std::unique_ptr<VKAppInfo>& Slot() {
    static std::unique_ptr<VKAppInfo> instance;
    return instance;
}

}  // namespace

VKAppInfo* VKAppInfo::Instance() {
    return Slot().get();
}

void VKAppInfo::Initialize(const kestrel::Value& settings) {
    if (!settings.isRecord())
        throw kestrel::Error("VK application settings are " + settings.typeName() +
                             ", not an object");
    const kestrel::Value* id = settings.asRecord()->find("app-id");
    // The text "12345" passes, while "", "-5", "12a" and the number 12345 raise.
    if (!id || !id->isString() || id->asString().empty() ||
        id->asString().find_first_not_of("0123456789") != std::string::npos)
        throw kestrel::Error(
            "VK application settings: \"app-id\" is missing or not decimal digits");
    auto info = std::make_unique<VKAppInfo>();
    info->app_id = id->asString();
    const kestrel::Value* test = settings.asRecord()->find("test-mode");
    info->test_mode = test && test->isBool() && test->asBool();
    // Replacing the slot destroys the previous object, so a pointer obtained earlier from Instance
    // must not be used after this.
    Slot() = std::move(info);
}

void VKAppInfo::ResetForTesting() {
    Slot().reset();
}

}  // namespace match3
