/*
 * Packs the optional id and hash into the provider's reference type and unpacks the reference it
 * answers with for the callback.
 */
#include "match3/model/LevelResolution.h"

#include <utility>

#include "match3/level/collection/LevelProvider.h"

namespace match3 {

void LevelResolution::Resolve(LevelProvider& provider, std::optional<std::string> id,
                              std::optional<std::string> hash, Callback callback) {
    provider.resolveLevel(
        LevelReference{std::move(id), std::move(hash)},
        [callback = std::move(callback)](std::shared_ptr<kestrel::ByteArray> bytes,
                                         const LevelReference& reference) {
            // The reference is const, so its texts are copied for the callback; only the bytes
            // pointer is moved on.
            callback(std::move(bytes), reference.id, reference.hash);
        });
}

}  // namespace match3
