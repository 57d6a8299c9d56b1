/*
 * Puts off loading the sound library until a sound or the microphone is first asked for, then
 * passes the calls on to the objects that library makes. LateSound and LateAudioInput hold a
 * reference to a SoundModule, which must outlive them; each asks it for the function table through
 * its own real() and keeps the object it gets. Without a table, playing still reports back through
 * the caller's callbacks, and recording is refused with a reason.
 */
#include "latesound.h"

#include "platform/sound/soundmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

#include <dlfcn.h>

#include <cstdio>
#include <utility>

SoundModule::SoundModule(QStringList folders) : m_folders(std::move(folders)) {}

const SoundModuleApi* SoundModule::api()
{
    // A failed search counts as tried too: later calls return null at once, without searching or
    // logging again.
    if (std::exchange(m_tried, true))
        return m_api;
    for (const QString& folder : m_folders) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(soundModuleFile));
        if (!QFileInfo(file).isFile())
            continue;
        // RTLD_NOW makes a library with unresolved symbols fail here, where the next folder can
        // still be tried, and not in the middle of a later call.
        void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            m_why = QString::fromLocal8Bit(dlerror());
            continue;
        }
        using Entry = const SoundModuleApi* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, soundModuleEntry));
        const SoundModuleApi* api = entry ? entry() : nullptr;
        // The version is compared before any other entry of the table is used, since another
        // version may lay the table out differently.
        if (api && api->version == soundModuleVersion) {
            m_api = api; // stays loaded: its objects live until the program ends
            // An earlier folder may have left a reason behind.
            m_why.clear();
            return m_api;
        }
        m_why = QStringLiteral("%1 gehört zu einer anderen Ausgabe des Programms.").arg(file);
        dlclose(handle);
    }
    // Still empty only if no folder held the file; otherwise the reason from the last folder that
    // had one stands.
    if (m_why.isEmpty())
        m_why = QStringLiteral("%1 wurde nicht gefunden in: %2")
                    .arg(QString::fromLatin1(soundModuleFile), m_folders.join(QStringLiteral(", ")));
    std::fprintf(stderr, "namfindel: %s\n", m_why.toLocal8Bit().constData());
    return nullptr;
}

LateSound::LateSound(SoundModule& module) : m_module(module) {}
LateSound::~LateSound() = default;

Sound* LateSound::real()
{
    if (!m_real)
        if (const SoundModuleApi* api = m_module.api())
            m_real.reset(api->makeSound());
    return m_real.get();
}

// Both callbacks are queued, so they run after the play call has returned, the report before the
// end, and are dropped if the context is destroyed first. A call without onFailure, as from
// playOwn, leaves m_told unset, so the one report is kept for a caller that can show it.
void LateSound::cannotPlay(QObject& context, FailureReport onFailure, SoundOver onOver)
{
    // As a player without a sound output: told once, then the sounds are silent.
    if (onFailure && !std::exchange(m_told, true))
        QMetaObject::invokeMethod(
            &context,
            [report = std::move(onFailure)] {
                report(QStringLiteral("Die Wiedergabe von Tönen ist auf diesem Rechner nicht eingerichtet."));
            },
            Qt::QueuedConnection);
    if (onOver)
        QMetaObject::invokeMethod(&context, std::move(onOver), Qt::QueuedConnection);
}

void LateSound::playWave(const QString& localPath, QObject& context, FailureReport onFailure, SoundOver onOver)
{
    if (Sound* sound = real())
        sound->playWave(localPath, context, std::move(onFailure), std::move(onOver));
    else
        cannotPlay(context, std::move(onFailure), std::move(onOver));
}

void LateSound::playMedia(const QString& localPath, QObject& context, FailureReport onFailure, SoundOver onOver)
{
    if (Sound* sound = real())
        sound->playMedia(localPath, context, std::move(onFailure), std::move(onOver));
    else
        cannotPlay(context, std::move(onFailure), std::move(onOver));
}

void LateSound::playOwn(const QString& resource, QObject& context, SoundOver onOver)
{
    if (Sound* sound = real())
        sound->playOwn(resource, context, std::move(onOver));
    else
        cannotPlay(context, nullptr, std::move(onOver));
}

void LateSound::stop()
{
    // Asks m_real and not real(): with nothing played yet there is nothing to stop, and the
    // library need not be loaded for it.
    if (m_real)
        m_real->stop();
}

LateAudioInput::LateAudioInput(SoundModule& module) : m_module(module) {}
LateAudioInput::~LateAudioInput() = default;

// Const because available() needs it, hence the mutable m_real: even that question loads the
// library.
AudioInput* LateAudioInput::real() const
{
    if (!m_real)
        if (const SoundModuleApi* api = m_module.api())
            m_real.reset(api->makeAudioInput());
    return m_real.get();
}

bool LateAudioInput::available() const
{
    AudioInput* input = real();
    return input && input->available();
}

bool LateAudioInput::start(QString* error)
{
    if (AudioInput* input = real())
        return input->start(error);
    *error = QStringLiteral("Die Aufnahme von Tönen ist auf diesem Rechner nicht eingerichtet.");
    return false;
}

QByteArray LateAudioInput::stop()
{
    return m_real ? m_real->stop() : QByteArray();
}
