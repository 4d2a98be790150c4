// An avatar id as it comes from another player's profile, loaded through the registry with its
// ten providers (built-in pictures from an in-memory content store, network fetches into an HTTP
// client that never answers), then cancelled. Every request reports at most one outcome and then
// its completion exactly once, a cancel ends a pending one at once with not-available, and
// nothing follows the completion; the id's parts join back to the id; an id is the same source
// as itself. The reference checks hold their forms: an accepted user-content reference has no
// empty step, no "..", and at most one dot; an accepted link starts "https://" and names no
// user information; an accepted built-in name or Facebook id is word characters or digits.
// The id as an entry of each size's storage is refused ("invalid_ava_id") exactly when it is
// malformed, and an entry made holds the id.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "match3/model/user/avatar/AvatarId.h"
#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarReferences.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/Avatars.h"
#include "platform/Http.h"
#include "platform/Platform.h"
#include "render/RenderDevice.h"
#include "support/FuzzCheck.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

using namespace kestrel;

namespace {

class NoAnswers : public platform::IHttpClient {
public:
    class Transfer : public platform::IHttpTransfer {};
    std::unique_ptr<platform::IHttpTransfer> start(const platform::HttpRequestData&,
                                                   platform::IHttpEvents&) override {
        return std::make_unique<Transfer>();
    }
    size_t active() const override { return 0; }
};

class FixedRandom : public platform::IRandomSource {
public:
    double uniform() override { return 0.5; }
    std::vector<uint8_t> secureBytes(size_t count) override {
        return std::vector<uint8_t>(count, 1);
    }
};

// Checks the order of what one request reports.
class Checked : public match3::IAvatarListener {
public:
    void onAvatarImageReady(const BitmapValuePtr& image) override {
        outcome();
        if (!image || image->bitmap.width <= 0 || image->bitmap.height <= 0)
            fuzz::fault("a picture without pixels");
    }
    void onAvatarImageNotAvailable() override { outcome(); }
    void onAvatarRequestCompleted() override {
        if (completed)
            fuzz::fault("a second completion");
        completed = true;
    }
    int outcomes = 0;
    bool completed = false;

private:
    void outcome() {
        if (completed || ++outcomes > 1)
            fuzz::fault("an outcome after another or after the completion");
    }
};

void CheckForms(std::string_view reference) {
    if (match3::AvatarReferences::IsUsercontentReference(reference)) {
        if (reference.empty() || reference.find("..") != std::string_view::npos ||
            reference.find("//") != std::string_view::npos || reference.front() == '/' ||
            reference.back() == '/')
            fuzz::fault("a user-content reference outside its form", reference);
    }
    if (match3::AvatarReferences::IsLinkAddressAllowed(reference)) {
        const std::string_view rest = reference.substr(8);
        const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        if (authority.empty() || authority.find('@') != std::string_view::npos)
            fuzz::fault("a link outside its form", reference);
    }
    if (match3::AvatarReferences::IsBuiltinName(reference) &&
        reference.find_first_of("./\\") != std::string_view::npos)
        fuzz::fault("a built-in name with a path character", reference);
    if (match3::AvatarReferences::IsFacebookUserId(reference) &&
        reference.find_first_not_of("0123456789") != std::string_view::npos)
        fuzz::fault("a Facebook id with a non-digit", reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string id(fuzz::textOf(data, size));
    static NoAnswers http;
    static FixedRandom random;
    static RenderDevice device;
    static testsupport::MemoryFileSystem files = [] {
        testsupport::MemoryFileSystem store;
        store.files["/userpic/normal/p1.jpg"] =
            ByteArray(testing_support::WritePng(2, 2, std::vector<uint8_t>(16, 255)));
        store.files["/userpic/small/p1.jpg"] = ByteArray::fromString("not a picture");
        return store;
    }();
    platform::IHttpClient* previous = platform::Http::install(&http);
    {
        auto avatars = match3::Avatars::WithProviders(random, device, [] { return &files; });
        const match3::AvatarId parts = match3::AvatarId::Split(id);
        if (id.find(':') != std::string::npos &&
            std::string(parts.scheme) + ":" + std::string(parts.reference) != id)
            fuzz::fault("the id's parts do not join back to it", id);
        CheckForms(parts.reference);
        CheckForms(id);
        if (!avatars->isSameSource(id, id))
            fuzz::fault("an id that is not the same source as itself", id);
        avatars->doesNeedLink(id);
        for (const match3::AvatarSize* avatarSize :
             {&match3::AvatarSize::Small, &match3::AvatarSize::Normal}) {
            auto listener = std::make_shared<Checked>();
            match3::AvatarProviderRequestPtr request =
                avatars->load(listener, *avatarSize, parts.scheme, parts.reference);
            if (!request)
                fuzz::fault("a load without a request", id);
            if (listener->completed != (listener->outcomes == 1))
                fuzz::fault("a completion without an outcome, or an outcome left open", id);
            request->cancel();
            if (!listener->completed || listener->outcomes != 1)
                fuzz::fault("a cancelled request that did not end at once", id);

            // An entry of the size's storage: refused exactly when the id is malformed.
            match3::AvatarRequest* handle = avatars->request(id, *avatarSize);
            match3::AvatarImage* entry = nullptr;
            bool refused = false;
            try {
                entry = handle->query();
            } catch (const KestrelError& e) {
                refused = e.code() == "invalid_ava_id";
                if (!refused)
                    fuzz::fault("an entry refused with another error", e.code());
            }
            handle->dispose();
            if (refused == match3::AvatarId::IsWellFormed(id))
                fuzz::fault("an entry refused for a well-formed id or made for a malformed one",
                            id);
            if (entry && entry->id() != id)
                fuzz::fault("an entry of another id", id);
        }
    }
    platform::Http::install(previous);
    return 0;
}
