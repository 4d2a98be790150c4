// What the field shows for the end and the transformation of chips: the death effect a
// destroyed chip gets by the innermost cause and its kind, recolouring and morphs (the old
// object leaves, a new one made by the chip factory stays), the instant decay into a bonus and
// supercharged chips.

#include "match3/game/field/chip/DestructionReports.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/FrogChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/game/EventContext.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/callback/QuestProperties.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/FieldCellLookup.h"
#include "match3/game/field/cell/ObjectMapping.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"
#include "match3/level/Color.h"

namespace match3 {

namespace {

// The grass ball's type in its effect ids: none for the plain ball.
const char* GrassBallTypeName(int32_t type) {
    switch (type) {
        case GrassBallChip::TYPE_DOUBLE:
            return "Double";
        case GrassBallChip::TYPE_PINK:
            return "Pink";
        default:
            return "";
    }
}

// The kinds of chip the death effects tell apart, the first that applies in this order.
enum class DeathKind { Other, Food, Clam, Bird, Frog, Wafer, GrassBall, Coin, Cookie };

struct ChipKinds {
    bool mundane = false;
    DeathKind death = DeathKind::Other;
};

// The same for every chip of one class: worked out once per class, since each cast walks the
// class tree and compares type names.
ChipKinds KindsOf(const Chip& chip) {
    thread_local std::vector<std::pair<const std::type_info*, ChipKinds>> known;
    const std::type_info* type = &typeid(chip);
    for (const auto& [seen, kinds] : known)
        if (seen == type)
            return kinds;
    ChipKinds kinds;
    kinds.mundane = dynamic_cast<const MundaneChip*>(&chip) != nullptr;
    if (dynamic_cast<const FoodChip*>(&chip))
        kinds.death = DeathKind::Food;
    else if (dynamic_cast<const EngineChipClam*>(&chip))
        kinds.death = DeathKind::Clam;
    else if (dynamic_cast<const EngineChipBird*>(&chip))
        kinds.death = DeathKind::Bird;
    else if (dynamic_cast<const FrogChip*>(&chip))
        kinds.death = DeathKind::Frog;
    else if (dynamic_cast<const WaferChip*>(&chip))
        kinds.death = DeathKind::Wafer;
    else if (dynamic_cast<const GrassBallChip*>(&chip))
        kinds.death = DeathKind::GrassBall;
    else if (dynamic_cast<const CoinChip*>(&chip))
        kinds.death = DeathKind::Coin;
    else if (dynamic_cast<const CookieChip*>(&chip))
        kinds.death = DeathKind::Cookie;
    known.emplace_back(type, kinds);
    return kinds;
}

// How a destroyed chip's death effect runs: the effect id (empty: none chosen) and whether it
// gets the container transform too.
struct DeathChoice {
    std::string id;
    bool withContainer = false;
    bool raisesQuest = true;
};

}  // namespace

void DestructionReports::chipDestroyed(Chip* chip, const ChipDestroyReason* reason) {
    if (!chip)
        throw kestrel::Error("a chip destruction reported without its chip");
    if (!reason)
        throw kestrel::Error("a chip destruction reported without its reason");
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    if (object) {
        const int32_t cause = f_.eventContext.current();
        const ChipKinds kinds = KindsOf(*chip);
        const bool mundane = kinds.mundane;
        DeathChoice choice;
        if (cause == EventContext::CHOCOLATE_GROW) {
            choice = {"ChipEatenByChocolate", false, false};
        } else if (cause == EventContext::HOTLAVA_GROW) {
            choice = {"ChipEatenByHotlava", false, false};
        } else if (kinds.death == DeathKind::Food) {
            // A food a character ate, or one that scored, leaves as eaten.
            const auto* food = dynamic_cast<const FoodChipObject*>(object);
            choice.id = object->added_to_score || (food && food->eaten) ? "FoodDestroyEaten"
                                                                        : "FoodDestroy";
        } else if (kinds.death == DeathKind::Clam) {
            choice.id = "ClamDestroy";
        } else if (kinds.death == DeathKind::Bird) {
            choice.id = "BirdDestroy";
        } else if (kinds.death == DeathKind::Frog) {
            choice.id = "FrogDestroy";
        } else if (kinds.death == DeathKind::Wafer) {
            choice.id = "WaferDestroy";
        } else if (kinds.death == DeathKind::GrassBall) {
            const auto& ball = static_cast<const GrassBallChip&>(*chip);
            choice.id = std::string("GrassBall") + GrassBallTypeName(ball.type) + "Destroy";
        } else if (kinds.death == DeathKind::Coin) {
            choice = {"CoinDestroy", true};
        } else if (kinds.death == DeathKind::Cookie) {
            choice = {"CookieDestroy", true};
        } else if (cause == EventContext::EXPLOSION || cause == EventContext::FALL_INTO_EXPLOSION) {
            if (mundane)
                choice.id = reason == &ChipDestroyReason::AltBomb ? "ChipDestroyByAltBomb"
                                                                  : "ChipDestroyByBomb";
        } else if (cause == EventContext::ARROW || cause == EventContext::FALL_INTO_ARROW) {
            if (mundane)
                choice.id = "ChipDestroyByLine";
        } else if (cause == EventContext::MATCH) {
            choice.id = "ChipDestroyByMatch";
        } else if (cause == EventContext::CHIP_EVENT) {
            if (f_.chipEvents.event() == &ChipEvent::DiamondCollected)
                choice.id = "DiamondCollectedDestroy";
            else if (f_.chipEvents.event() == &ChipEvent::SingularityDecays)
                choice.id = "ChipSingularityDestroy";
        } else if (cause == EventContext::MAGIC_BOX) {
            choice.id = "ChipEatenByMagicBox";
        }
        // A death effect set before (a bonus's own explosion, a pickup's hide) is replaced
        // only by one chosen here.
        if (!choice.id.empty())
            object->setDeadFX(choice.withContainer ? object->runFXWithContainer(choice.id)
                                                   : object->runFX(choice.id));
        if (!object->deadFX())
            object->setDeadFX(object->runFX("ChipDestroyByHit"));
        if (f_.growsFromVolcano())
            if (kestrel::FXWrap* death = object->deadFX())
                death->delay(VolcanoDestroyDelay);
        if (!choice.raisesQuest)
            return;
    }
    fillChipQuestProperties(f_.raise("chip_destroy"), *chip)
        .add("reason", std::string(reason->id()))
        .submit();
}

void DestructionReports::chipRecolored(Chip* chip, const EngineColor* color, bool raiseEvent) {
    if (!chip || !color)
        throw kestrel::Error("a recolouring reported without its chip or colour");
    if (!f_.cells().getObjectMapping(*chip))
        return;
    morphRecoloring = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{morphRecoloring};
    if (raiseEvent) {
        QuestEvent& event = fillChipQuestProperties(f_.raise("chip_recolored"), *chip);
        const Color* shown = color->visualColor;
        event.add("to_color", shown ? std::string(shown->getName()) : std::string()).submit();
    }
    // The engine chip keeps its colour: the new object is built from its look in the new one.
    ChipLook look = ChipLook::Of(*chip);
    look.color = color->visualColor;
    chipMorphs(chip, chip, ChipFactory::createChipFromLook(look, &f_.cells().cellLookup(), &f_));
}

void DestructionReports::chipMorphs(Chip* oldChip, Chip* newChip, ChipObject* made) {
    if (!oldChip || !newChip) {
        if (made)
            made->dispose();
        throw kestrel::Error("a chip morph reported without both chips");
    }
    ChipObject* old = f_.cells().getObjectMapping(*oldChip);
    // A chip outside the loaded area has no object, and its successor gets none either.
    if (!old) {
        if (made)
            made->dispose();
        return;
    }
    ChipObject* created =
        made ? made
             : ChipFactory::createChipFromEngineChip(&f_, *newChip, &f_.cells().cellLookup());
    f_.addObject(*created);
    if (const EngineCell* cell = newChip->currentCell)
        created->updateTile(cell->row, cell->column);
    created->inheritFrom(*old);
    const int32_t cause = f_.eventContext.current();
    ChipObject* leaving = old;
    ChipObject* staying = created;
    if (morphRecoloring && cause == EventContext::SINGULARITY) {
        // The object already shown stays and takes the new look.
        created->swapViewWith(*old);
        leaving = created;
        staying = old;
    }
    leaving->bringToFront();

    if (cause == EventContext::CHIP_EVENT) {
        if (f_.chipEvents.event() == &ChipEvent::BombExplosion) {
            const auto* bomb = dynamic_cast<const BombChip*>(f_.chipEvents.target());
            if (bomb)
                staying->runFX(bomb->type() == BombChip::TYPE_SUPER ? "BombBombSecondColorSpawn"
                                                                    : "BombMineSecondColorSpawn");
        } else if (f_.chipEvents.event() == &ChipEvent::MineExplosion) {
            const auto* mine = dynamic_cast<const MineChip*>(f_.chipEvents.target());
            if (mine && mine->supermine())
                staying->runFX("MineMineSecondColorSpawn");
        }
    } else if (cause == EventContext::SINGULARITY) {
        leaving->setDeadFX(leaving->runFX(morphRecoloring ? "SingularityOldColorDestroy"
                                                          : "SingularityOldChipDestroy"));
        staying->runFX(morphRecoloring ? "SingularityNewColorSpawn" : "SingularityNewBonusSpawn");
    } else {
        leaving->setDeadFX(leaving->runFX("PrelevelBoostOldChipDestroy"));
        staying->runFX("PrelevelBoostNewBonusSpawn");
    }
    leaving->transferCovers(*staying);

    f_.cells().mapping().remove(oldChip);
    leaving->onEngineDropsRef();
    // Without a death effect the leaving object would stay on the board for good.
    if (!leaving->deadFX())
        leaving->allowRemove();
    // An object the new chip had before would stay on the board unmapped: it goes.
    if (FieldObject* before = f_.cells().mapping().find(newChip); before && before != staying) {
        before->onEngineDropsRef();
        before->allowRemove();
    }
    f_.cells().mapping().enter(newChip, *staying);
}

void DestructionReports::chipSupercharged(Chip* chip, const ActivationEvent* reason) {
    if (!chip || !reason)
        throw kestrel::Error("a supercharge reported without its chip or reason");
    const bool omni =
        reason == &ActivationEvent::OmniCombo || reason == &ActivationEvent::OmniRegular;
    const bool altOmni =
        reason == &ActivationEvent::AltOmniCombo || reason == &ActivationEvent::AltOmniRegular;
    if (!omni && !altOmni) {
        // Shown as the activation report shows it, as a boundary of its own.
        f_.onChipActivated(chip, reason);
        return;
    }
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    if (!object)
        return;
    if (omni)
        attachLightnings(*object);
    else
        attachAltLightnings(*object);
}

void DestructionReports::attachLightnings(ChipObject& object) {
    object.activate(object.runFX("ActivateWithOmni"));
}

void DestructionReports::attachAltLightnings(ChipObject& object) {
    object.activate(object.runFX("ActivateWithAltOmni"));
}

void DestructionReports::chipSuperchargeHitBegin(Chip* chip) {
    if (!chip)
        throw kestrel::Error("a supercharge hit reported without its chip");
    ChipObject* object = f_.cells().getObjectMapping(*chip);
    if (!object)
        return;
    object->deactivate();
    object->runFX("SuperchargeHighlight");
}

void DestructionReports::chipInstantlyDecaysForBonus(Chip* chip) {
    if (!chip)
        throw kestrel::Error("an instant decay reported without its chip");
    ChipObject* object = f_.cells().removeChipEntity(*chip);
    // It leaves with the death effect it has; without one it would stay on the board for good.
    if (object && !object->deadFX())
        object->allowRemove();
}

// A magic box shot's landing, on the field's side.
void DestructionReports::magicBoxReplacesChip(Chip& oldChip) {
    f_.eventContext.begin(EventContext::MAGIC_BOX);
    struct End {
        EventContext& context;
        ~End() { context.end(); }
    } end{f_.eventContext};
    chipDestroyed(&oldChip, &ChipDestroyReason::MagicBoxReplace);
    f_.cells().removeChipEntity(oldChip);
}

void DestructionReports::chipDecays(Chip* chip) {
    if (!chip)
        return;
    f_.cells().removeChipEntity(*chip);
    for (const EngineCell* cell : {chip->sourceCell, chip->targetCell})
        if (cell)
            f_.cells().updateCell(*cell);
}

void DestructionReports::applyHitBegins(Chip* chip) {
    if (ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr)
        object->onApplyHitBegin();
}

void DestructionReports::applyHitEnds(Chip* chip) {
    if (ChipObject* object = chip ? f_.cells().getObjectMapping(*chip) : nullptr)
        object->onApplyHitEnd();
}

}  // namespace match3
