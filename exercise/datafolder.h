// Making the folders of a start real: the facts of this system for the choice of the folders,
// and a data folder made, checked and given the sample exercise when it is new.
#pragma once

#include "exercise/folders.h"

namespace datafolder {

// The facts for the program file, the --daten value as typed (relative to the current folder)
// and this process's environment.
FolderFacts factsFor(const QString& programFilePath, const QString& dataOption);

// Where the sample exercise (Dateien, Fotos, Sound) is found for a program in `programFolder`:
// installed, below ../share/namfindel/sample; in the build tree, in ../resources/sample. Empty
// when there is none.
QString sampleFolder(const QString& programFolder);

// Makes the data folder usable: a portable copy stays as it is; any other data folder is made
// when missing and must be writable. The sample goes into a data folder made now, and into a
// given one that has no "Dateien" yet, never over a file that is there. False with a German
// reason when the folder cannot be made or written.
bool prepare(const Folders& folders, const QString& sampleFolder, QString* error);

// Copies every file below `from` to the same place below `to`, leaving files that are there.
bool copyMissing(const QString& from, const QString& to, QString* error);

} // namespace datafolder
