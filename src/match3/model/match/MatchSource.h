#pragma once
// Where a requested match came from: a league duel with its stakes, or a tutorial step. The
// kinds are pooled and reference-counted: Make takes one from its class's free list; when the
// last reference goes it goes back (a league source releasing its session first).

#include <cstdint>
#include <string>

#include "utils/RefCount.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class LeagueDuelSession;

class MatchSource : public kestrel::RefCount {
public:
    static constexpr const char* ClassName = "match3::MatchSource";
    // "league" or "tutorial"; the base raises "not implemented".
    virtual std::string getType() const;
};

class MatchSourceLeague final : public MatchSource {
public:
    static constexpr const char* ClassName = "match3::MatchSourceLeague";
    static constexpr const char* Type = "league";

    // References the session.
    static MatchSourceLeague* Make(LeagueDuelSession* session, int32_t order, int32_t bet);

    std::string getType() const override { return Type; }
    LeagueDuelSession* session() const { return session_; }
    int32_t order() const { return order_; }
    int32_t bet() const { return bet_; }

protected:
    void dispose() override;

private:
    friend class kestrel::FreeList<MatchSourceLeague>;
    MatchSourceLeague() = default;
    ~MatchSourceLeague() override = default;

    LeagueDuelSession* session_ = nullptr;
    int32_t order_ = 0;
    int32_t bet_ = 0;
};

class MatchSourceTutorial final : public MatchSource {
public:
    static constexpr const char* ClassName = "match3::MatchSourceTutorial";
    static constexpr const char* Type = "tutorial";

    static MatchSourceTutorial* Make(std::string tutorialID, int32_t retry);

    std::string getType() const override { return Type; }
    const std::string& tutorialID() const { return tutorialID_; }
    int32_t retry = 0;

protected:
    void dispose() override;

private:
    friend class kestrel::FreeList<MatchSourceTutorial>;
    MatchSourceTutorial() = default;
    ~MatchSourceTutorial() override = default;

    std::string tutorialID_;
};

}  // namespace match3
