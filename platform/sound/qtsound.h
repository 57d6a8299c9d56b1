// The program's own sound player: every sound through one media player, made only where its
// back end can be made without harm.
#pragma once

#include "platform/services.h"

#include <QPointer>
#include <QUrl>

#include <map>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

class QtSound : public Sound
{
public:
    // True when a media player may be made: the back end chosen at the start
    // (mediabackend::choose) is ffmpeg and its plug-in loads.
    static bool mediaPlayerAvailable();

    QtSound();
    ~QtSound() override;
    void playWave(const QString& localPath, QObject& context, FailureReport onFailure,
                  SoundOver onOver = nullptr) override;
    void playMedia(const QString& localPath, QObject& context, FailureReport onFailure,
                   SoundOver onOver = nullptr) override;
    void playOwn(const QString& resource, QObject& context, SoundOver onOver = nullptr) override;
    void stop() override;

private:
    void makePlayer();
    void fail(const QString& reason);
    // The sound asked for is over: its end report goes out, once.
    void over();
    // A failure of the machine, not of the file: told once per run.
    void failForTheMachine(const QString& reason);

    // Made on first use: audio set-up costs start time.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    // The program's own sounds by resource name: short, in memory, started without the player's
    // latency; and the one playing now.
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    QSoundEffect* m_ownPlaying = nullptr;
    // The sound asked for and not yet stopped, and where its failure goes.
    QUrl m_wanted;
    QPointer<QObject> m_context;
    FailureReport m_onFailure;
    SoundOver m_onOver;
    QPointer<QObject> m_overContext;
    bool m_toldMachineCannotPlay = false;
};
