#pragma once
// What drives the opponent of a requested match: a placeholder that nothing makes yet, which a
// match request disposes with itself.

namespace match3 {

class MatchOpponentController {
public:
    virtual ~MatchOpponentController() = default;
    virtual void dispose() {}
};

}  // namespace match3
