// The sound rule and the limits on what the open-document call is given.
#include "soundrule.h"

#include "exercise/programfolder.h"

#include <QFileInfo>
#include <QSet>

namespace soundrule {

bool playsAsWave(const QString& path)
{
    return programfolder::isWaveExtension(path);
}

bool hasSoundExtension(const QString& path)
{
    static const QSet<QString> sounds = {
        QStringLiteral(".mp3"),  QStringLiteral(".ogg"),  QStringLiteral(".oga"),  QStringLiteral(".opus"),
        QStringLiteral(".m4a"),  QStringLiteral(".aac"),  QStringLiteral(".flac"), QStringLiteral(".wma"),
        QStringLiteral(".mid"),  QStringLiteral(".midi"), QStringLiteral(".wav"),  QStringLiteral(".aif"),
        QStringLiteral(".aiff"), QStringLiteral(".au"),   QStringLiteral(".amr"),  QStringLiteral(".mka"),
    };
    return sounds.contains(programfolder::extensionOf(path).toLower());
}

bool mayOpenAsDocument(const QString& programFolder, const QString& stored)
{
    if (stored.isEmpty() || !programfolder::staysInside(stored) || !hasSoundExtension(stored))
        return false;
    const QFileInfo file(programfolder::resolve(programFolder, stored));
    if (!file.isFile())
        return false;
    // A link below the program folder could still lead to a file elsewhere.
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    const QString real = file.canonicalFilePath();
    return !folder.isEmpty() && real.startsWith(folder + QLatin1Char('/')) && hasSoundExtension(real);
}

bool playsInProcess(const QString& path)
{
    static const QSet<QString> types = {
        QStringLiteral(".mp3"), QStringLiteral(".ogg"), QStringLiteral(".oga"),  QStringLiteral(".opus"),
        QStringLiteral(".m4a"), QStringLiteral(".aac"), QStringLiteral(".flac"), QStringLiteral(".wav"),
    };
    return types.contains(programfolder::extensionOf(path).toLower());
}

Action actionFor(const QString& programFolder, const QString& stored)
{
    if (stored.isEmpty())
        return Action::Nothing;
    if (playsAsWave(stored))
        return Action::PlayWave;
    if (playsInProcess(stored))
        return Action::PlayMedia;
    if (mayOpenAsDocument(programFolder, stored))
        return Action::OpenDocument;
    return Action::Nothing;
}

} // namespace soundrule
