#pragma once
// The native extension's contexts, one wrapper per service, each made (and its context
// opened) at the first ask and kept for the process. A context that fails to open raises to
// the asker and no wrapper is kept, so the next ask tries again. Where the platform has no
// native extension (Linux and the web, unless the scripted half is installed) every getter
// gives null.

#include <memory>

namespace kestrel {

class IAdMob;
class IAndroidSupport;
class IDebug;
class IFacebook;
class IFirebase;
class IGA;
class IInApp;
class IIronsrc;
class IKochava;
class INotifications;
class IOK;
class IVK;
class IYandex;

class ITessaroANE {
public:
    virtual ~ITessaroANE() = default;
    virtual std::shared_ptr<IAdMob> getAdMob() = 0;
    virtual std::shared_ptr<IGA> getGA() = 0;
    virtual std::shared_ptr<IIronsrc> getIronsrc() = 0;
    virtual std::shared_ptr<IFacebook> getFacebook() = 0;
    virtual std::shared_ptr<IDebug> getDebug() = 0;
    virtual std::shared_ptr<IInApp> getInApp() = 0;
    virtual std::shared_ptr<IAndroidSupport> getAndroidSupport() = 0;
    virtual std::shared_ptr<IKochava> getKochava() = 0;
    virtual std::shared_ptr<IFirebase> getFirebase() = 0;
    virtual std::shared_ptr<INotifications> getNotifications() = 0;
    virtual std::shared_ptr<IVK> getVK() = 0;
    virtual std::shared_ptr<IOK> getOK() = 0;
    virtual std::shared_ptr<IYandex> getYandex() = 0;
};

class TessaroANE : public ITessaroANE {
public:
    static TessaroANE& Instance();

    std::shared_ptr<IAdMob> getAdMob() override;
    std::shared_ptr<IGA> getGA() override;
    std::shared_ptr<IIronsrc> getIronsrc() override;
    std::shared_ptr<IFacebook> getFacebook() override;
    std::shared_ptr<IDebug> getDebug() override;
    std::shared_ptr<IInApp> getInApp() override;
    std::shared_ptr<IAndroidSupport> getAndroidSupport() override;
    std::shared_ptr<IKochava> getKochava() override;
    std::shared_ptr<IFirebase> getFirebase() override;
    std::shared_ptr<INotifications> getNotifications() override;
    std::shared_ptr<IVK> getVK() override;
    std::shared_ptr<IOK> getOK() override;
    std::shared_ptr<IYandex> getYandex() override;

    // Tests: forgets every wrapper.
    void resetForTesting();

private:
    std::shared_ptr<IAdMob> admob_;
    std::shared_ptr<IGA> ga_;
    std::shared_ptr<IIronsrc> ironsrc_;
    std::shared_ptr<IFacebook> facebook_;
    std::shared_ptr<IDebug> debug_;
    std::shared_ptr<IInApp> inapp_;
    std::shared_ptr<IAndroidSupport> androidSupport_;
    std::shared_ptr<IKochava> kochava_;
    std::shared_ptr<IFirebase> firebase_;
    std::shared_ptr<INotifications> notifications_;
    std::shared_ptr<IVK> vk_;
    std::shared_ptr<IOK> ok_;
    std::shared_ptr<IYandex> yandex_;
};

}  // namespace kestrel
