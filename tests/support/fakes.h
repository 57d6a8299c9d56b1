// Scripted fakes of the services: they answer from a script and record what they were asked.
#pragma once

#include "platform/services.h"

#include <QList>
#include <QQueue>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

class FakeDialogs : public Dialogs
{
public:
    // Scripts. An unscripted question answers No; an unscripted file dialog is cancelled.
    QQueue<bool> answers;
    QQueue<QString> files;      // next open/save/picture dialog choices ("" = cancel)
    QQueue<bool> printAnswers;  // unscripted: cancelled
    std::function<void(QPrinter&)> onPrint; // lets a test send the print into a PDF file

    // Records.
    QStringList informations;
    QStringList questions;
    QStringList errors;
    QList<FileDialogOptions> fileDialogs;
    QStringList fileDialogKinds; // "open", "save", "picture"

    QStringList allMessages() const { return informations + questions + errors; }

    void information(const QString& text) override { informations << text; }
    bool question(const QString& text) override
    {
        questions << text;
        return answers.isEmpty() ? false : answers.dequeue();
    }
    void errorReport(const QString& text) override { errors << text; }
    QString openFile(const FileDialogOptions& o) override { return next(o, QStringLiteral("open")); }
    QString saveFile(const FileDialogOptions& o) override { return next(o, QStringLiteral("save")); }
    QString openPicture(const FileDialogOptions& o) override { return next(o, QStringLiteral("picture")); }
    bool print(QPrinter& printer) override
    {
        const bool ok = printAnswers.isEmpty() ? false : printAnswers.dequeue();
        if (ok && onPrint)
            onPrint(printer);
        return ok;
    }

private:
    QString next(const FileDialogOptions& o, const QString& kind)
    {
        fileDialogs << o;
        fileDialogKinds << kind;
        return files.isEmpty() ? QString() : files.dequeue();
    }
};

class FakeSound : public Sound
{
public:
    QStringList played;
    int stops = 0;
    void playWave(const QString& localPath) override { played << localPath; }
    void stop() override { ++stops; }
};

class FakeDesktop : public Desktop
{
public:
    QList<QUrl> urls;
    QStringList documents;
    QStringList textFiles;
    void openUrl(const QUrl& url) override { urls << url; }
    void openDocument(const QString& localPath) override { documents << localPath; }
    void openTextEditor(const QString& localPath) override { textFiles << localPath; }
};

class FakeEnvironment : public Environment
{
public:
    QString programFile;
    QString user = QStringLiteral("schueler");
    QString userError; // when set, userName fails with it
    QSize screen{1920, 1080};
    QString date = QStringLiteral("31.12.26");

    QString programFilePath() const override { return programFile; }
    QString userName(QString* error) const override
    {
        if (!userError.isEmpty()) {
            if (error)
                *error = userError;
            return {};
        }
        return user;
    }
    QSize screenSize() const override { return screen; }
    QString shortDate() const override { return date; }
};

class FakeRandom : public Random
{
public:
    QQueue<int> draws; // unscripted draws give 0
    int reseeds = 0;
    QList<int> bounds; // the n of every draw
    void reseedFromClock() override { ++reseeds; }
    int below(int n) override
    {
        bounds << n;
        const int v = draws.isEmpty() ? 0 : draws.dequeue();
        return n > 0 ? qBound(0, v, n - 1) : 0;
    }
};

// A fresh temporary program folder with every fake wired into one Services.
struct FakeWorld
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    FakeSound sound;
    FakeDesktop desktop;
    FakeEnvironment env;
    FakeRandom random;
    Services services{dialogs, sound, desktop, env, random};

    FakeWorld() { env.programFile = dir.path() + QStringLiteral("/namfindel"); }
    // The program folder, with its trailing separator.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString& relative) const { return folder() + relative; }
};
