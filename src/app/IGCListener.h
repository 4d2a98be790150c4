#pragma once
// Receives the collection service's notifications: onPreGC just before a forced collection,
// onPostGC once the collection has had time to finish.

namespace kestrel {

class IGCListener {
public:
    virtual ~IGCListener() = default;
    virtual void onPreGC() = 0;
    virtual void onPostGC() = 0;
};

}  // namespace kestrel
