/*
 * Builds the report handlers and owns them for as long as the field needs them. Most receive the
 * whole field; the fossil, nest and camera handlers receive just the parts they work with, such as
 * the cells, the quests or the engine. Those parts are reached through the field during
 * construction, so the field must have set them up before this object is made.
 */
#include "match3/game/field/report/FieldReportHandlers.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/camera/CameraReports.h"
#include "match3/game/field/chip/DestructionReports.h"
#include "match3/game/field/chip/TurnReports.h"
#include "match3/game/field/cover/CoverReports.h"
#include "match3/game/field/cover/SnakeReports.h"
#include "match3/game/field/effect/ExplosionReports.h"
#include "match3/game/field/effect/LineArrowReports.h"
#include "match3/game/field/fossil/FossilReports.h"
#include "match3/game/field/growth/GrowthReports.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/mechanics/MechanicsReports.h"
#include "match3/game/field/nest/NestReports.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/speech/GuidanceReports.h"

namespace match3 {

// Members are built in the order the header declares them, whatever the order here, so a new
// handler belongs at the same place in both lists.
FieldReportHandlers::FieldReportHandlers(GameField& field, const bool& interactive)
    : pickups_(std::make_unique<PickupReports>(field)),
      covers_(std::make_unique<CoverReports>(field)),
      snakes_(std::make_unique<SnakeReports>(field)),
      mechanics_(std::make_unique<MechanicsReports>(field)),
      growth_(std::make_unique<GrowthReports>(field)),
      liquids_(std::make_unique<LiquidLayers>(field)),
      explosions_(std::make_unique<ExplosionReports>(field)),
      destruction_(std::make_unique<DestructionReports>(field)),
      lineArrows_(std::make_unique<LineArrowReports>(field)),
      turns_(std::make_unique<TurnReports>(field)),
      fossils_(std::make_unique<FossilReports>(field.cells(), field.quests, field.eventContext)),
      guidance_(std::make_unique<GuidanceReports>(field)),
      nests_(std::make_unique<NestReports>(field.cells(), field.quests, field.engine)),
      moves_(std::make_unique<MoveReports>(field)),
      camera_(std::make_unique<CameraReports>(field.camera, field.decorSet, field.engine,
                                              field.clock(), interactive)) {}

// Defined here because unique_ptr needs complete types to delete, and the header only declares the
// handlers forward.
FieldReportHandlers::~FieldReportHandlers() = default;

}  // namespace match3
