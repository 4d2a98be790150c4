/*
 * Wraps the context of the native extension and turns its callbacks into promises. Constructing
 * the object starts the context's initialisation, and the callback for its end asks for the
 * advertising id that resolves adid_. The remaining methods forward to the context, some adding a
 * log line, a fixed argument or a promise. Instance() makes the one shared object lazily and keeps
 * it in the slot that Installed() returns.
 */
#include "match3/service/app/AndroidSupport.h"

#include "ane/ANEExtensionUtils.h"
#include "ane/TessaroANE.h"
#include "app/Platform.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

namespace {

constexpr const char* Sender = "android-support";

std::unique_ptr<AndroidSupport>& Installed() {
    // A static inside the function is made at first use, so the slot does not depend on the order
    // in which the statics of different files are initialised.
    static std::unique_ptr<AndroidSupport> support;
    return support;
}

// A failure of a native read as the error a promise rejects with.
Value ReadFailure(const char* what, const std::string& path, const std::string& error) {
    // For example, "read", "a.bin" and "denied" give "cannot read a.bin: denied".
    return Value::error(kestrel::Error(std::string("cannot ") + what + " " + path + ": " + error));
}

}  // namespace

AndroidSupport::AndroidSupport(std::shared_ptr<kestrel::IAndroidSupport> context)
    : context_(std::move(context)), adid_(Promise::Create()) {
    // Tests the member, because the parameter has already been moved from.
    if (!context_)
        throw kestrel::Error("the Android support needs the extension's context");
    // The context may call back after this object is gone; the promise and the context are
    // kept by the callbacks themselves.
    std::weak_ptr<kestrel::IAndroidSupport> weak = context_;
    // A copy of the pointer for the callbacks, so that they need not capture this.
    PromisePtr adid = adid_;
    // On the heap, so that all copies of the callback share one flag. If the context reports its
    // initialisation twice, the id is still asked for once.
    auto asked = std::make_shared<bool>(false);
    context_->initialize(
        [](const std::string& message) {
            Log.trace(Sender, "Android support ANE: $(message)", Record{{"message", message}});
        },
        [weak, adid, asked] {
            // The context is held weakly: a strong pointer inside a callback that the context
            // itself stores would keep it alive for good. If it is gone by now, nothing is asked
            // and the promise stays pending.
            auto context = weak.lock();
            if (!context || *asked)
                return;
            *asked = true;
            context->queryADID([adid](const std::string& id) {
                // The id itself identifies the device: it is not logged.
                Log.trace(Sender, "Advertising id received");
                adid->resolve(id);
            });
        });
}

bool AndroidSupport::IsAvailable() {
    return kestrel::Platform::Current().isAndroid();
}

AndroidSupport* AndroidSupport::Instance() {
    // A reference to the slot, so the assignment below installs the object for later asks. An
    // object already there is returned on any platform, which lets tests use one off Android.
    std::unique_ptr<AndroidSupport>& installed = Installed();
    // Made at the first ask on Android, over the extension's context; without an extension
    // the facade gives none, and there is no support.
    if (!installed && IsAvailable()) {
        try {
            if (std::shared_ptr<kestrel::IAndroidSupport> context =
                    kestrel::TessaroANE::Instance().getAndroidSupport())
                installed = std::make_unique<AndroidSupport>(std::move(context));
        } catch (...) {
            // None this time; the next ask tries to open the context again.
            Log.warning(Sender, "The Android support context cannot be opened: $(error)",
                        Record{{"error", kestrel::CurrentErrorText()}});
        }
    }
    return installed.get();
}

void AndroidSupport::SetInstanceForTesting(std::unique_ptr<AndroidSupport> support) {
    Installed() = std::move(support);
}

std::string AndroidSupport::getCountryCode() {
    return context_->getCountryCode();
}

void AndroidSupport::openReview(const std::string& packageID) {
    context_->openReview(packageID);
}

void AndroidSupport::setKeepAwake(bool flag) {
    Log.trace(Sender, "Keep awake: $(flag)", Record{{"flag", flag}});
    context_->setKeepAwake(flag);
}

void AndroidSupport::openAdMobTestSuite() {
    context_->openAdMobTestSuite();
}

std::string AndroidSupport::getFilesPath() {
    return context_->getFilesPath();
}

void AndroidSupport::share(const std::string& chooserTitle, const std::string& subject,
                           const std::string& message, const std::string& file,
                           const std::string& mime) {
    // FileProvider is added here, so callers pass the file's path and need not know the authority.
    context_->share(chooserTitle, subject, message, FileProvider, file, mime);
}

PromisePtr AndroidSupport::loadWebp(const std::string& path) {
    PromisePtr promise = Promise::Create();
    context_->loadWebp(
        path,
        [promise](const kestrel::Bitmap& bitmap) {
            // The callback receives the bitmap by reference, so the promise is given a
            // DecodedBitmap of its own, owned by a shared pointer.
            promise->resolve(Value(std::make_shared<kestrel::DecodedBitmap>(bitmap)));
        },
        [promise, path](const std::string& error) {
            promise->reject(ReadFailure("decode", path, error));
        });
    return promise;
}

PromisePtr AndroidSupport::loadFile(const std::string& path) {
    PromisePtr promise = Promise::Create();
    context_->loadFile(
        path,
        [promise](const kestrel::ByteArray& bytes) {
            auto copy = std::make_shared<kestrel::ByteArray>(bytes);
            // The copy is rewound so that whoever receives it starts reading at the first byte,
            // wherever the position stood in the source.
            copy->setPosition(0);
            promise->resolve(Value(std::move(copy)));
        },
        [promise, path](const std::string& error) {
            promise->reject(ReadFailure("read", path, error));
        });
    return promise;
}

std::string AndroidSupport::getUpdateStatus() {
    return context_->getInstallStatus();
}

PromisePtr AndroidSupport::checkForUpdate() {
    // Promisify makes a promise of what the extension's call returns. The three update methods
    // share this form and add no logging or checks of their own.
    return kestrel::ANEExtensionUtils::Promisify(context_->checkUpdates());
}

PromisePtr AndroidSupport::requestUpdate(const std::string& type) {
    return kestrel::ANEExtensionUtils::Promisify(context_->requestUpdate(type));
}

PromisePtr AndroidSupport::updateReload() {
    return kestrel::ANEExtensionUtils::Promisify(context_->updateRestart());
}

}  // namespace match3
