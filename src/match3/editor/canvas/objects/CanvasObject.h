#pragma once
// What the canvas shows of a cell, a border or a grid corner: a display object that joins the
// field layer its CanvasLayer names and rebuilds its look from level data when reloaded.
//
// Pooling: each concrete class takes its objects from a free list of its own (Make) and puts
// them back on dispose, which deinitialises the object (drops its inner views, leaves its
// layer, forgets the canvas) but keeps it alive, unlike a plain display object's dispose:
// whatever the class's initialisation does not set (colour, scale, rotation) keeps the value
// of its previous use. Each return to the list counts the object's generation on, so a holder
// that kept it across time can tell a reused object from the one it had; in sanitizer builds
// the class's own fields are poisoned while the object waits.

#include <cstdint>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "utils/FreeList.h"

namespace match3 {

class CanvasField;
class CanvasLayer;

class CanvasObject : public kestrel::DisplayObject {
public:
    // The layer the object joins; a class that does not supply one raises "not implemented".
    virtual const CanvasLayer& layer() const;
    // Leaves the layer and forgets the canvas; classes owning inner views extend it.
    virtual void deinitialize();

    CanvasField* canvas = nullptr;
    uint32_t generation() const { return generation_; }

protected:
    CanvasObject() = default;

    // Stores the canvas and appends the object as the last child of its layer.
    void initializeObject(CanvasField& field);

    // The free list of one class: objects are kept alive by the list while they wait. In
    // sanitizer builds a waiting object's own fields (those of its class, not the display
    // object's or the canvas object's, which the list and the display tree still read) are
    // poisoned, so a holder that kept it past its dispose is reported at once.
    template <class T>
    class Pool {
    public:
        kestrel::DisplayRef<T> take() {
            if (free_.empty())
                return kestrel::DisplayRef<T>(new T());
            kestrel::DisplayRef<T> object = std::move(free_.back());
            free_.pop_back();
            GEMVALE_UNPOISON(OwnFields(*object), OwnSize());
            return object;
        }
        void give(T& object) {
            ++static_cast<CanvasObject&>(object).generation_;
            free_.emplace_back(&object);
            GEMVALE_POISON(OwnFields(object), OwnSize());
        }
        size_t size() const { return free_.size(); }

    private:
        // The class's own fields follow the canvas object's (single inheritance).
        static size_t OwnSize() { return sizeof(T) - sizeof(CanvasObject); }
        static char* OwnFields(T& object) {
            return reinterpret_cast<char*>(static_cast<CanvasObject*>(&object)) +
                   sizeof(CanvasObject);
        }

        std::vector<kestrel::DisplayRef<T>> free_;
    };

    // Raises for an object that is not initialised (already back on its list).
    void requireInitialized() const;

    // A new instance of the canvas's symbol of that name; empty when the canvas has no display
    // collection. A name the collection lacks gives its empty object and one warning.
    kestrel::DisplayObjectRef createSymbol(const std::string& name) const;
    // Destroys an inner view (it leaves its parent) and empties the reference.
    static void DestroyView(kestrel::DisplayObjectRef& view);

private:
    uint32_t generation_ = 0;
};

}  // namespace match3
