// Qt implementations of dialogs, desktop calls, environment and random draws.
#include "qtservices.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <chrono>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

void QtDialogs::information(QWidget& parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, &parent);
    box.exec();
}

bool QtDialogs::question(QWidget& parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, &parent);
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::errorReport(QWidget& parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok, &parent);
    box.exec();
}

static QString runFileDialog(QWidget& parent, const FileDialogOptions& o, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(&parent, o.title, o.initialFolder);
    // Qt's own dialog speaks German through the loaded translations; a desktop's native one
    // would speak the desktop's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(o.filters);
    if (o.selectedFilter >= 0 && o.selectedFilter < o.filters.size())
        dialog.selectNameFilter(o.filters.at(o.selectedFilter));
    if (!o.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(o.defaultSuffix);
    if (!o.fileName.isEmpty())
        dialog.selectFile(o.fileName);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(o.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    else
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // replaced without a question
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtDialogs::openFile(QWidget& parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(QWidget& parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

QString QtDialogs::openPicture(QWidget& parent, const FileDialogOptions& options)
{
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

bool QtDialogs::print(QWidget& parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, &parent);
    return dialog.exec() == QDialog::Accepted;
}

static void reportUnopened(const FailureReport& onFailure, const QString& what)
{
    if (onFailure)
        onFailure(QStringLiteral("„%1“ konnte nicht geöffnet werden.").arg(what));
}

void QtDesktop::openUrl(QWidget& requester, const QUrl& url, FailureReport onFailure)
{
    Q_UNUSED(requester);
    if (!QDesktopServices::openUrl(url))
        reportUnopened(onFailure, url.toDisplayString(QUrl::PreferLocalFile));
}

void QtDesktop::openDocument(QWidget& requester, const QString& localPath, FailureReport onFailure)
{
    Q_UNUSED(requester);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(localPath)))
        reportUnopened(onFailure, QDir::toNativeSeparators(localPath));
}

void QtDesktop::openTextEditor(QWidget& requester, const QString& localPath, FailureReport onFailure)
{
    Q_UNUSED(requester);
#ifdef Q_OS_WIN
    const bool started = QProcess::startDetached(QStringLiteral("Notepad.exe"), {QDir::toNativeSeparators(localPath)});
#else
    const bool started = QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
#endif
    if (!started)
        reportUnopened(onFailure, QDir::toNativeSeparators(localPath));
}

void QtPause::after(int ms, QObject& owner, std::function<void()> then)
{
    QTimer::singleShot(ms, &owner, std::move(then));
}

QString QtEnvironment::programFilePath() const
{
    return QCoreApplication::applicationFilePath();
}

QString QtEnvironment::userName(QString* error) const
{
#ifdef Q_OS_WIN
    // The wide call, so a name with umlauts arrives whole; UNLEN is 256.
    wchar_t buffer[257];
    DWORD size = 257;
    if (!GetUserNameW(buffer, &size)) {
        if (error)
            *error = QStringLiteral("Der Benutzername konnte nicht ermittelt werden: %1")
                         .arg(qt_error_string(int(GetLastError())));
        return {};
    }
    return QString::fromWCharArray(buffer, int(size) - 1);
#else
    // The login name of the account that runs the program (the real user, not a set-user-ID one).
    errno = 0;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const int reason = errno;
    const QString fromEnv = qEnvironmentVariable("LOGNAME", qEnvironmentVariable("USER"));
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (error)
        *error =
            reason
                ? QStringLiteral("Der Benutzername konnte nicht ermittelt werden: %1").arg(qt_error_string(reason))
                : QStringLiteral("Der Benutzername konnte nicht ermittelt werden: Das Benutzerkonto hat keinen Namen.");
    return {};
#endif
}

QSize QtEnvironment::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1920, 1080);
}

QString QtEnvironment::shortDate() const
{
    // Four-digit year, as the score lists show it; the system's short format may give two or an
    // English date.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void QtRandom::reseedFromClock()
{
    m_engine.seed(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

int QtRandom::below(int n)
{
    if (n <= 1)
        return 0;
    // Lemire's bounded draw: uniform without the modulo bias.
    std::uint64_t m = std::uint64_t(m_engine()) * std::uint64_t(n);
    std::uint32_t low = std::uint32_t(m);
    if (low < std::uint32_t(n)) {
        const std::uint32_t threshold = std::uint32_t(-std::uint32_t(n)) % std::uint32_t(n);
        while (low < threshold) {
            m = std::uint64_t(m_engine()) * std::uint64_t(n);
            low = std::uint32_t(m);
        }
    }
    return int(m >> 32);
}
