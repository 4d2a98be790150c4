/*
 * Answers avatar uploads by checking the method, the token and the picture's data in turn, then
 * unpacks the pixels and publishes them as a PNG on the same fake game server. The constructor
 * registers reply for the service's path; reply holds the mutex and has answerCalls hand calls to
 * serve. A refusal leaves serve through its out parameter, with null as the value. The kept
 * uploads are shared by the server's threads and the test, so they are touched only under that
 * mutex.
 */
#include "support/FakeUsercontentServer.h"

#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/Error.h"
#include "support/PngWriter.h"

namespace testing_support {

using kestrel::Record;
using kestrel::Value;

FakeUsercontentServer::FakeUsercontentServer(FakeGameServer& game, FakeAuthServer& auth)
    : game_(game), auth_(auth) {
    game_.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeUsercontentServer::~FakeUsercontentServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    end();
}

// Gives a copy made under the lock, so a test can go through it while the server's threads add
// more.
std::vector<FakeUsercontentServer::Upload> FakeUsercontentServer::uploads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}

LoopbackHttpServer::Response FakeUsercontentServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    return answerCalls(
        batch, lock,
        [this](const std::string& method, const Record& args, std::optional<Value>& refusal) {
            return serve(method, args, refusal);
        },
        Api);
}

Value FakeUsercontentServer::serve(const std::string& method, const Record& args,
                                   std::optional<Value>& refusal) {
    if (method != "upload_avatar") {
        refusal = Code("unknown_method");
        return Value(nullptr);
    }
    const Value* token = args.find("token");
    // The auth server takes its own lock; this service's is held, never the other way round.
    const std::optional<std::string> uid =
        token && token->isString() ? auth_.uidOfToken(token->asString()) : std::nullopt;
    if (!uid) {
        refusal = Code("bad_token");
        return Value(nullptr);
    }
    const Value* width = args.find("width");
    const Value* height = args.find("height");
    const Value* data = args.find("data");
    // The limit is on the area, not on each side: 8192 × 2048 still passes. The product is taken
    // in doubles, so huge sizes do not overflow before the comparison.
    if (!width || !width->isNumber() || !height || !height->isNumber() || !data ||
        !data->isString() || width->asNumber() < 1 || height->asNumber() < 1 ||
        width->asNumber() * height->asNumber() > 4096.0 * 4096.0) {
        refusal = Code("bad_data");
        return Value(nullptr);
    }
    Upload upload{
        *uid, static_cast<int>(width->asNumber()), static_cast<int>(height->asNumber()), {}};
    // Four bytes a pixel, so 2 × 3 expects 24. The cast comes first to make the whole product a
    // size_t.
    const size_t expected = static_cast<size_t>(upload.width) * upload.height * 4;
    try {
        const kestrel::ByteArray raw =
            kestrel::Zlib::uncompress(kestrel::Base64::decode(data->asString()), expected);
        upload.rgba.assign(raw.data(), raw.data() + raw.length());
    } catch (const kestrel::Error&) {
        refusal = Code("bad_data");
        return Value(nullptr);
    }
    // A stream can unpack without an error and still have another length, which would not fit the
    // width and height given to WritePng.
    if (upload.rgba.size() != expected) {
        refusal = Code("bad_data");
        return Value(nullptr);
    }
    const std::vector<uint8_t> png = WritePng(static_cast<uint32_t>(upload.width),
                                              static_cast<uint32_t>(upload.height), upload.rgba);
    // The PNG is made before this move empties the upload, and the number is read after it, so the
    // first upload is "avatars/u1.png".
    uploads_.push_back(std::move(upload));
    const std::string reference = "avatars/u" + std::to_string(uploads_.size()) + ".png";
    // The folder name comes twice, as in "/api/usercontent/avatars/avatars/u1.png": once from
    // avatarUrl() and once from the reference.
    game_.http.serve(std::string(Path) + "/avatars/" + reference,
                     std::string(png.begin(), png.end()));
    return Record{{"reference", reference}};
}

}  // namespace testing_support
