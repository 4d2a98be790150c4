/*
 * Packs a progress record, signs it with a hash and sends it to the game server in a batch of one
 * call. Missing settings reject before anything is packed or sent.
 */
#include "match3/service/vk/VKSocialService.h"

#include "app/EnvironmentConfig.h"
#include "crypto/SHA1.h"
#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "error/Error.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"

namespace match3 {

using kestrel::Promise;
using kestrel::Value;

VKSocialService::Settings VKSocialService::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("SAVE_URL"), environment.text("VK_SOCIAL_HASH_KEY")};
}

VKSocialService& VKSocialService::Instance() {
    // Created on first use and shared by the whole process; later configure calls change the
    // settings for all its users.
    static VKSocialService instance{Settings{}};
    return instance;
}

std::string VKSocialService::Payload(const Value& data) {
    const std::string json = kestrel::JsonText::compact(data);
    kestrel::ByteArray bytes;
    kestrel::Zlib::compressInto(json, bytes);
    return kestrel::Base64::encode(bytes);
}

std::string VKSocialService::SaveHash(const std::string& payload, const std::string& vkAuth,
                                      const std::string& key) {
    // Payload "abc" with no auth material and key "k" hashes the text "abc||k"; both separators
    // stay.
    return kestrel::SHA1::hexDigest(payload + "|" + vkAuth + "|" + key);
}

kestrel::PromisePtr VKSocialService::save(const std::optional<std::string>& vkAuth,
                                          const Value& data) {
    if (settings_.url.empty())
        return Promise::Reject(Value::error(
            kestrel::Error("the VK social service has no server address (call \"save\")")));
    if (settings_.hashKey.empty())
        return Promise::Reject(
            Value::error(kestrel::Error("the VK social service has no hash key (call \"save\")")));
    // Built once, so the text that is hashed is exactly the text that is sent.
    const std::string payload = Payload(data);
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    kestrel::PromisePtr answer = batch->call(
        "save",
        kestrel::Record{{"vk_auth_token", vkAuth ? Value(*vkAuth) : Value(nullptr)},
                        {"save_data", payload},
                        {"save_hash", SaveHash(payload, vkAuth.value_or(""), settings_.hashKey)}});
    // The call is only queued until the batch is submitted, so its promise is taken first and
    // settles later.
    batch->submit();
    return answer;
}

}  // namespace match3
