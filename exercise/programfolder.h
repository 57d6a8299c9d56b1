// The path rules of stored paths below a folder. Stored paths keep backslashes so that
// exercises travel between computers; every file access maps them to the local form here.
#pragma once

#include <QString>

namespace programfolder {

// A stored path (backslashes) in the local form of this system.
QString toLocal(const QString& stored);

// programFolder + stored, in local form.
QString resolve(const QString& programFolder, const QString& stored);

// The path rule of every stored path that is read: a relative one lies below the program
// folder, whatever the current folder; an absolute one stays as it is.
QString localPath(const QString& programFolder, const QString& stored);

// True when the local path names an existing regular file, links followed. A folder, pipe,
// device or socket counts as missing: reading one could block for ever, and none is a picture.
bool isRegularFile(const QString& localPath);

// Makes a local folder with its missing parents. On failure false, with the system's reason in
// *reason (German where the system speaks it), for the message that names the folder.
bool makeFolder(const QString& localFolder, QString* reason);

// True when a stored relative path (or a topic, or a file name) cannot lead outside the folder it
// is put below: no ".." part, not absolute, no drive letter, no leading separator.
bool staysInside(const QString& storedRelative);

// Extension from the last dot of the file name on, dot included, letter case kept; empty if none.
QString extensionOf(const QString& path);

// File name part after the last '/' or '\'.
QString fileNameOf(const QString& path);

// Extension tests that compare with letter case, as the program always has.
bool isJpegExtension(const QString& path); // exactly ".jpg" or ".jpeg"
bool isWaveExtension(const QString& path); // exactly ".wav", ".Wav" or ".WAV"

} // namespace programfolder
