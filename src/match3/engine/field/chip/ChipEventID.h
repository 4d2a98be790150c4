#pragma once
// A named chip timer id, compared by identity. Its text form, "(event:" id ")", appears only
// in diagnostics.

#include <string>
#include <string_view>

namespace match3 {

class ChipEventID {
public:
    explicit ChipEventID(std::string_view id) : id_(id) {}
    ChipEventID(const ChipEventID&) = delete;
    ChipEventID& operator=(const ChipEventID&) = delete;

    const std::string& id() const { return id_; }
    std::string toString() const { return "(event:" + id_ + ")"; }

private:
    std::string id_;
};

}  // namespace match3
