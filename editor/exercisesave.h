// Where "Datei speichern" may write: the file name it offers for a topic and the file it accepts.
#pragma once

#include <QString>

namespace exercisesave {

// The file name offered for a topic: its last part only, so that a topic holding folders, an
// absolute path or a drive letter cannot lead the dialog out of the exercise folder. Empty when
// nothing usable is left (".." and the like).
QString offeredFileName(const QString& topic);

// The chosen file with ".ueb" added unless its name ends in it (letter case as typed): a name with
// a dot of its own ("Klasse 3.b") would otherwise be written without it and never show in the
// load dialog.
QString withExerciseExtension(const QString& chosen);

// True when the local file lies inside the folder or a folder below it, links resolved, so that
// neither a typed path nor a link leads the write elsewhere.
bool liesInside(const QString& localFolder, const QString& localFile);

inline const QString extension = QStringLiteral(".ueb");

} // namespace exercisesave
