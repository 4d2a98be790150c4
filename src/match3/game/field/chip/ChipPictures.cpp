/*
 * Turns a colour, level or index into a picture of a list, so that drawing code gets the field's
 * missing-object picture in place of a bad read. Levels and colours are first reduced to an index,
 * and both then pass through ChipPictureAt, which alone reads the list and checks the range. The
 * warnings share one set that lasts for the whole run, so a picture asked for in every frame is
 * reported once.
 */
#include "match3/game/field/chip/ChipPictures.h"

#include <set>
#include <string>
#include <utility>

#include "log/Logger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/Color.h"

namespace match3 {

namespace {

// Reached only on the warning path, so the set costs nothing per frame.
bool FirstTime(const char* view, const char* what, int32_t value) {
    static std::set<std::pair<std::string, int64_t>> seen;
    // The first letter of what goes in the high half and the value in the low half, so index 7 and
    // level 7 stay apart. The cast to unsigned keeps -1 as 0xFFFFFFFF in the low half; a
    // sign-extended value would flip the high half too. A new kind of warning needs a first letter
    // other than i or l.
    const int64_t key = (static_cast<int64_t>(what[0]) << 32) ^ static_cast<uint32_t>(value);
    return seen.emplace(std::string(view), key).second;
}

}  // namespace

kestrel::DisplayObject* ChipPictureAt(const GameField& field, const kestrel::DisplayObjectRef* list,
                                      size_t count, int32_t index, const char* view) {
    if (index >= 0 && static_cast<size_t>(index) < count) {
        if (kestrel::DisplayObject* picture = list[static_cast<size_t>(index)].get())
            return picture;
    }
    // Reached for an index out of range and also for a null entry within it.
    if (FirstTime(view, "index", index))
        kestrel::Log.warning("GameField",
                             "$(view) has no picture for $(value); drawn as the missing object",
                             kestrel::Record{{"view", view}, {"value", std::to_string(index)}});
    return field.resources.missingObject.get();
}

kestrel::DisplayObject* ChipLevelPicture(const GameField& field,
                                         const kestrel::DisplayObjectRef* list, size_t count,
                                         int32_t level, const char* view) {
    // With 5 pictures last is 4, so level 7 draws index 4 and level -2 index 0. An empty list
    // gives last -1, and whichever index results is refused by ChipPictureAt, which returns the
    // fallback.
    const int32_t last = static_cast<int32_t>(count) - 1;
    int32_t index = level;
    if (level < 0 || level > last) {
        index = level < 0 ? 0 : last;
        if (FirstTime(view, "level", level))
            kestrel::Log.warning(
                "GameField", "$(view) has no picture for level $(level); drawn at level $(shown)",
                kestrel::Record{{"view", view},
                                {"level", std::to_string(level)},
                                {"shown", std::to_string(index)}});
    }
    return ChipPictureAt(field, list, count, index, view);
}

kestrel::DisplayObject* ChipColorPicture(const GameField& field,
                                         const kestrel::DisplayObjectRef* list, size_t count,
                                         const Color* color, const char* view) {
    // A null colour becomes -1, which is in no list, so it takes the same fallback path as a
    // colour past the end.
    return ChipPictureAt(field, list, count, color ? color->get_index() : -1, view);
}

}  // namespace match3
