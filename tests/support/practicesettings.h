// Choosing the practice options as a teacher does: "Einstellungen" in the main window, the
// controls of the settings window, "Speichern".
#pragma once

#include "exercise/settings.h"

class TForm1;

namespace testsupport {

// False when the settings window did not open or did not close on "Speichern".
bool choosePracticeOptions(TForm1& main, const PracticeOptions& options);

} // namespace testsupport
