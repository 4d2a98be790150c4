#pragma once
// The game scripts' answer to a possible tutorial move hint: an ordinary hint, none this time,
// or a tutorial hint (soft, soft and fast, hard). A closed set compared by identity.

#include <initializer_list>
#include <string_view>

namespace match3 {

class TutorialHintResult {
public:
    static const TutorialHintResult None;
    static const TutorialHintResult Suppress;
    static const TutorialHintResult Soft;
    static const TutorialHintResult SoftFast;
    static const TutorialHintResult Hard;

    // The value whose id is exactly the text; None for any other text.
    static const TutorialHintResult& Find(std::string_view text) {
        for (const TutorialHintResult* result : {&Suppress, &Soft, &SoftFast, &Hard}) {
            if (result->id() == text)
                return *result;
        }
        return None;
    }

    TutorialHintResult(const TutorialHintResult&) = delete;
    TutorialHintResult& operator=(const TutorialHintResult&) = delete;
    constexpr explicit TutorialHintResult(std::string_view id) : id_(id) {}

    std::string_view id() const { return id_; }

private:
    std::string_view id_;
};

inline constexpr TutorialHintResult TutorialHintResult::None{"none"};
inline constexpr TutorialHintResult TutorialHintResult::Suppress{"suppress"};
inline constexpr TutorialHintResult TutorialHintResult::Soft{"soft"};
inline constexpr TutorialHintResult TutorialHintResult::SoftFast{"soft_fast"};
inline constexpr TutorialHintResult TutorialHintResult::Hard{"hard"};

}  // namespace match3
