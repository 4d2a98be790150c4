/*
 * Hands out the shared wrappers around the native extension's service contexts. Each getter passes
 * its own member slot to one template and names the concrete class to build, so creation, reuse
 * and the answer without an extension are decided in a single place. The slots live in one
 * process-wide instance, and callers share ownership of what they get.
 */
#include "ane/TessaroANE.h"

#include "ane/AdMobExtension.h"
#include "ane/InappExtension.h"
#include "ane/YandexExtension.h"
#include "ane/debug/DebugExtension.h"
#include "ane/facebook/FacebookExtension.h"
#include "ane/firebase/FirebaseExtension.h"
#include "ane/ga/GAExtension.h"
#include "ane/ironsrc/IronsrcExtension.h"
#include "ane/kochava/KochavaExtension.h"
#include "ane/notif/NotificationsExtension.h"
#include "ane/ok/OKExtension.h"
#include "ane/support/AndroidSupportExtension.h"
#include "ane/vk/VKExtension.h"
#include "platform/NativeExtension.h"

namespace kestrel {
namespace {

bool HasExtension() {
    return platform::NativeExtension::Instance() != nullptr;
}

// The wrapper of the slot, made (and its context opened) at the first ask; null without an
// extension. A failed open leaves the slot empty, so the next ask tries again.
template <typename Wrapper, typename Interface>
std::shared_ptr<Interface> FacadeWrapper(std::shared_ptr<Interface>& slot) {
    // Asked on each call and before the slot is looked at, so a wrapper made earlier is not handed
    // out either while there is no extension.
    if (!HasExtension())
        return nullptr;
    if (!slot)
        slot = std::make_shared<Wrapper>();
    return slot;
}

}  // namespace

TessaroANE& TessaroANE::Instance() {
    static TessaroANE instance;
    return instance;
}

// The interface is deduced from the slot, so only the wrapper class is named; it must derive from
// that interface for the pointer to convert.
std::shared_ptr<IAdMob> TessaroANE::getAdMob() {
    return FacadeWrapper<AdMobExtension>(admob_);
}

std::shared_ptr<IGA> TessaroANE::getGA() {
    return FacadeWrapper<GAExtension>(ga_);
}

std::shared_ptr<IIronsrc> TessaroANE::getIronsrc() {
    return FacadeWrapper<IronsrcExtension>(ironsrc_);
}

std::shared_ptr<IFacebook> TessaroANE::getFacebook() {
    return FacadeWrapper<FacebookExtension>(facebook_);
}

std::shared_ptr<IDebug> TessaroANE::getDebug() {
    return FacadeWrapper<DebugExtension>(debug_);
}

std::shared_ptr<IInApp> TessaroANE::getInApp() {
    return FacadeWrapper<InappExtension>(inapp_);
}

std::shared_ptr<IAndroidSupport> TessaroANE::getAndroidSupport() {
    return FacadeWrapper<AndroidSupportExtension>(androidSupport_);
}

std::shared_ptr<IKochava> TessaroANE::getKochava() {
    return FacadeWrapper<KochavaExtension>(kochava_);
}

std::shared_ptr<IFirebase> TessaroANE::getFirebase() {
    return FacadeWrapper<FirebaseExtension>(firebase_);
}

std::shared_ptr<INotifications> TessaroANE::getNotifications() {
    return FacadeWrapper<NotificationsExtension>(notifications_);
}

std::shared_ptr<IVK> TessaroANE::getVK() {
    return FacadeWrapper<VKExtension>(vk_);
}

std::shared_ptr<IOK> TessaroANE::getOK() {
    return FacadeWrapper<OKExtension>(ok_);
}

std::shared_ptr<IYandex> TessaroANE::getYandex() {
    return FacadeWrapper<YandexExtension>(yandex_);
}

// Move-assigning a fresh object empties all slots at once, including members added later. A
// wrapper still held by a caller lives on, and the next ask builds another beside it.
void TessaroANE::resetForTesting() {
    *this = TessaroANE();
}

}  // namespace kestrel
