// Opening other programs, and telling when they could not be opened.
#include "qtdesktop.h"

#include "platform/formstyle.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// An opener ending in failure later than this is the opened program ending, long after the user
// went on working in it; that is no failure to open.
constexpr qint64 kOpeningMs = 30000;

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
// Runs the desktop's opener and watches how it ends: it exits with failure when no program is
// registered for the type or the program cannot start. The opener runs under a shell, so that the
// opened program, which may run as the opener's child, outlives this program's end.
bool runOpener(QWidget& requester, const QString& target, const std::function<void()>& fail)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // Owned by the application, so that the asking window's end does not end the opener; the
    // connections end with that window.
    auto* process = new QProcess(QCoreApplication::instance());
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(process, &QProcess::errorOccurred, &requester, [process, fail](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail();
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, &requester,
                     [process, fail, since](int exitCode, QProcess::ExitStatus status) {
                         // A crash exit is also the kill when this program ends.
                         if (status == QProcess::NormalExit && exitCode != 0 && since->elapsed() < kOpeningMs)
                             fail();
                         process->deleteLater();
                     });
    // The opened program must not hold pipes of this one: ending this program would wait for them.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\"; exit $?"), opener, target});
    return true;
}
#endif

void open(QWidget& requester, const QUrl& url, const QString& shown, FailureReport onFailure)
{
    stepBackForOtherProgram();
    const std::function<void()> fail = onceWhileThere(requester, shown, std::move(onFailure));
#ifndef Q_OS_WIN
    if (runOpener(requester, url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded), fail))
        return;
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
