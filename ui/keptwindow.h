// Windows that keep the size and place the program gives them: the practice windows over the
// main window and the score window centred on it. They offer no minimise or maximise; a window
// manager that maximises or minimises one anyway is answered by putting it back, so nothing of
// the program is left hidden or blocked.
#pragma once

#include <Qt>

#include <functional>

class QWidget;

// A title bar without minimise and maximise buttons; with a close button or without.
Qt::WindowFlags keptWindowFlags(bool closeButton);

// Keeps `window` so. `allowedStates` tells which of maximised and full screen it may hold (those
// of the main window it covers); any other is taken back, and `place` puts it where it belongs.
void keepWindowInPlace(QWidget* window, std::function<Qt::WindowStates()> allowedStates, std::function<void()> place);

// A minimised window shown again by the program's own steps: back to its normal state first.
void bringBackIfMinimised(QWidget* window);
