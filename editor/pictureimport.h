// What the picture and sound imports of the editor share: the dialog filters, the stored paths
// of the copies, and the copy itself.
#pragma once

#include <QString>
#include <QStringList>

namespace pictureimport {

// The picture dialog's filters in Qt's form, in their order; the second is selected at first.
QStringList pictureDialogFilters();
inline constexpr int pictureDialogSelectedFilter = 1;

inline const QString photoTopicMessage = QStringLiteral(
    "Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich automatisch erstellten Fotoordners.");
inline const QString soundTopicMessage = QStringLiteral(
    "Bitte zunächst ein Thema eintragen! Das Thema bestimmt den Namen des gleich automatisch erstellten Soundordners.");
inline const QString overwriteQuestion =
    QStringLiteral("Eine Datei mit diesem Namen gibt es im Projektordner schon! Soll ich sie wirklich überschreiben?");
inline const QString renameMessage = QStringLiteral("Bitte erst die zweite Datei umbenennen und dann laden!");

inline const QString soundDialogTitle = QStringLiteral("Sound-Datei öffnen, wav bevorzugt!");
inline const QString soundDialogFilter = QStringLiteral("All Files (*.wav *.mp3)");
inline const QString soundDialogSuffix = QStringLiteral("wav");

// Files a drop takes as a picture or a sound: the kinds the dialogs offer, in any letter case.
bool isPictureFileName(const QString& path);
bool isSoundFileName(const QString& path);

// The stored path of an imported file: folder ("Fotos\" or "Sound\") + topic + "\" + file name.
QString storedPath(const QString& folder, const QString& topic, const QString& fileName);

// Copies `from` to `to`, replacing a file there, and gives the copy the modification time of the
// original. The target is replaced atomically: a failed copy leaves an old file whole; a symbolic
// link there is not written through. On failure
// returns false with a German reason naming the file in *error.
bool copyReplacing(const QString& from, const QString& to, QString* error);

} // namespace pictureimport
