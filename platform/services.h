// What the windows ask of the outside world. The program passes the Qt implementations
// (qtservices.h); tests pass scripted fakes, so no test blocks on a box, plays a sound or reads the clock.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class QPrinter;

struct FileDialogOptions
{
    QString title;
    QString initialFolder; // local path
    QString fileName;      // offered file name
    QStringList filters;   // Qt filter strings, "Name (*.a *.b)"
    int selectedFilter = 0;
    QString defaultSuffix; // without the dot, added when the user typed none
    bool mustExist = true; // open dialogs only
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual void information(const QString& text) = 0;
    virtual bool question(const QString& text) = 0; // Yes and No; true for Yes
    virtual void errorReport(const QString& text) = 0;
    // Each returns the chosen local path, or an empty text when cancelled.
    virtual QString openFile(const FileDialogOptions& options) = 0;
    virtual QString saveFile(const FileDialogOptions& options) = 0;
    virtual QString openPicture(const FileDialogOptions& options) = 0;
    // The print dialog; true when confirmed, with the printer set up by the user.
    virtual bool print(QPrinter& printer) = 0;
};

class Sound
{
public:
    virtual ~Sound() = default;
    virtual void playWave(const QString& localPath) = 0; // returns at once, plays on
    virtual void stop() = 0;
};

class Desktop
{
public:
    virtual ~Desktop() = default;
    virtual void openUrl(const QUrl& url) = 0;
    virtual void openDocument(const QString& localPath) = 0;   // the program registered for the type
    virtual void openTextEditor(const QString& localPath) = 0; // the system's text editor
};

class Environment
{
public:
    virtual ~Environment() = default;
    virtual QString programFilePath() const = 0; // full path of the running program file
    // The logged-on user's name; empty with *error set when the system cannot tell.
    virtual QString userName(QString* error) const = 0;
    virtual QSize screenSize() const = 0;
    virtual QString shortDate() const = 0; // today in the system's short date format
};

class Random
{
public:
    virtual ~Random() = default;
    virtual void reseedFromClock() = 0;
    virtual int below(int n) = 0; // uniform in [0, n)
};

struct Services
{
    Dialogs& dialogs;
    Sound& sound;
    Desktop& desktop;
    Environment& env;
    Random& random;
};
