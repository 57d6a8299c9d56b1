// Sound playback with failures reported to the window that asked, never a crash.
#include "qtsound.h"

#include "exercise/programfolder.h"
#include "exercise/soundrule.h"
#include "platform/sound/mediabackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPluginLoader>
#include <QSoundEffect>

#include <utility>

namespace {

const QString ffmpeg = QString::fromLatin1(mediabackend::ffmpeg);

bool ffmpegPluginLoads()
{
    for (const QString& dir : QCoreApplication::libraryPaths()) {
        const QDir folder(dir + QStringLiteral("/multimedia"));
        for (const QString& name : folder.entryList({QStringLiteral("*ffmpegmediaplugin*")}, QDir::Files)) {
            const QString file = folder.filePath(name);
            if (!QLibrary::isLibrary(file))
                continue;
            QPluginLoader loader(file);
            const QJsonArray keys =
                loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            // Stays loaded: Qt's own plug-in lookup takes the same library.
            if (keys.contains(ffmpeg) && loader.load())
                return true;
        }
    }
    return false;
}

QString damaged()
{
    return QStringLiteral("Sie ist beschädigt oder keine Ton-Datei.");
}

// The player's own texts are English and technical.
QString playerErrorText(QMediaPlayer::Error error)
{
    switch (error) {
    case QMediaPlayer::FormatError:
        return QStringLiteral("Das Programm kennt ihr Tonformat nicht.");
    case QMediaPlayer::AccessDeniedError:
        return QStringLiteral("Der Zugriff auf die Datei ist nicht erlaubt.");
    case QMediaPlayer::ResourceError:
        return damaged();
    default:
        return QStringLiteral("Die Wiedergabe ist fehlgeschlagen.");
    }
}

// Why a stored path gives nothing to play, before any player reads it.
QString notPlayableFile(const QString& localPath)
{
    return QFileInfo::exists(localPath) ? QStringLiteral("Das ist keine gewöhnliche Datei.")
                                        : QStringLiteral("Die Datei fehlt.");
}

} // namespace

bool QtSound::mediaPlayerAvailable()
{
    static const bool available = qEnvironmentVariable(mediabackend::variable) == ffmpeg && ffmpegPluginLoads();
    return available;
}

QtSound::QtSound() = default;
QtSound::~QtSound()
{
    // An effect that stops as it goes reports to no one.
    m_ownPlaying = nullptr;
    m_onOver = nullptr;
    m_effects.clear();
}

void QtSound::over()
{
    SoundOver report = std::exchange(m_onOver, nullptr);
    QObject* context = m_overContext.data();
    m_overContext.clear();
    if (report && context)
        QMetaObject::invokeMethod(context, std::move(report), Qt::QueuedConnection);
}

void QtSound::fail(const QString& reason)
{
    FailureReport report = std::exchange(m_onFailure, nullptr);
    QObject* context = m_context.data();
    m_wanted.clear();
    m_context.clear();
    over();
    // Later, from the event loop: the player may be inside its own call, and the report opens
    // a box. Qt drops the call when the context is gone by then.
    if (report && context)
        QMetaObject::invokeMethod(
            context, [report = std::move(report), reason] { report(reason); }, Qt::QueuedConnection);
}

void QtSound::failForTheMachine(const QString& reason)
{
    // A child on a computer without sound would otherwise get a box at every reveal.
    if (std::exchange(m_toldMachineCannotPlay, true)) {
        m_onFailure = nullptr;
        fail(QString());
        return;
    }
    fail(reason);
}

void QtSound::playWave(const QString& localPath, QObject& context, FailureReport onFailure, SoundOver onOver)
{
    // Waves go through the media player as well. Qt 6.4's sound effect waits for its loading
    // thread when a sound is replaced while it still loads, and that thread can wait for ever on a
    // file it cannot decode: a second press on the play button would freeze the program.
    playMedia(localPath, context, std::move(onFailure), std::move(onOver));
}

void QtSound::playMedia(const QString& localPath, QObject& context, FailureReport onFailure, SoundOver onOver)
{
    stop();
    m_wanted = QUrl::fromLocalFile(localPath);
    m_context = &context;
    m_onFailure = std::move(onFailure);
    m_onOver = std::move(onOver);
    m_overContext = &context;
    // A pipe or device under the name would block the reader; a missing file has nothing to play.
    if (!programfolder::isRegularFile(localPath)) {
        fail(notPlayableFile(localPath));
        return;
    }
    // The back end takes the format from the content and would follow a playlist or a stream
    // description inside to other files, pipes or the network, on this thread.
    if (soundrule::soundFormatOf(localPath) == soundrule::SoundFormat::None) {
        fail(damaged());
        return;
    }
    if (!mediaPlayerAvailable()) {
        failForTheMachine(QStringLiteral("Die Wiedergabe von Tönen ist auf diesem Rechner nicht eingerichtet."));
        return;
    }
    if (!m_player)
        makePlayer();
    m_player->setSource(m_wanted); // a file it cannot open is reported from here
    if (m_wanted.isEmpty())
        return;
    // Qt 6.4's ffmpeg player writes into a missing audio sink when the system has no sound
    // output, and crashes.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        m_player->setSource(QUrl());
        failForTheMachine(QStringLiteral("Dieser Rechner hat keinen Tonausgang."));
        return;
    }
    m_output->setDevice(output);
    m_player->play();
}

void QtSound::playOwn(const QString& resource, QObject& context, SoundOver onOver)
{
    stop();
    m_onOver = std::move(onOver);
    m_overContext = &context;
    // Without a sound output there is nothing to hear, and nothing to tell a child about.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        over();
        return;
    }
    // One effect per sound, its source never changed: Qt 6.4's sound effect can wait for ever for
    // its loading thread when the source is replaced while it loads.
    std::unique_ptr<QSoundEffect>& slot = m_effects[resource];
    if (!slot) {
        slot = std::make_unique<QSoundEffect>();
        QSoundEffect* effect = slot.get();
        const auto ended = [this, effect] {
            if (m_ownPlaying == effect && (!effect->isPlaying() || effect->status() == QSoundEffect::Error)) {
                m_ownPlaying = nullptr;
                over();
            }
        };
        QObject::connect(effect, &QSoundEffect::playingChanged, effect, ended);
        QObject::connect(effect, &QSoundEffect::statusChanged, effect, ended);
        effect->setSource(QUrl(QStringLiteral("qrc") + resource));
    }
    m_ownPlaying = slot.get();
    if (m_ownPlaying->status() == QSoundEffect::Error) {
        m_ownPlaying = nullptr;
        over();
        return;
    }
    m_ownPlaying->play();
}

void QtSound::makePlayer()
{
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    const auto failsWanted = [this] { return !m_wanted.isEmpty() && m_player->source() == m_wanted; };
    QObject::connect(m_player.get(), &QMediaPlayer::errorOccurred, m_player.get(),
                     [this, failsWanted](QMediaPlayer::Error error) {
                         if (error != QMediaPlayer::NoError && failsWanted())
                             fail(playerErrorText(error));
                     });
    QObject::connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, m_player.get(),
                     [this, failsWanted](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::InvalidMedia && failsWanted())
                             fail(damaged());
                         else if (status == QMediaPlayer::EndOfMedia && failsWanted())
                             over();
                     });
}

void QtSound::stop()
{
    // A sound that is stopped no longer reports.
    m_wanted.clear();
    m_onFailure = nullptr;
    m_context.clear();
    over();
    if (m_player)
        m_player->stop();
    if (QSoundEffect* effect = std::exchange(m_ownPlaying, nullptr))
        effect->stop();
}
