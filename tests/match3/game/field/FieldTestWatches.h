#pragma once
// Watches shared by the field's tests: whether an object was disposed, and the warnings of the
// report boundary about reports that failed.

#include <string>
#include <vector>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"
#include "support/LogCapture.h"

namespace match3::testsupport {

// Tells whether the object it watches was disposed, without touching it afterwards (a
// disposed object is poisoned in sanitizer builds).
class Gone final : public IFieldObjectListener {
public:
    explicit Gone(FieldObject& object) : object_(&object) { object.listen(*this); }
    ~Gone() override {
        if (object_)
            object_->unlisten(*this);
    }
    Gone(const Gone&) = delete;
    Gone& operator=(const Gone&) = delete;
    bool gone() const { return object_ == nullptr; }
    void onDisposed(FieldObject&) override { object_ = nullptr; }
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}

private:
    FieldObject* object_;
};

// The report boundary's warnings about failed reports.
inline std::vector<std::string> ReportFailures(const testing_support::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const auto& line : capture.at("warning"))
        if (line.text.find(" failed: ") != std::string::npos)
            lines.push_back(line.text);
    return lines;
}

}  // namespace match3::testsupport
