#pragma once
// A named cover timer id, compared by identity. Its text form is "(event:" id ")".

#include <string>
#include <string_view>

namespace match3 {

class CoverEventID {
public:
    explicit CoverEventID(std::string_view id) : id_(id) {}
    CoverEventID(const CoverEventID&) = delete;
    CoverEventID& operator=(const CoverEventID&) = delete;

    const std::string& id() const { return id_; }
    std::string toString() const { return "(event:" + id_ + ")"; }

private:
    std::string id_;
};

}  // namespace match3
