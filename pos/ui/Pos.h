#pragma once

#include "pos/ui/PosHooks.h"
#include "pos/ui/PosWindow.h"

#include <QString>

class QWidget;

namespace qv {

struct AppState;
struct ProgramSettings;
class Messenger;

// The cashier screen for the main window's menu: a top-level window (shown
// full screen by show(), deleted when it closes; it emits leaving() when
// Esc leaves it). The main window keeps itself disabled until the window is
// destroyed. Gives nullptr, after saying why, when this machine has no
// terminal row (an empty terminal code) or the database cannot be reached.
// `messenger` must outlive the window.
QWidget* createPosWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger);

// The same with the hooks and set-up given.
PosWindow* createPosWindow(AppState& state, const ProgramSettings& settings, Messenger& messenger, PosHooks hooks,
                           PosWindowSetup setup = {});

// The hooks the program's cashier screen uses: the pick-lists, the drawer,
// the bill number and the closing, as far as they exist.
PosHooks defaultPosHooks(AppState& state, const ProgramSettings& settings, Messenger& messenger);

// The refusal when this machine is bound to no terminal row.
QString noTerminalMessage(const AppState& state);

} // namespace qv
