// The microphone through Qt Multimedia: the system's default input device, recorded into memory.
#pragma once

#include "platform/services.h"

#include <QAudioFormat>
#include <QBuffer>

#include <memory>

class QAudioSource;

class QtAudioInput : public AudioInput
{
public:
    QtAudioInput();
    ~QtAudioInput() override;
    bool available() const override;
    bool start(QString* error) override;
    QByteArray stop() override;

private:
    std::unique_ptr<QAudioSource> m_source;
    QBuffer m_buffer;
    QAudioFormat m_format;
};
