// Opening other programs, and telling when they could not be opened.
#include "qtdesktop.h"

#include "platform/formstyle.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Gives the program its levels back, then tells the asking window, at most once and only while
// that window exists.
std::function<void()> onceWhileThere(QWidget& requester, const QString& what, FailureReport onFailure)
{
    auto told = std::make_shared<bool>(false);
    return [told, guard = QPointer<QWidget>(&requester), what, onFailure = std::move(onFailure)] {
        restoreFormStyles();
        if (*told || !guard || !onFailure)
            return;
        *told = true;
        onFailure(QStringLiteral("„%1“ konnte nicht geöffnet werden.").arg(what));
    };
}

#ifndef Q_OS_WIN
// A program of this one's, owned by the application so that the asking window's end does not end
// it, with no pipes of this one: ending this program would wait for them.
QProcess* detachedProcess()
{
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    return process;
}

// Runs the desktop's opener. Only a failure to start it is told: a generic opener waits for the
// program it opened, so its exit code is that program's end, long after the opening, and says
// nothing about whether it opened. The opener runs under a shell, so that the opened program, which
// may run as the opener's child, outlives this program's end.
bool runOpener(const QString& target, const std::function<void()>& fail)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    QProcess* process = detachedProcess();
    QObject::connect(process, &QProcess::errorOccurred, process, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, fail](int exitCode, QProcess::ExitStatus status) {
        // 126 and 127 are the shell's own: the opener could not be run.
        if (status == QProcess::NormalExit && (exitCode == 126 || exitCode == 127))
            fail();
        process->deleteLater();
    });
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\"; exit $?"), opener, target});
    return true;
}

// Asks the desktop, before opening, which program it has for the file's type. `then` gets false
// only when the answer is known to be none; no answer to be had is no failure.
void askForHandler(const QString& localPath, std::function<void(bool)> then)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) {
        then(true);
        return;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(localPath).name();
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(process, &QProcess::errorOccurred, process, [process, then](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            then(true);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, then](int exitCode, QProcess::ExitStatus status) {
        const bool none =
            status == QProcess::NormalExit && exitCode == 0 && process->readAllStandardOutput().trimmed().isEmpty();
        then(!none);
        process->deleteLater();
    });
    process->start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
}
#endif

void open(QWidget& requester, const QUrl& url, const QString& shown, FailureReport onFailure)
{
    stepBackForOtherProgram();
    const std::function<void()> fail = onceWhileThere(requester, shown, std::move(onFailure));
#ifndef Q_OS_WIN
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        if (!url.isLocalFile()) { // a web address: the browser's matter
            runOpener(url.toString(QUrl::FullyEncoded), fail);
            return;
        }
        const QString path = url.toLocalFile();
        askForHandler(path, [path, fail](bool hasHandler) {
            if (!hasHandler || !runOpener(path, fail))
                fail();
        });
        return;
    }
#endif
    if (!QDesktopServices::openUrl(url))
        fail();
}

} // namespace

void QtDesktop::openUrl(QWidget& requester, const QUrl& url, FailureReport onFailure)
{
    open(requester, url, url.toDisplayString(QUrl::PreferLocalFile), std::move(onFailure));
}

void QtDesktop::openDocument(QWidget& requester, const QString& localPath, FailureReport onFailure)
{
    open(requester, QUrl::fromLocalFile(localPath), QDir::toNativeSeparators(localPath), std::move(onFailure));
}

void QtDesktop::openTextEditor(QWidget& requester, const QString& localPath, FailureReport onFailure)
{
#ifdef Q_OS_WIN
    stepBackForOtherProgram();
    const std::function<void()> fail =
        onceWhileThere(requester, QDir::toNativeSeparators(localPath), std::move(onFailure));
    if (!QProcess::startDetached(QStringLiteral("Notepad.exe"), {QDir::toNativeSeparators(localPath)}))
        fail();
#else
    // The text editor the desktop has registered for text files.
    openDocument(requester, localPath, std::move(onFailure));
#endif
}
