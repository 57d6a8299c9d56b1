#include "settings.h"

#include <QFile>
#include <QSettings>
#include <QUrl>

namespace settings {

AppSettings load(const QString& programFolder)
{
    AppSettings s;
    s.homePage = QUrl::fromLocalFile(programFolder + manualFileName).toString();
    s.scrambleSeed = defaultScrambleSeed;
    const QString path = programFolder + fileName;
    if (!QFile::exists(path))
        return s;
    QSettings ini(path, QSettings::IniFormat);
    const QString home = ini.value(QStringLiteral("Homepage")).toString().trimmed();
    if (!home.isEmpty())
        s.homePage = home;
    bool ok = false;
    const quint32 seed = ini.value(QStringLiteral("ScoreSeed")).toString().toUInt(&ok);
    if (ok)
        s.scrambleSeed = seed;
    return s;
}

} // namespace settings
