#pragma once
// The script module of the camera: the table "Camera" with "Lock", "Unlock", "Resize" and
// "Move". Each call tells the engine's listener and then suspends the running trigger, so a
// view moves its camera before the script goes on; a headless engine goes on at once.

namespace match3 {

class EngineScript;

void RegisterCameraModule(EngineScript& script);

}  // namespace match3
