#pragma once
// The situation in which two saves are merged; its id is the text the merge scripts receive.

#include <string>

namespace match3 {

class MergeType {
public:
    // The local save and the account's cloud save differ at login.
    static const MergeType LoginConflict;
    // A commit met another cloud save during play.
    static const MergeType IngameConflict;
    // The saves of two accounts are joined.
    static const MergeType AccountMerge;

    const std::string& id() const { return id_; }

    MergeType(const MergeType&) = delete;
    MergeType& operator=(const MergeType&) = delete;

private:
    explicit MergeType(std::string id) : id_(std::move(id)) {}

    std::string id_;
};

}  // namespace match3
