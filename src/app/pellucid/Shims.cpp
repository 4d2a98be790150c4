/*
 * Keeps a process-wide registry of crash listeners and a table of base class names, and answers
 * image and font requests with failure. Crash listeners are held weakly, so their owners decide
 * how long they live. An image reports its failure from a timer callback, which holds it weakly as
 * well.
 */
#include "app/pellucid/Shims.h"

#include <algorithm>
#include <map>

#include "error/Error.h"

namespace kestrel::pellucid {

CrashDebug& CrashDebug::Instance() {
    static CrashDebug instance;
    return instance;
}

void CrashDebug::addListener(const ListenerPtr& listener) {
    if (!listener)
        return;
    // A listener added twice needs two removals. Expired entries lock to null and so never match
    // the non-null listener.
    for (Registration& r : registrations_) {
        if (r.listener.lock() == listener) {
            ++r.count;
            return;
        }
    }
    registrations_.push_back({listener, 1});
}

void CrashDebug::removeListener(const ListenerPtr& listener) {
    for (size_t i = 0; i < registrations_.size(); ++i) {
        if (registrations_[i].listener.lock() == listener) {
            if (--registrations_[i].count == 0)
                registrations_.erase(registrations_.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
}

void CrashDebug::onCrash(const std::string& error) {
    std::erase_if(registrations_, [](const Registration& r) { return r.listener.expired(); });
    // The copy holds strong references, so listeners stay alive and may change the registry during
    // the calls. One removed by an earlier listener is still called this time; one added waits for
    // the next crash.
    std::vector<ListenerPtr> snapshot;
    for (const Registration& r : registrations_)
        if (ListenerPtr l = r.listener.lock())
            snapshot.push_back(std::move(l));
    for (const ListenerPtr& l : snapshot)
        (*l)(error);
}

// Counts live listeners, not registrations: one added twice counts once.
size_t CrashDebug::listenerCount() const {
    return static_cast<size_t>(
        std::count_if(registrations_.begin(), registrations_.end(),
                      [](const Registration& r) { return !r.listener.expired(); }));
}

std::shared_ptr<ExternalImage> ExternalImage::Load(
    std::string url, std::function<void()> onSuccess,
    std::function<void(const std::string&)> onError) {
    std::shared_ptr<ExternalImage> image(new ExternalImage());
    image->url_ = std::move(url);
    image->onSuccess_ = std::move(onSuccess);
    image->onError_ = std::move(onError);
    // A strong capture would keep the image alive until the timer fires; this way dropping the
    // last reference cancels the report.
    std::weak_ptr<ExternalImage> weak = image;
    image->timer_ = platform::Platform::timers().setTimeout(0, [weak] {
        std::shared_ptr<ExternalImage> self = weak.lock();
        if (!self)
            return;
        // The timer has fired, so the destructor must not clear it.
        self->timer_ = 0;
        // Called through a copy, because the callback may call dispose, which empties onError_
        // while it runs.
        if (auto onError = self->onError_)
            onError(Unsupported);
    });
    return image;
}

ExternalImage::~ExternalImage() {
    if (timer_)
        platform::Platform::timers().clearTimeout(timer_);
}

// The timer stays set, but finds no callback and reports nothing.
void ExternalImage::dispose() {
    onSuccess_ = nullptr;
    onError_ = nullptr;
    loaded_ = false;
}

void Fonts::Embed(const std::string&, const std::vector<uint8_t>&) {
    throw Error(NotPellucid);
}

void Fonts::SetAlias(const std::string&, const std::string&) {
    throw Error(NotPellucid);
}

namespace {
std::map<std::string, std::string>& Bases() {
    static std::map<std::string, std::string> bases;
    return bases;
}
}  // namespace

void ClassUtils::RegisterBase(const std::string& className, const std::string& baseName) {
    Bases()[className] = baseName;
}

// Repeated calls walk up to the root: with B registered on A and A unregistered, B gives A, A
// gives Object, and Object gives an empty name.
std::string ClassUtils::GetSuperclassOf(const std::string& className) {
    if (className == Root)
        return "";
    auto it = Bases().find(className);
    return it == Bases().end() ? std::string(Root) : it->second;
}

}  // namespace kestrel::pellucid
