// `namfindel --aus-ordner ORDNER --thema THEMA`: the folder import without a window, into
// Dateien/THEMA.ueb of the data folder. Every refusal comes before anything is written.
#pragma once

#include "exercise/folders.h"

#include <QString>

#include <functional>

namespace fromfolder {

// Why a topic cannot name an exercise file and its folders (German); empty when it can.
QString topicRefusal(const QString& topic);

struct Lines
{
    std::function<void(const QString&)> out; // one line each, without its line break
    std::function<void(const QString&)> err;
};

// Exit code 0 when the exercise was written, 2 on a refusal (told on `err`, nothing written).
// `prepare` readies the data folder (the sample of a new one) once every check has passed.
int run(const Folders& folders, const QString& sourceFolder, const QString& topic, bool replace, const Lines& lines,
        const std::function<bool(QString* error)>& prepare);

} // namespace fromfolder
