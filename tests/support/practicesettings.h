// Choosing the practice options as a teacher does: "Einstellungen" in the main window, the
// controls of the settings window, "Speichern"; and what the answer to a choice shows.
#pragma once

#include "exercise/settings.h"

#include <QColor>

class PracticeWindow;
class TForm1;
class QWidget;

namespace testsupport {

// False when the settings window did not open or did not close on "Speichern".
bool choosePracticeOptions(TForm1& main, const PracticeOptions& options);

// The colour the child sees on the answer's frame, read from the painted window; invalid when no
// frame is shown.
QColor answerFrameColour(PracticeWindow& window);
// True when the answer's frame lies around what `chosen` shows of its picture.
bool answerFrameSurrounds(PracticeWindow& window, QWidget& chosen);

} // namespace testsupport
