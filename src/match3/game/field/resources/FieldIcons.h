#pragma once
// The pictures of user-interface symbols one field draws (the goal icons of its valves), by
// full symbol name: each is made from its symbol's template on the first request and kept for
// the field's life, also when the symbol is missing (then none). A symbol found also adds a
// load request to the resource tag named by the part of its name before the last "." (when the
// tag exists and holds no request of this field yet); every request made is removed when the
// cache goes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class ResourceTag;
}

namespace match3 {

class GameFieldResources;

class FieldIcons {
public:
    explicit FieldIcons(GameFieldResources& resources) : resources_(resources) {}
    ~FieldIcons();
    FieldIcons(const FieldIcons&) = delete;
    FieldIcons& operator=(const FieldIcons&) = delete;

    // Null for a symbol the display collection lacks.
    kestrel::DisplayObject* get(const std::string& name);
    // The tags asked to load, in request order.
    const std::vector<std::shared_ptr<kestrel::ResourceTag>>& requests() const { return requests_; }

private:
    void request(const std::string& name);

    GameFieldResources& resources_;
    std::map<std::string, kestrel::DisplayObjectRef> pictures_;
    std::vector<std::shared_ptr<kestrel::ResourceTag>> requests_;
};

}  // namespace match3
