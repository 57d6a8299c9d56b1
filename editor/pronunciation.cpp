// The speech program's part of "Aussprache erzeugen".
#include "pronunciation.h"

#include "editor/namesound.h"
#include "exercise/wholefile.h"

#include <QFile>
#include <QStandardPaths>

namespace pronunciation {

QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

QStringList arguments(const QString& waveFile)
{
    return {QStringLiteral("-v"), QStringLiteral("de"), QStringLiteral("-w"), waveFile, QStringLiteral("--stdin")};
}

QByteArray input(const QString& name)
{
    return name.simplified().toUtf8() + '\n';
}

bool finish(const QString& waveFile, QString* error)
{
    QFile file(waveFile);
    // A spoken name is a few hundred kilobytes; anything far larger is not what was asked for.
    constexpr qint64 limit = 16ll * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit) {
        *error = QStringLiteral("Die Stimme hat keine Sounddatei geschrieben.");
        return false;
    }
    const auto pcm = namesound::readWave(file.readAll());
    file.close();
    if (!pcm) {
        *error = QStringLiteral("Die Stimme hat keine lesbare Sounddatei geschrieben.");
        return false;
    }
    const namesound::Pcm spoken = namesound::trimmed(*pcm);
    if (spoken.samples.isEmpty()) {
        *error = QStringLiteral("Die Stimme hat nichts gesprochen.");
        return false;
    }
    return wholefile::write(waveFile, namesound::waveFile(spoken), error);
}

} // namespace pronunciation
