#pragma once
// The services of the alternative runtime as this standard runtime offers them: crash
// notification (a counted, weakly held listener registry), external images that always
// fail, font embedding that always fails, and the class base lookup the Lua binding walks.
// The collection service of the same family is app/GC.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kestrel::pellucid {

inline constexpr bool IsPellucid = false;

class CrashDebug {
public:
    using Listener = std::function<void(const std::string& error)>;
    using ListenerPtr = std::shared_ptr<Listener>;

    static CrashDebug& Instance();

    // Counted registration; a listener is held weakly and notified once per crash.
    void addListener(const ListenerPtr& listener);
    // Lowers the count and drops the listener at zero; an unknown one is left alone.
    void removeListener(const ListenerPtr& listener);
    // Calls every live listener; listeners may register or unregister meanwhile.
    void onCrash(const std::string& error);
    size_t listenerCount() const;

private:
    struct Registration {
        std::weak_ptr<Listener> listener;
        int count;
    };
    std::vector<Registration> registrations_;
};

// An image decoded outside the application: never supported here. The error report comes
// from a zero-delay timer, after Load has returned, unless the image is disposed first.
class ExternalImage : public std::enable_shared_from_this<ExternalImage> {
public:
    static constexpr const char* Unsupported = "External images aren't supported on this platform";

    static std::shared_ptr<ExternalImage> Load(std::string url, std::function<void()> onSuccess,
                                               std::function<void(const std::string&)> onError);
    ~ExternalImage();

    int width() const { return 0; }
    int height() const { return 0; }
    bool loaded() const { return loaded_; }
    const std::string& url() const { return url_; }
    void dispose();

private:
    ExternalImage() = default;

    std::string url_;
    std::function<void()> onSuccess_;
    std::function<void(const std::string&)> onError_;
    bool loaded_ = false;
    platform::TimerId timer_ = 0;
};

// Embedded fonts of the alternative runtime; both calls fail here.
struct Fonts {
    static constexpr const char* NotPellucid =
        "attempting to embed a font in a non-pellucid environment";
    [[noreturn]] static void Embed(const std::string& name, const std::vector<uint8_t>& data);
    [[noreturn]] static void SetAlias(const std::string& alias, const std::string& name);
};

// Base classes by qualified class name. Classes that cross into Lua register their base here
// once; a class with no registered base derives from the root type "Object", which has none.
class ClassUtils {
public:
    static constexpr const char* Root = "Object";

    static void RegisterBase(const std::string& className, const std::string& baseName);
    // The base class name; empty for the root type.
    static std::string GetSuperclassOf(const std::string& className);
};

}  // namespace kestrel::pellucid
