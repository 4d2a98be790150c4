/*
 * Saves a move as a type id plus its own data, and restores it by handing the reader to the parser
 * registered for that id. The two directions agree only while each move's getTypeID matches its
 * entry in the table.
 */
#include "match3/engine/move/EngineMove.h"

#include <array>
#include <utility>

#include "error/Error.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterMoveID.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveID.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"

namespace match3 {

void EngineMove::serialize(kestrel::IStore& store) const {
    store.storeStringID("type", getTypeID());
    writeData(store);
}

EngineMovePtr EngineMove::Parse(kestrel::IRead& read) {
    using Parser = EngineMovePtr (*)(kestrel::IRead&);
    // Built on the first call and kept. The views do not own their text, so the ids must outlive
    // the table. A new kind of move needs an entry here, or Parse throws on its saved form.
    static const std::array<std::pair<std::string_view, Parser>, 9> kinds{{
        {InteractMoveID::Swap, &InteractMoveSwap::Parse},
        {InteractMoveID::Use, &InteractMoveUse::Parse},
        {BoosterMoveID::Hammer, &BoosterHammerMove::Parse},
        {BoosterMoveID::Cross, &BoosterCrossMove::Parse},
        {BoosterMoveID::Hand, &BoosterHandMove::Parse},
        {BoosterMoveID::Shuffle, &BoosterShuffleMove::Parse},
        {BoosterMoveID::FrogLine, &BoosterFrogLineMove::Parse},
        {BoosterMoveID::Wand, &BoosterWandMove::Parse},
        {BoosterMoveID::Mallet, &BoosterMalletMove::Parse},
    }};
    std::optional<std::string> type = read.readString("type", std::nullopt);
    if (type) {
        for (const auto& [id, parse] : kinds)
            if (*type == id)
                return parse(read);
    }
    // Reached both when the type is absent and when no entry matches it, so a caller never gets a
    // null move from here.
    throw kestrel::Error("unknown move encoded");
}

}  // namespace match3
