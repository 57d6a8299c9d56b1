// What the windows ask of the outside world. The program passes the Qt implementations
// (qtdialogs.h, qtdesktop.h, qtservices.h); tests pass scripted fakes, so no test blocks on a box, plays a sound or
// reads the clock.
#pragma once

#include "exercise/answer.h"
#include "exercise/random.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class PictureCache;
class QObject;
class QPrinter;
class QWidget;

// A failure that becomes known only after the call has returned (a sound that turns out to be
// unplayable, a document that no program opens): a German text, naming the file except where the
// interface says otherwise. Called at most once, on the user-interface thread, and never after its
// context object is gone.
using FailureReport = std::function<void(const QString& reason)>;

struct FileDialogOptions
{
    QString title;
    QString initialFolder; // local path
    QString fileName;      // offered file name
    QStringList filters;   // Qt filter strings, "Name (*.a *.b)"
    int selectedFilter = 0;
    QString defaultSuffix;     // without the dot, added when the user typed none
    bool mustExist = true;     // open dialogs only
    QStringList alsoReachable; // local folders offered beside the initial one, one click away
    bool folder = false;       // openFile only: a folder is chosen instead of a file
};

// "Wer spielt?": a name the child chose or typed, or none ("Ohne Namen", or the dialog closed).
struct PlayerChoice
{
    bool named = false;
    QString name;
};

// What the preview of an exercise package shows before anything of it is unpacked.
struct PackagePreview
{
    QString file; // local path
    QString topic;
    int entries = 0;
    int pictures = 0; // without the rights notice
    int sounds = 0;
    bool rightsNotice = false;
    QList<QImage> thumbnails; // of the first pictures
};

// Every box and dialog belongs to the window that asks for it (`parent`): it opens above that
// window, modal to the program, and gives the focus back to it when it closes.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual void information(QWidget& parent, const QString& text) = 0;
    virtual bool question(QWidget& parent, const QString& text) = 0; // Yes and No; true for Yes
    // Yes and No as above; a box closed without an answer gives Cancelled.
    virtual Answer ask(QWidget& parent, const QString& text) = 0;
    virtual void errorReport(QWidget& parent, const QString& text) = 0;
    // Each returns the chosen local path, or an empty text when cancelled.
    virtual QString openFile(QWidget& parent, const FileDialogOptions& options) = 0;
    virtual QString saveFile(QWidget& parent, const FileDialogOptions& options) = 0;
    virtual QString openPicture(QWidget& parent, const FileDialogOptions& options) = 0;
    // The print dialog; true when confirmed, with the printer set up by the user.
    virtual bool print(QWidget& parent, QPrinter& printer) = 0;
    // "Wer spielt?": one button per name in `known`, "Neuer Name" with a field to type one, and
    // "Ohne Namen".
    virtual PlayerChoice choosePlayer(QWidget& parent, const QStringList& known) = 0;
    // One of `choices` under `text`, the first chosen at the start; its index, or -1 when cancelled.
    virtual int choose(QWidget& parent, const QString& text, const QStringList& choices) = 0;
    // The print preview of the pages `paint` draws on `printer` (again after every change of the
    // page set-up); from it the print dialog prints them or writes a PDF. True when printed.
    virtual bool printPreview(QWidget& parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
    // The preview of a package; true when the user takes it in.
    virtual bool previewPackage(QWidget& parent, const PackagePreview& preview) = 0;
    // A PIN typed under `text`, its marks hidden; a null text when cancelled.
    virtual QString askPin(QWidget& parent, const QString& text) = 0;
};

// The end of a sound the program plays itself, whichever way it ends: played out, stopped,
// replaced by another, or failed. Called once, later, from the event loop, and never after the
// context object is gone.
using SoundOver = std::function<void()>;

// Sounds the program plays itself. Both calls return at once and play on; a new sound or stop()
// ends the one playing. A sound that cannot be played is reported through `onFailure` with the
// reason alone, one German sentence: the window that played it (`context`, which must still exist)
// names the sound in its own words.
class Sound
{
public:
    virtual ~Sound() = default;
    virtual void playWave(const QString& localPath, QObject& context, FailureReport onFailure,
                          SoundOver onOver = nullptr) = 0;
    // Any other sound that the program can play in-process (mp3, ogg, compressed waves).
    virtual void playMedia(const QString& localPath, QObject& context, FailureReport onFailure,
                           SoundOver onOver = nullptr) = 0;
    // One of the program's own short sounds from its resources (":/sounds/..."), known to play:
    // nothing is reported but its end.
    virtual void playOwn(const QString& resource, QObject& context, SoundOver onOver = nullptr) = 0;
    virtual void stop() = 0;
};

// The microphone, for recording a name. One recording at a time: start() and stop().
class AudioInput
{
public:
    virtual ~AudioInput() = default;
    // False when the system has no input device.
    virtual bool available() const = 0;
    // Starts recording; false with a German reason in *error when it cannot.
    virtual bool start(QString* error) = 0;
    // Ends the recording: what was heard, as a 16-bit PCM wave file (empty when nothing was).
    virtual QByteArray stop() = 0;
};

// Other programs. `requester` is the window that opens them; while the other program is in
// front, the program's own stay-on-top windows step back. A failure (no program for the type,
// the opener cannot be started) is reported through `onFailure`, maybe after the call returned.
class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual void openUrl(QWidget& requester, const QUrl& url, FailureReport onFailure) = 0;
    // The program registered for the file's type.
    virtual void openDocument(QWidget& requester, const QString& localPath, FailureReport onFailure) = 0;
    // The system's text editor.
    virtual void openTextEditor(QWidget& requester, const QString& localPath, FailureReport onFailure) = 0;
};

class Environment
{
public:
    virtual ~Environment() = default;
    virtual QString programFilePath() const = 0; // full path of the running program file
    // The logged-on user's name; empty with *error set when the system cannot tell.
    virtual QString userName(QString* error) const = 0;
    virtual QSize screenSize() const = 0;
    virtual QString shortDate() const = 0; // today as dd.MM.yyyy ("24.12.2016"), whatever the locale
};

// A pause that does not block the event loop: `then`, the rest of the caller's step, runs after
// `ms` milliseconds, unless `owner` is destroyed first. The owner ignores input meanwhile.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual void after(int ms, QObject& owner, std::function<void()> then) = 0;
};

struct Services
{
    Dialogs& dialogs;
    Sound& sound;
    AudioInput& audio;
    Desktop& desktop;
    Environment& env;
    Random& random;
    Pause& pause;
    // Not a seam: the program's one picture cache, made at the start and handed to every window.
    PictureCache& pictures;
};
