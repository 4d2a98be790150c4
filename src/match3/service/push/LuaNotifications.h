#pragma once
// The Lua module "core.notif": the scripts describe the complete set of notifications to
// show in the coming days (begin, any number of schedule, commit) and the set goes to the
// device. One module object per application context; it starts empty.

#include <string>
#include <vector>

#include "ane/INotifications.h"
#include "lua/LuaInterfaces.h"

namespace match3 {

class LuaNotifications : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.notif";

    // {available, begin, schedule, commit}; available is Notifications::IsAvailable() now.
    int load(kestrel::LuaState& lua) override;

    // A new set: the pending records are dropped (their storage kept for the next set).
    void begin(std::string playerName, bool disableNight);
    void schedule(kestrel::NotificationRecord record);
    // Logs the set with the developer flag "report-notif", then hands it to
    // Notifications::Instance() when there is one, also when it is empty. The set stays.
    void commit();

    // The report of the developer flag: a tab and the record's JSON object per line.
    static std::string ReportText(const std::vector<kestrel::NotificationRecord>& records);

    const std::string& playerName() const { return playerName_; }
    bool disableNight() const { return disableNight_; }
    const std::vector<kestrel::NotificationRecord>& pending() const { return pending_; }

private:
    std::string playerName_;
    bool disableNight_ = false;
    std::vector<kestrel::NotificationRecord> pending_;
};

}  // namespace match3
