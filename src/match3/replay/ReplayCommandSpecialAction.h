#pragma once
// A user-interface action defined by the level's scripts, with its parameters (numbers,
// booleans or texts). Pooled.

#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/replay/ReplayCommand.h"
#include "utils/FreeList.h"

namespace match3 {

class ReplayCommandSpecialAction : public ReplayCommand {
public:
    ReplayCommandSpecialAction() : ReplayCommand(SpecialAction) {}

    static ReplayCommandSpecialAction* Make(std::optional<std::string> actionID,
                                            const std::vector<kestrel::Value>& params = {});
    // Reads "actionID" (default none) and then the parameters.
    static ReplayCommandPtr Read(kestrel::IRead& read);

    const std::optional<std::string>& actionID() const { return actionID_; }
    const std::vector<kestrel::Value>& params() const { return params_; }
    // Appends a number, boolean or text; anything else fails with
    // "attempting to add param of invalid type" and keeps the earlier parameters.
    ReplayCommandSpecialAction& addParam(const kestrel::Value& value);

    void dispose() override;
    ReplayCommandPtr clone() const override;
    void store(kestrel::IStore& store) const override;
    void read(kestrel::IRead& read) override;

private:
    std::optional<std::string> actionID_;
    std::vector<kestrel::Value> params_;
};

}  // namespace match3
