// Application set-up shared by the program and the start-up benchmark: style, German
// translations, image limits, the program's icon and desktop id, and the five windows created
// in their order.
#pragma once

#include "platform/services.h"
#include "ui/formregistry.h"

#include <QString>
#include <QStringList>

class Folders;
class QApplication;
class TForm1;

namespace application {
// The desktop id: the files of the menu entry, metainfo, file type and program icon are named by
// it, and the desktop matches the running windows to the menu entry by it.
inline const QString desktopId = QStringLiteral("io.github.namfindel.Namfindel");

// Start-up work that needs no Qt, begun on a worker thread before the QApplication is made so that
// making it hides the work; setUp waits for it.
void startEarlyWork();
void setUp(QApplication& app);
// Creates Form1 to Form5 in this order into the registry and returns the main window. The
// settings are read once here, from the settings files of `folders`.
TForm1* createForms(Services& services, FormRegistry& forms, const Folders& folders, const QStringList& args);
// The same for the program's start: Form1 now, Form2 to Form5 right after the main window's first
// paint, which does not need them; a look-up of any window before then makes them at once.
TForm1* createFormsAroundFirstPaint(Services& services, FormRegistry& forms, const Folders& folders,
                                    const QStringList& args);
} // namespace application
