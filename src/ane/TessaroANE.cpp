#include "ane/TessaroANE.h"

#include "ane/AdMobExtension.h"
#include "error/Error.h"
#include "platform/NativeExtension.h"

namespace kestrel {
namespace {

bool HasExtension() {
    return platform::NativeExtension::Instance() != nullptr;
}

// A getter whose context wrapper is not in this build: null without an extension, as on
// every platform the extension does not serve; else refused by name.
template <typename T>
std::shared_ptr<T> NotBuilt(const char* getter) {
    if (!HasExtension())
        return nullptr;
    throw Error(std::string(getter) + " is not built yet");
}

}  // namespace

TessaroANE& TessaroANE::Instance() {
    static TessaroANE instance;
    return instance;
}

std::shared_ptr<IAdMob> TessaroANE::getAdMob() {
    if (!HasExtension())
        return nullptr;
    if (!admob_)
        admob_ = std::make_shared<AdMobExtension>();
    return admob_;
}

std::shared_ptr<IGA> TessaroANE::getGA() {
    return NotBuilt<IGA>("getGA");
}

std::shared_ptr<IIronsrc> TessaroANE::getIronsrc() {
    return NotBuilt<IIronsrc>("getIronsrc");
}

std::shared_ptr<IFacebook> TessaroANE::getFacebook() {
    return NotBuilt<IFacebook>("getFacebook");
}

std::shared_ptr<IDebug> TessaroANE::getDebug() {
    return NotBuilt<IDebug>("getDebug");
}

std::shared_ptr<IInApp> TessaroANE::getInApp() {
    return NotBuilt<IInApp>("getInApp");
}

std::shared_ptr<IAndroidSupport> TessaroANE::getAndroidSupport() {
    return NotBuilt<IAndroidSupport>("getAndroidSupport");
}

std::shared_ptr<IKochava> TessaroANE::getKochava() {
    return NotBuilt<IKochava>("getKochava");
}

std::shared_ptr<IFirebase> TessaroANE::getFirebase() {
    return NotBuilt<IFirebase>("getFirebase");
}

std::shared_ptr<INotifications> TessaroANE::getNotifications() {
    return NotBuilt<INotifications>("getNotifications");
}

std::shared_ptr<IVK> TessaroANE::getVK() {
    return NotBuilt<IVK>("getVK");
}

std::shared_ptr<IOK> TessaroANE::getOK() {
    return NotBuilt<IOK>("getOK");
}

std::shared_ptr<IYandex> TessaroANE::getYandex() {
    return NotBuilt<IYandex>("getYandex");
}

void TessaroANE::resetForTesting() {
    admob_ = nullptr;
}

}  // namespace kestrel
