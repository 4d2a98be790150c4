#pragma once
// A named plate timer id, compared by identity. Its text form is "(event:" id ")".

#include <string>
#include <string_view>

namespace match3 {

class PlateEventID {
public:
    explicit PlateEventID(std::string_view id) : id_(id) {}
    PlateEventID(const PlateEventID&) = delete;
    PlateEventID& operator=(const PlateEventID&) = delete;

    const std::string& id() const { return id_; }
    std::string toString() const { return "(event:" + id_ + ")"; }

private:
    std::string id_;
};

}  // namespace match3
