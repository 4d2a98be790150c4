#pragma once
// Whether the player may take back the last move now, with the ids the scripts' game info
// receives.

#include <string_view>

namespace match3 {

enum class UndoState { NotAvailable, Buyable, Ready, Start };

constexpr std::string_view UndoStateId(UndoState state) {
    switch (state) {
        case UndoState::NotAvailable:
            return "not_available";
        case UndoState::Buyable:
            return "buyable";
        case UndoState::Ready:
            return "ready";
        case UndoState::Start:
            return "start";
    }
    return "not_available";
}

}  // namespace match3
