// Scripted fakes of the services: they answer from a script and record what they were asked.
#pragma once

#include "exercise/folders.h"
#include "exercise/picturecache.h"
#include "exercise/settings.h"
#include "platform/services.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <utility>

class FakeDialogs : public Dialogs
{
public:
    // Scripts. An unscripted question answers No; an unscripted file dialog is cancelled.
    QQueue<bool> answers;
    QQueue<Answer> askAnswers;              // for ask(); unscripted: No
    QQueue<QString> files;                  // next open/save/picture dialog choices ("" = cancel)
    QQueue<bool> printAnswers;              // unscripted: cancelled
    QQueue<bool> packageAnswers;            // for previewPackage(); unscripted: cancelled
    std::function<void(QPrinter&)> onPrint; // lets a test send the print into a PDF file
    QQueue<PlayerChoice> playerChoices;     // "Wer spielt?"; unscripted: "Ohne Namen"
    QQueue<int> choices;                    // for choose(); unscripted: cancelled (-1)
    QQueue<QString> pins;                   // for askPin(); unscripted: cancelled
    QStringList pinQuestions;
    // For printPreview(): whether the user prints from it (unscripted: closes it), and what the
    // preview does with the printer before the pages are painted (a PDF file, another page).
    QQueue<bool> previewAnswers;
    std::function<void(QPrinter&)> onPreview;

    // Records.
    QStringList informations;
    QStringList questions;
    QStringList errors;
    QList<FileDialogOptions> fileDialogs;
    QStringList fileDialogKinds;                      // "open", "save", "picture"
    QList<QStringList> playerLists;                   // the names each "Wer spielt?" offered
    QList<QPair<QString, QStringList>> chooseDialogs; // text and choices of every choose()
    int previews = 0;
    QList<PackagePreview> packagePreviews;

    QStringList allMessages() const { return informations + questions + errors; }

    QList<QWidget*> parents;              // the window that asked, for every box and dialog in order
    std::function<void()> whileAsking;    // runs while a question is open, to look at the windows
    std::function<void()> whileInforming; // runs while an information box is open (its event loop)

    void information(QWidget& parent, const QString& text) override
    {
        parents << &parent;
        informations << text;
        if (whileInforming)
            whileInforming();
    }
    bool question(QWidget& parent, const QString& text) override
    {
        parents << &parent;
        questions << text;
        if (whileAsking)
            whileAsking();
        return answers.isEmpty() ? false : answers.dequeue();
    }
    Answer ask(QWidget& parent, const QString& text) override
    {
        parents << &parent;
        questions << text;
        if (whileAsking)
            whileAsking();
        return askAnswers.isEmpty() ? Answer::No : askAnswers.dequeue();
    }
    void errorReport(QWidget& parent, const QString& text) override
    {
        parents << &parent;
        errors << text;
    }
    QString openFile(QWidget& parent, const FileDialogOptions& o) override
    {
        return next(parent, o, QStringLiteral("open"));
    }
    QString saveFile(QWidget& parent, const FileDialogOptions& o) override
    {
        return next(parent, o, QStringLiteral("save"));
    }
    QString openPicture(QWidget& parent, const FileDialogOptions& o) override
    {
        return next(parent, o, QStringLiteral("picture"));
    }
    bool print(QWidget& parent, QPrinter& printer) override
    {
        parents << &parent;
        const bool ok = printAnswers.isEmpty() ? false : printAnswers.dequeue();
        if (ok && onPrint)
            onPrint(printer);
        return ok;
    }
    PlayerChoice choosePlayer(QWidget& parent, const QStringList& known) override
    {
        parents << &parent;
        playerLists << known;
        return playerChoices.isEmpty() ? PlayerChoice{} : playerChoices.dequeue();
    }
    bool previewPackage(QWidget& parent, const PackagePreview& preview) override
    {
        parents << &parent;
        packagePreviews << preview;
        return packageAnswers.isEmpty() ? false : packageAnswers.dequeue();
    }

    QString askPin(QWidget& parent, const QString& text) override
    {
        parents << &parent;
        pinQuestions << text;
        return pins.isEmpty() ? QString() : pins.dequeue();
    }
    int choose(QWidget& parent, const QString& text, const QStringList& offered) override
    {
        parents << &parent;
        chooseDialogs << qMakePair(text, offered);
        return choices.isEmpty() ? -1 : choices.dequeue();
    }
    bool printPreview(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override
    {
        parents << &parent;
        ++previews;
        if (onPreview)
            onPreview(printer);
        paint(printer); // the preview shows the pages
        const bool printed = previewAnswers.isEmpty() ? false : previewAnswers.dequeue();
        if (printed)
            paint(printer);
        return printed;
    }

private:
    QString next(QWidget& parent, const FileDialogOptions& o, const QString& kind)
    {
        parents << &parent;
        fileDialogs << o;
        fileDialogKinds << kind;
        return files.isEmpty() ? QString() : files.dequeue();
    }
};

// Records every sound started; the sound playing stays "playing" until a test ends it with
// finish(), or until stop() or the next sound ends it. Each end is reported, as the real layer does.
class FakeSound : public Sound
{
public:
    QStringList played;  // waves
    QStringList media;   // other sounds played in-process
    QStringList started; // every sound, waves and others, in the order they started
    int stops = 0;
    int overs = 0;                               // sounds whose end was reported
    FailureReport lastFailure;                   // a test calls it to make the last sound fail
    std::function<void(const QString&)> onStart; // runs at each start (a benchmark's clock)
    void playWave(const QString& localPath, QObject& context, FailureReport onFailure,
                  SoundOver onOver = nullptr) override
    {
        played << localPath;
        start(localPath, context, std::move(onFailure), std::move(onOver));
    }
    void playMedia(const QString& localPath, QObject& context, FailureReport onFailure,
                   SoundOver onOver = nullptr) override
    {
        media << localPath;
        start(localPath, context, std::move(onFailure), std::move(onOver));
    }
    QStringList own; // the program's own sounds
    void playOwn(const QString& resource, QObject& context, SoundOver onOver = nullptr) override
    {
        own << resource;
        start(resource, context, nullptr, std::move(onOver));
    }
    void stop() override
    {
        ++stops;
        finish();
    }
    // The sound playing has ended.
    void finish()
    {
        m_playing.clear();
        SoundOver report = std::exchange(m_onOver, nullptr);
        if (report && m_context) {
            ++overs;
            report();
        }
    }
    bool playing() const { return !m_playing.isEmpty(); }
    QString playingNow() const { return m_playing; }

private:
    void start(const QString& localPath, QObject& context, FailureReport onFailure, SoundOver onOver)
    {
        finish();
        started << localPath;
        lastFailure = std::move(onFailure);
        m_playing = localPath;
        m_onOver = std::move(onOver);
        m_context = &context;
        if (onStart)
            onStart(localPath);
    }
    QString m_playing;
    SoundOver m_onOver;
    QPointer<QObject> m_context;
};

class FakeDesktop : public Desktop
{
public:
    QList<QUrl> urls;
    QStringList documents;
    QStringList textFiles;
    QList<QWidget*> requesters;
    FailureReport lastFailure; // a test calls it to make the last opening fail
    void openUrl(QWidget& requester, const QUrl& url, FailureReport onFailure) override
    {
        requesters << &requester;
        urls << url;
        lastFailure = std::move(onFailure);
    }
    void openDocument(QWidget& requester, const QString& localPath, FailureReport onFailure) override
    {
        requesters << &requester;
        documents << localPath;
        lastFailure = std::move(onFailure);
    }
    void openTextEditor(QWidget& requester, const QString& localPath, FailureReport onFailure) override
    {
        requesters << &requester;
        textFiles << localPath;
        lastFailure = std::move(onFailure);
    }
};

class FakeEnvironment : public Environment
{
public:
    QString programFile;
    QString user = QStringLiteral("schueler");
    QString userError; // when set, userName fails with it
    QSize screen{1920, 1080};
    QString date = QStringLiteral("31.12.2026");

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

// Pauses end at once unless a test holds them; held ones run when the test fires them.
class FakePause : public Pause
{
public:
    bool hold = false;
    QList<int> lengths; // the ms of every pause asked for
    QList<std::function<void()>> pending;
    void after(int ms, QObject& owner, std::function<void()> then) override
    {
        lengths << ms;
        if (!hold) {
            then();
            return;
        }
        QPointer<QObject> guard(&owner);
        pending << [guard, then = std::move(then)] {
            if (guard)
                then();
        };
    }
    // Runs the held pauses, in the order they were asked for.
    void fire()
    {
        const auto ready = std::exchange(pending, {});
        for (const auto& f : ready)
            f();
    }
};

// A microphone that hears what the test prepared: `heard` is handed out by the next stop().
class FakeAudioInput : public AudioInput
{
public:
    bool device = true;
    QString refusal; // when set, start() fails with it
    QByteArray heard;
    int starts = 0;
    int stops = 0;
    bool recording = false;

    bool available() const override { return device; }
    bool start(QString* error) override
    {
        if (!refusal.isEmpty()) {
            *error = refusal;
            return false;
        }
        ++starts;
        recording = true;
        return true;
    }
    QByteArray stop() override
    {
        ++stops;
        recording = false;
        return std::exchange(heard, {});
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
    FakePause pause;
    PictureCache pictures; // each test its own
    FakeAudioInput audio;
    Services services{dialogs, sound, audio, desktop, env, random, pause, pictures};

    FakeWorld() { env.programFile = dir.path() + QStringLiteral("/namfindel"); }
    // The program folder, with its trailing separator.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    // Where the program would place its files, decided from the program file as at start.
    Folders folders() const { return Folders::ofProgramFile(env.programFile); }
    AppSettings appSettings() const { return settings::load(folders().program()); }
    QString path(const QString& relative) const { return folder() + relative; }
};
