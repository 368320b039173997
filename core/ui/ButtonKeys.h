#pragma once

class QAbstractButton;

namespace qv {

// Enter on a focused button presses it, in every window of the program.
//
// A Qt push button outside a dialog, and any tool button, ignores Return;
// the windows were laid out for keyboard clerks who press Enter on the
// button the focus lands on. One filter on the application takes Return
// and keypad Enter (without Shift, Ctrl or Alt) on a focused, enabled push
// button or picture (tool) button and clicks it once. It is installed when
// the application object is made, for the program and for every test, so
// no window has to do anything.
//
// A push button that presses itself on Enter (an auto-default button of a
// dialog, or the default button) is left to do so: Qt clicks it once
// already. A button whose window gives Enter another meaning keeps it when
// marked with keepOwnEnter(): the filter then passes the key on unchanged.
void keepOwnEnter(QAbstractButton* button);

// Installs the filter on the application, once; runs by itself when the
// application object is made.
void installEnterPressesButton();

} // namespace qv
