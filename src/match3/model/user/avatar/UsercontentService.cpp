/*
 * Uploads a picture as one "upload_avatar" call and resolves to the reference the server answers.
 * The bitmap is checked and encoded first, then Authorization supplies a token, and each token
 * attempt builds a batch of its own from the same arguments. The answer is accepted only in the
 * form that can later be fetched.
 */
#include "match3/model/user/avatar/UsercontentService.h"

#include <vector>

#include "app/EnvironmentConfig.h"
#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/Error.h"
#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/service/auth/Authorization.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

UsercontentService::Settings UsercontentService::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("USERCONTENT_URL")};
}

UsercontentService& UsercontentService::Instance() {
    static UsercontentService service;
    return service;
}

std::string UsercontentService::EncodePixels(const kestrel::Bitmap& bitmap) {
    const size_t count = static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height);
    std::vector<uint8_t> rgba(count * 4);
    // The second condition stops at the end of a pixel buffer shorter than the size claims; the
    // remaining output stays zero.
    for (size_t i = 0; i < count && i * 4 + 3 < bitmap.pixels.size(); ++i) {
        const uint8_t* bgra = &bitmap.pixels[i * 4];
        const unsigned alpha = bgra[3];
        uint8_t* out = &rgba[i * 4];
        // Skipping alpha 0 avoids a division by zero and leaves the colour at the zeros the vector
        // started with.
        if (alpha != 0) {
            // c × 255 / a, rounded; premultiplied colour never exceeds its alpha.
            const auto straight = [alpha](unsigned c) {
                // Adding half of alpha rounds to nearest: colour 64 at alpha 128 gives (16320 +
                // 64) / 128 = 128. The cap matters only for colour above its alpha, which would
                // otherwise wrap in the byte.
                const unsigned value = (c * 255 + alpha / 2) / alpha;
                return static_cast<uint8_t>(value > 255 ? 255 : value);
            };
            // Red and blue change places here, from BGRA to RGBA.
            out[0] = straight(bgra[2]);
            out[1] = straight(bgra[1]);
            out[2] = straight(bgra[0]);
        }
        out[3] = static_cast<uint8_t>(alpha);
    }
    return kestrel::Base64::encode(kestrel::Zlib::compress(kestrel::ByteArray(std::move(rgba))));
}

PromisePtr UsercontentService::uploadAvatar(Authorization& auth, const kestrel::Bitmap& bitmap) {
    if (settings_.url.empty())
        return kestrel::Promise::Reject(Value::error(kestrel::Error(
            "the user-content service has no server address (call \"upload_avatar\")")));
    // The signs are tested before the casts, since a negative side would become a huge size_t. The
    // buffer must hold exactly four bytes per pixel, so a 2 by 3 picture needs 24.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() !=
            static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4)
        return kestrel::Promise::Reject(
            Value::error(kestrel::Error("an avatar upload needs a picture with pixels")));
    const Record args{
        {"width", bitmap.width}, {"height", bitmap.height}, {"data", EncodePixels(bitmap)}};
    // The callback holds copies and not the service, so a configure made while a token is awaited
    // does not redirect this upload.
    const std::string url = settings_.url;
    return auth.withToken([url, args](const AuthToken::Ptr& token) {
        auto batch = kestrel::ClientAPI(url, Api).startBatch();
        PromisePtr result =
            kestrel::ServerCall::WithToken(*batch, token, "upload_avatar", Value(args));
        // The call has to be in the batch before the batch is submitted.
        batch->submit();
        return result->then([](const Value& answer) -> Value {
            // An answer that is no record gives null here and then a null reference, so it ends in
            // the same error as a missing or malformed one.
            const Record* record = answer.isRecord() ? answer.asRecord().get() : nullptr;
            const Value* reference = record ? record->find("reference") : nullptr;
            // The reference becomes part of avatar ids other players load: it is held to the
            // form the user-content provider fetches.
            if (!reference || !reference->isString() ||
                !AvatarReferences::IsUsercontentReference(reference->asString()))
                throw kestrel::Error("upload_avatar answered no well-formed reference");
            return *reference;
        });
    });
}

}  // namespace match3
