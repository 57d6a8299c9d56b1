// The program's player and microphone, from the sound module once it is loaded: the start does
// not wait for Qt Multimedia. Where the module cannot be loaded, sounds are not played (told
// once) and there is no microphone.
#pragma once

#include "platform/services.h"

#include <QString>
#include <QStringList>

#include <memory>

struct SoundModuleApi;

class SoundModule
{
public:
    // `folders`: where the module may lie, tried in order.
    explicit SoundModule(QStringList folders);
    // Loads the module on the first call, never unloaded; null when it cannot be loaded.
    const SoundModuleApi* api();
    // Why it could not be loaded, for the log.
    const QString& why() const { return m_why; }

private:
    QStringList m_folders;
    bool m_tried = false;
    const SoundModuleApi* m_api = nullptr;
    QString m_why;
};

class LateSound : public Sound
{
public:
    explicit LateSound(SoundModule& module);
    ~LateSound() override;
    void playWave(const QString& localPath, QObject& context, FailureReport onFailure,
                  SoundOver onOver = nullptr) override;
    void playMedia(const QString& localPath, QObject& context, FailureReport onFailure,
                   SoundOver onOver = nullptr) override;
    void playOwn(const QString& resource, QObject& context, SoundOver onOver = nullptr) override;
    void stop() override;

private:
    Sound* real();
    void cannotPlay(QObject& context, FailureReport onFailure, SoundOver onOver);

    SoundModule& m_module;
    std::unique_ptr<Sound> m_real;
    bool m_told = false;
};

class LateAudioInput : public AudioInput
{
public:
    explicit LateAudioInput(SoundModule& module);
    ~LateAudioInput() override;
    bool available() const override;
    bool start(QString* error) override;
    QByteArray stop() override;

private:
    AudioInput* real() const;

    SoundModule& m_module;
    mutable std::unique_ptr<AudioInput> m_real;
};
