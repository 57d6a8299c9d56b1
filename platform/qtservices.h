// The Qt implementations of the services the windows use.
#pragma once

#include "platform/qtsound.h"
#include "platform/services.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <memory>
#include <random>

class QtDialogs : public Dialogs
{
public:
    void information(QWidget& parent, const QString& text) override;
    bool question(QWidget& parent, const QString& text) override;
    void errorReport(QWidget& parent, const QString& text) override;
    QString openFile(QWidget& parent, const FileDialogOptions& options) override;
    QString saveFile(QWidget& parent, const FileDialogOptions& options) override;
    QString openPicture(QWidget& parent, const FileDialogOptions& options) override;
    bool print(QWidget& parent, QPrinter& printer) override;
};

class QtDesktop : public Desktop
{
public:
    void openUrl(QWidget& requester, const QUrl& url, FailureReport onFailure) override;
    void openDocument(QWidget& requester, const QString& localPath, FailureReport onFailure) override;
    void openTextEditor(QWidget& requester, const QString& localPath, FailureReport onFailure) override;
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
