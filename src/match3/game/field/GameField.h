#pragma once
// The presenter of one match field, for now only what its objects and views read of it: the
// field's draw-order tokens, its view container, the screen's resources and tunables, its
// animation list on the resources' Lua thread, whether it is the player's own field, sound
// through the game's callback, the objects on the field and their per-frame pass, and the
// content node that draws the view container, its view (made by start, sized by its widget),
// its camera and the engine whose board it shows (not owned), and the camera's cell loads and
// engine camera notifications. A loaded cell gets its anchor, its fall-away arrow and the
// valves of its generators (CellMappings) and the plates of its borders (FieldPlates); its
// other field objects come later, and the presenter records the camera's calls for them
// (CellLoadRecord).
//
// The per-frame pass (update): the frame time is brought to the nearest multiple of 1/10000 s;
// the animation list advances; every object's preupdate; every object's update, each followed
// by a read of alive, the objects no longer alive being removed; every object's prerender.
// Objects run in the order they were added; objects added during a pass join it from the next
// step on, objects removed during it are skipped. The pass removes dead objects after the
// list's advance, since destroying an object interrupts its effects, which the list refuses
// while it advances: an effect whose end drops an object's last reference has it removed in
// the same frame's update step.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "fx/list/FXList.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/camera/CellLoadRecord.h"
#include "match3/game/field/camera/GameFieldCamera.h"
#include "match3/game/field/cell/CellMappings.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/resources/FieldIcons.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"

namespace kestrel {
class AudioPlayback;
class DisplayTemplate;
class RenderDevice;
}  // namespace kestrel

namespace match3 {

class CameraNotification;
class CellEdge;
class CellObject;
class Chip;
class EffectObject;
class EngineCell;
class FieldObject;
class GameConstants;
class GameFieldContentView;
class GameFieldResources;
class Match3Engine;
class OrderTokenPool;

class GameField {
public:
    // Starts the playback of a named sound for the game; may answer null.
    using SoundCallback =
        std::function<std::shared_ptr<kestrel::AudioPlayback>(const std::string& name)>;

    // The resources must outlive the field; `pool` is the shared token pool unless a test
    // gives its own.
    GameField(GameFieldResources& resources, bool primary, OrderTokenPool& pool);
    GameField(GameFieldResources& resources, bool primary);
    // Lets go of the view (the camera first), removes every object still on the field (in the
    // order they were added), then ends the animations still running.
    ~GameField();
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    bool isPrimary() const { return primary_; }

    // Makes the field's view over the device, initialised on the view container and given to
    // the camera, and sizes both to the widget. Once only: a second start is refused.
    void start(kestrel::RenderDevice& device, double width, double height);
    // The widget's new size for the view and the camera; refused before start.
    void resize(double width, double height);

    void setSoundCallback(SoundCallback callback) { soundCallback_ = std::move(callback); }
    // Null on a field that is not primary or without a callback; otherwise the callback's
    // playback for the name.
    std::shared_ptr<kestrel::AudioPlayback> play_sound(const std::string& name);

    // Adds the object once (a second call does nothing) and calls its onAddedToField. An object
    // that belongs to another field is refused; one whose onAddedToField raises is not added.
    void addObject(FieldObject& object);
    // For an object on this field: onRemovedFromField, then dispose, then forgets it. Nothing
    // for an object not on this field. An object with running effects is refused while the
    // animation list advances (an effect's callback), as its disposal would interrupt them.
    void removeObject(FieldObject& object);
    bool hasObject(const FieldObject& object) const;
    size_t objectCount() const { return objects_.size() - holes_; }

    // Removes every object on the field (in the order they were added), forgets the plates'
    // border counts and objects, then resets the camera.
    void reset();

    // A new effect object showing an instance of the template at the sort layer, added to
    // this field. A null template is refused ("empty_effect").
    EffectObject* createEffect(
        const std::shared_ptr<const kestrel::DisplayTemplate>& effectTemplate,
        int32_t layer = SortLayer::Effect);

    // One frame of the field; a frame time that is negative or not a finite number is refused
    // before anything runs.
    void update(double dt);
    // The frame time the pass runs with: the nearest multiple of 1/10000 s.
    static double QuantizeFrameTime(double dt);

    // The display node whose own drawing is the view container's frame pass.
    GameFieldContentView& content() const { return *content_; }

    // Called by the camera for every position that enters or leaves the loaded frame, whether
    // or not the engine has a cell there. Loading makes the field objects of the engine's cell
    // there (CellMappings::load) and the plates of its borders, unloading releases them; both
    // calls are also recorded (CellLoadRecord) for the objects still to come.
    void loadCell(int32_t row, int32_t column);
    void unloadCell(int32_t row, int32_t column);
    // The anchor of a loaded engine cell, or none.
    CellObject* getCellMapping(const EngineCell& cell) const;
    // A chip the engine generated on the edge: the edge's valve, if any, plays it.
    void chipGenerated(const Chip& chip, const CellEdge& edge);
    const CellMappings& cellMappings() const { return cellMappings_; }
    // The picture of a user-interface symbol by full name, made once per field (FieldIcons).
    kestrel::DisplayObject* get_icon(const std::string& name) { return icons_.get(name); }
    const FieldIcons& icons() const { return icons_; }
    // Told the new loaded frame after every change.
    void updateLoadedFrame(const FieldFrame& frame) { cellLoads_.loadedFrame(frame); }
    const CellLoadRecord& cellLoads() const { return cellLoads_; }
    void clearCellLoads() { cellLoads_.clear(); }

    // Turns an engine camera notification into the camera's operations: a new active frame
    // and lock fly to the frame (lock: the engine's active frame) and lock the camera; unlock
    // unlocks it; a move along zones and a resize unlock it, then start.
    void handleCameraNotification(const CameraNotification& notification);

    OrderTokenIssuer ordering;
    // The shown part of the board; the camera sets it.
    CameraWindow window;
    ViewContainer viewContainer;
    GameFieldResources& resources;
    const GameConstants& constants;
    GameFieldCamera camera;
    // The board's view; null before start.
    kestrel::DisplayRef<GameFieldView> view;
    kestrel::FXList fxList;
    // The engine whose board the field shows; set by the owner, never owned.
    Match3Engine* engine = nullptr;
    // The border plates of the loaded cells.
    FieldPlates plates{*this};

private:
    // Calls `step` on every object on the field at the time it is reached.
    template <class Step>
    void eachObject(Step step);
    // Closes the slots of removed objects once no pass walks them.
    void compact();
    // Removes every object, as one walk; objects added by a removal are reached too.
    void removeAllObjects();

    bool primary_;
    SoundCallback soundCallback_;
    CellLoadRecord cellLoads_;
    CellMappings cellMappings_{*this};
    FieldIcons icons_{resources};
    // In add order; null where an object was removed during a pass.
    std::vector<FieldObject*> objects_;
    size_t holes_ = 0;
    int walks_ = 0;
    kestrel::DisplayRef<GameFieldContentView> content_;
};

}  // namespace match3
