// Reading Namfindel.ini.
#include "settings.h"

#include "exercise/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace settings {

namespace {

// The text after "key=" in the top-level or [General] section, as typed. QSettings would take
// the backslashes of a Windows path for escapes ("C:\Lernen" loses its "\L").
QString rawValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGeneral = true;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& rawLine : lines) {
        QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QChar(0xFEFF))) // a mark left by an editor
            line = line.mid(1).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGeneral = line.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGeneral || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

AppSettings defaults(const QString& programFolder)
{
    return AppSettings{QUrl::fromLocalFile(programFolder + manualFileName).toString(), defaultScrambleSeed};
}

namespace {

// Takes the keys that `path` sets with a usable value into `s`.
void takeFrom(const QString& path, AppSettings& s)
{
    if (!QFileInfo(path).isFile())
        return;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return;
    // An unquoted comma makes QSettings split the value into a list; an address may hold commas.
    const QVariant home = ini.value(homePageKey);
    const QString homeText =
        (home.typeId() == QMetaType::QStringList ? home.toStringList().join(QLatin1Char(',')) : home.toString())
            .trimmed();
    const QString typed = rawValue(path, homePageKey);
    if (typed.contains(QLatin1Char('\\')))
        s.homePage = typed;
    else if (!homeText.isEmpty())
        s.homePage = homeText;
    bool ok = false;
    const quint32 seed = ini.value(scrambleSeedKey).toString().trimmed().toUInt(&ok, 10);
    if (ok)
        s.scrambleSeed = seed;
}

} // namespace

AppSettings load(const QString& programFolder)
{
    return load(QStringList{programFolder + fileName}, programFolder);
}

AppSettings load(const QStringList& files, const QString& shareFolder)
{
    AppSettings s = defaults(shareFolder);
    // The last file first, so that each earlier one overrides the keys it sets.
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        takeFrom(*it, s);
    return s;
}

QUrl homePageUrl(const QString& homePage, const QString& programFolder)
{
    const QString text = homePage.trimmed();
    if (QDir::isAbsolutePath(text))
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(text));
    const QUrl url(text);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("https://") + text);
    return QUrl::fromLocalFile(programfolder::resolve(programFolder, text));
}

} // namespace settings
