#include "match3/game/field/GameField.h"

#include <cmath>

#include "error/KestrelError.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/game/field/camera/CameraNotification.h"
#include "match3/game/field/cell/GeneratorObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/OrderTokenPool.h"

namespace match3 {

GameField::GameField(GameFieldResources& resources, bool primary, OrderTokenPool& pool)
    : ordering(pool),
      viewContainer(this, ordering, window),
      resources(resources),
      constants(resources.gameConstants),
      camera(*this),
      fxList(resources.lua.get()),
      primary_(primary),
      content_(kestrel::DisplayObject::Make<GameFieldContentView>()) {
    content_->setViewContainer(&viewContainer);
}

GameField::GameField(GameFieldResources& resources, bool primary)
    : GameField(resources, primary, OrderTokenPool::Shared()) {}

GameField::~GameField() {
    if (view) {
        camera.setView(nullptr);
        view->dispose();
        view = nullptr;
    }
    content_->setViewContainer(nullptr);
    removeAllObjects();
    fxList.interruptAll();
}

void GameField::removeAllObjects() {
    // As one walk, so that no slot moves.
    ++walks_;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (FieldObject* object = objects_[i])
            removeObject(*object);
    }
    --walks_;
    compact();
}

void GameField::reset() {
    removeAllObjects();
    cellMappings_.reset();
    plates.reset();
    camera.reset();
}

// The cell's own objects come before its borders' plates; unloading goes the other way.
void GameField::loadCell(int32_t row, int32_t column) {
    // A cell refused leaves nothing behind: the plates check the whole cell before they change
    // anything, so they go first, and are taken back when the cell's own objects fail.
    plates.loadCell(row, column);
    try {
        if (engine)
            if (EngineCell* cell = engine->field().getAnyCell(row, column))
                cellMappings_.load(*cell);
    } catch (...) {
        plates.unloadCell(row, column);
        throw;
    }
    cellLoads_.load(row, column);
}

void GameField::unloadCell(int32_t row, int32_t column) {
    cellLoads_.unload(row, column);
    plates.unloadCell(row, column);
    cellMappings_.unload(row, column);
}

void GameField::start(kestrel::RenderDevice& device, double width, double height) {
    if (view)
        throw kestrel::KestrelError("field_started", "GameField.start of a field already started");
    view = kestrel::DisplayObject::Make<GameFieldView>(device, *this);
    view->initialize(viewContainer);
    camera.setView(view.get());
    resize(width, height);
}

void GameField::resize(double width, double height) {
    if (!view)
        throw kestrel::KestrelError("field_not_started", "GameField.resize before start");
    view->resize(width, height);
    camera.resize(width, height);
}

std::shared_ptr<kestrel::AudioPlayback> GameField::play_sound(const std::string& name) {
    if (!primary_ || !soundCallback_)
        return nullptr;
    return soundCallback_(name);
}

void GameField::addObject(FieldObject& object) {
    if (hasObject(object))
        return;
    if (object.field() != nullptr)
        throw kestrel::KestrelError("foreign_field_object",
                                    "addObject of an object that is on another field");
    const size_t slot = objects_.size();
    object.fieldSlot_ = slot;
    objects_.push_back(&object);
    try {
        object.onAddedToField(*this);
    } catch (...) {
        // Not on the field then: its slot becomes a hole, as objects added meanwhile follow it.
        objects_[slot] = nullptr;
        ++holes_;
        object.fieldSlot_ = FieldObject::NoFieldSlot;
        compact();
        throw;
    }
}

void GameField::removeObject(FieldObject& object) {
    if (!hasObject(object))
        return;
    // Disposing interrupts the object's effects, which the list refuses while it advances;
    // refused here before anything changes, so the object stays whole on the field.
    if (fxList.updating() && !object.fxes().empty())
        throw kestrel::KestrelError("fx_list_updating",
                                    "GameField.removeObject of an object with running effects is "
                                    "refused while the field's animation list advances");
    objects_[object.fieldSlot_] = nullptr;
    ++holes_;
    object.fieldSlot_ = FieldObject::NoFieldSlot;
    object.onRemovedFromField();
    object.dispose();
    compact();
}

bool GameField::hasObject(const FieldObject& object) const {
    const size_t slot = object.fieldSlot_;
    return slot < objects_.size() && objects_[slot] == &object;
}

CellObject* GameField::getCellMapping(const EngineCell& cell) const {
    return cellMappings_.anchorAt(cell.row, cell.column);
}

void GameField::chipGenerated(const Chip& chip, const CellEdge& edge) {
    if (GeneratorObject* valve = cellMappings_.valveOn(edge))
        valve->on_generates(chip.velocityBegin);
}

void GameField::handleCameraNotification(const CameraNotification& notification) {
    switch (notification.kind()) {
        case CameraNotification::Kind::NewFrame:
            camera.startMoveToNewFrame(notification.frame());
            camera.setUnlocked(false);
            break;
        case CameraNotification::Kind::Lock:
            if (engine == nullptr)
                throw kestrel::KestrelError("no_engine",
                                            "camera lock on a field without an engine");
            camera.startMoveToNewFrame(engine->field().activeFrame);
            camera.setUnlocked(false);
            break;
        case CameraNotification::Kind::Unlock:
            camera.setUnlocked(true);
            break;
        case CameraNotification::Kind::MoveAlongZones:
            camera.setUnlocked(true);
            camera.startMoveOnPath(notification.zones());
            break;
        case CameraNotification::Kind::Resize:
            camera.setUnlocked(true);
            camera.startResize(notification.width(), notification.height());
            break;
    }
}

double GameField::QuantizeFrameTime(double dt) {
    return std::round(dt * 10000) / 10000;
}

template <class Step>
void GameField::eachObject(Step step) {
    ++walks_;
    try {
        // By index and up to the count at the start: objects added meanwhile wait for the
        // next step, removed ones leave a null slot.
        for (size_t i = 0, n = objects_.size(); i < n; ++i) {
            if (FieldObject* object = objects_[i])
                step(*object);
        }
    } catch (...) {
        --walks_;
        compact();
        throw;
    }
    --walks_;
    compact();
}

void GameField::update(double dt) {
    if (!std::isfinite(dt) || dt < 0)
        throw kestrel::KestrelError("bad_frame_time",
                                    "GameField.update: the frame time must be a finite number "
                                    "of seconds, at least 0");
    const double step = QuantizeFrameTime(dt);
    fxList.update(step);
    eachObject([step](FieldObject& object) { object.preupdate(step); });
    eachObject([this, step](FieldObject& object) {
        object.update(step);
        if (!object.alive())
            removeObject(object);
    });
    eachObject([](FieldObject& object) { object.prerender(); });
}

void GameField::compact() {
    if (walks_ != 0 || holes_ == 0 || holes_ * 2 < objects_.size())
        return;
    size_t kept = 0;
    for (FieldObject* object : objects_) {
        if (object == nullptr)
            continue;
        object->fieldSlot_ = kept;
        objects_[kept++] = object;
    }
    objects_.resize(kept);
    holes_ = 0;
}

}  // namespace match3
