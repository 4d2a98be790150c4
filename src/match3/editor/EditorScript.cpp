/*
 * Empties the list from the back, disposing each entry before dropping its pointer.
 */
#include "match3/editor/EditorScript.h"

namespace match3 {

void EditorScript::reset() {
    while (!files_.empty()) {
        files_.back()->dispose();
        files_.pop_back();
    }
}

}  // namespace match3
