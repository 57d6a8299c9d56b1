// The program's few settings, kept in the optional file Namfindel.ini in the program folder.
// A missing file or key means the default.
#pragma once

#include <QString>
#include <QtGlobal>

struct AppSettings
{
    QString homePage;       // web address or local file URL opened by "Homepage"
    quint32 scrambleSeed;   // seed of the score file scrambler
};

namespace settings {
inline const QString fileName = QStringLiteral("Namfindel.ini");
inline constexpr quint32 defaultScrambleSeed = 8101964u;
// The manual installed beside the program, so the button works without a network.
inline const QString manualFileName = QStringLiteral("Anleitung.html");

AppSettings load(const QString& programFolder);
} // namespace settings
