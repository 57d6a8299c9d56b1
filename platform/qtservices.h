// The Qt implementations of sound, environment, pauses and random draws; the boxes and dialogs
// are in qtdialogs.h, other programs in qtdesktop.h.
#pragma once

#include "platform/services.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <memory>
#include <random>

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;
    void playWave(const QString& localPath, QObject& context, FailureReport onFailure) override;
    void playMedia(const QString& localPath, QObject& context, FailureReport onFailure) override;
    void stop() override;

private:
    void playWithMediaPlayer(const QUrl& source);

    // Made on first use: audio set-up costs start time.
    std::unique_ptr<QSoundEffect> m_effect;
    std::unique_ptr<QAudioOutput> m_output; // for the media player, which plays compressed waves
    std::unique_ptr<QMediaPlayer> m_player;
    QUrl m_wanted; // the wave asked for and not yet stopped
};

class QtEnvironment : public Environment
{
public:
    QString programFilePath() const override;
    QString userName(QString* error) const override;
    QSize screenSize() const override;
    QString shortDate() const override;
};

class QtPause : public Pause
{
public:
    void after(int ms, QObject& owner, std::function<void()> then) override;
};

class QtRandom : public Random
{
public:
    void reseedFromClock() override;
    int below(int n) override;

private:
    std::mt19937 m_engine{5489u};
};
