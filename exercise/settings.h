// The program's few settings, kept in the optional file Namfindel.ini (in the program folder of a
// portable copy, else the user's and the system's) and read once at start. A missing file or key,
// or a value that cannot be used, means the default.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

struct AppSettings
{
    QString homePage;     // web address, file URL or local path opened by "Homepage"
    quint32 scrambleSeed; // seed of the score file scrambler
};

namespace settings {
inline const QString fileName = QStringLiteral("Namfindel.ini");
inline const QString homePageKey = QStringLiteral("Homepage");
inline const QString scrambleSeedKey = QStringLiteral("ScoreSeed");
inline constexpr quint32 defaultScrambleSeed = 8101964u;
// The manual installed beside the program, so the button works without a network.
inline const QString manualFileName = QStringLiteral("Anleitung.html");

// The defaults, for a program in `programFolder` (with its trailing separator).
AppSettings defaults(const QString& programFolder);
AppSettings load(const QString& programFolder);
// The settings from `files`, the first one winning per key; the defaults for the manual in
// `shareFolder` (with its trailing separator).
AppSettings load(const QStringList& files, const QString& shareFolder);

// The address to open for a home page setting: a URL with a scheme as it is, an absolute local
// path as a file URL, "www." + host as an https address, any other relative path as a file below
// the program folder.
QUrl homePageUrl(const QString& homePage, const QString& programFolder);
} // namespace settings
