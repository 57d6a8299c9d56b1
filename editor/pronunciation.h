// "Aussprache erzeugen": how espeak-ng is asked to speak a name into a wave, and the wave it gives
// made into the entry's sound.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pronunciation {

// The speech program on the PATH; empty when it is not installed.
QString program();
// A German voice, the text read from standard input (a name is never taken for an option).
QStringList arguments(const QString& waveFile);
QByteArray input(const QString& name);

// The wave the program wrote, with the silence at its ends cut, rewritten as 16-bit PCM; false
// with a German reason when it is no such wave or holds nothing but silence.
bool finish(const QString& waveFile, QString* error);

} // namespace pronunciation
