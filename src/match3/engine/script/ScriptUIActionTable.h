#pragma once
// The global table "UIAction": the event names "UnsuccessfulSwap" and "PlayerSleeping", "Add"
// (an action name, an event name and, for "playerSleeping", the seconds) and "RemoveAll".
// Action names must be UTF-8, as the snapshot stores them; every action kept counts against
// the script's memory cap until RemoveAll.

namespace match3 {

class EngineScript;

void RegisterUIActionTable(EngineScript& script);

}  // namespace match3
