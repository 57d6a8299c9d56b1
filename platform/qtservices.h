// The Qt implementations of environment, pauses and random draws; sounds are in sound/qtsound.h, the
// boxes and dialogs in qtdialogs.h, other programs in qtdesktop.h.
#pragma once

#include "platform/services.h"
#include "platform/sound/qtsound.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <memory>
#include <random>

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
