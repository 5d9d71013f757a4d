#pragma once
// What the browser pane's engine needs before the application object exists.

namespace app {

// The renderer's sandbox is turned off only when running as root (the engine
// refuses to start otherwise); the engine's start-up report, its own log and
// its pages' console stay off standard error unless QT_LOGGING_RULES or
// QTWEBENGINE_CHROMIUM_FLAGS ask for them. `extraEngineFlags` (e.g.
// "--disable-gpu") are added to the engine's flags.
void PrepareWebEngine(const char* extraEngineFlags = "");

}  // namespace app
