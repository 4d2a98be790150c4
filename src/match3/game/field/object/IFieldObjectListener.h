#pragma once
// An observer of a field object: chips of their covers, effects of the objects they follow,
// attached objects of their targets. Listeners are told in the order they started listening.

#include <string>

namespace match3 {

class FieldObject;
class ObjectView;

class IFieldObjectListener {
public:
    virtual ~IFieldObjectListener() = default;
    virtual void onDisposed(FieldObject& object) = 0;
    virtual void onTagNotified(FieldObject& object, const std::string& tag,
                               const std::string& action) = 0;
    virtual void onPrimaryViewChanged(FieldObject& object, ObjectView* oldView,
                                      ObjectView* newView) = 0;
};

}  // namespace match3
