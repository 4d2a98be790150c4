#pragma once
// The handlers of the engine's reports, one per family, each owning its family's state: the
// field's observer slots forward to them (GameFieldReports.cpp), and none reaches another's
// state. Made with the field after its other companions, in this order, and ended in reverse.

#include <memory>

namespace match3 {

class CameraReports;
class CoverReports;
class DestructionReports;
class ExplosionReports;
class FossilReports;
class GameField;
class GrowthReports;
class GuidanceReports;
class LineArrowReports;
class LiquidLayers;
class MechanicsReports;
class MoveReports;
class NestReports;
class PickupReports;
class SnakeReports;
class TurnReports;

class FieldReportHandlers {
public:
    // The field's flag of whether the player plays it, which the camera's reports read.
    FieldReportHandlers(GameField& field, const bool& interactive);
    ~FieldReportHandlers();
    FieldReportHandlers(const FieldReportHandlers&) = delete;
    FieldReportHandlers& operator=(const FieldReportHandlers&) = delete;

    PickupReports& pickups() const { return *pickups_; }
    CoverReports& covers() const { return *covers_; }
    SnakeReports& snakes() const { return *snakes_; }
    MechanicsReports& mechanics() const { return *mechanics_; }
    GrowthReports& growth() const { return *growth_; }
    // The liquid layers (liquid/LiquidLayers), drawn by the view container.
    LiquidLayers& liquids() const { return *liquids_; }
    ExplosionReports& explosions() const { return *explosions_; }
    DestructionReports& destruction() const { return *destruction_; }
    LineArrowReports& lineArrows() const { return *lineArrows_; }
    TurnReports& turns() const { return *turns_; }
    FossilReports& fossils() const { return *fossils_; }
    GuidanceReports& guidance() const { return *guidance_; }
    NestReports& nests() const { return *nests_; }
    // The player's tries and the engine's reports of moves (interaction/MoveReports).
    MoveReports& moves() const { return *moves_; }
    // The camera's reports and the level script's Say and Wait (camera/CameraReports).
    CameraReports& camera() const { return *camera_; }

private:
    std::unique_ptr<PickupReports> pickups_;
    std::unique_ptr<CoverReports> covers_;
    std::unique_ptr<SnakeReports> snakes_;
    std::unique_ptr<MechanicsReports> mechanics_;
    std::unique_ptr<GrowthReports> growth_;
    std::unique_ptr<LiquidLayers> liquids_;
    std::unique_ptr<ExplosionReports> explosions_;
    std::unique_ptr<DestructionReports> destruction_;
    std::unique_ptr<LineArrowReports> lineArrows_;
    std::unique_ptr<TurnReports> turns_;
    std::unique_ptr<FossilReports> fossils_;
    std::unique_ptr<GuidanceReports> guidance_;
    std::unique_ptr<NestReports> nests_;
    std::unique_ptr<MoveReports> moves_;
    std::unique_ptr<CameraReports> camera_;
};

}  // namespace match3
