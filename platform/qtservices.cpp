// Qt implementations of dialogs, sound, desktop calls, environment and random draws.
#include "qtservices.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>

#include <chrono>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

static QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

void QtDialogs::information(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

bool QtDialogs::question(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, dialogParent());
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::errorReport(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

static QString runFileDialog(const FileDialogOptions& o, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent(), o.title, o.initialFolder);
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

QString QtDialogs::openFile(const FileDialogOptions& options)
{
    return runFileDialog(options, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(const FileDialogOptions& options)
{
    return runFileDialog(options, QFileDialog::AcceptSave);
}

QString QtDialogs::openPicture(const FileDialogOptions& options)
{
    return runFileDialog(options, QFileDialog::AcceptOpen);
}

bool QtDialogs::print(QPrinter& printer)
{
    QPrintDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::playWave(const QString& localPath)
{
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->stop();
    m_effect->setSource(QUrl::fromLocalFile(localPath));
    m_effect->play();
}

void QtSound::stop()
{
    if (m_effect)
        m_effect->stop();
}

void QtDesktop::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void QtDesktop::openDocument(const QString& localPath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
}

void QtDesktop::openTextEditor(const QString& localPath)
{
#ifdef Q_OS_WIN
    QProcess::startDetached(QStringLiteral("Notepad.exe"), {localPath});
#else
    QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
#endif
}

QString QtEnvironment::programFilePath() const
{
    return QCoreApplication::applicationFilePath();
}

QString QtEnvironment::userName(QString* error) const
{
#ifdef Q_OS_WIN
    wchar_t buffer[257];
    DWORD size = 257;
    if (!GetUserNameW(buffer, &size)) {
        if (error)
            *error = QStringLiteral("Der Benutzername konnte nicht ermittelt werden (Fehler %1).").arg(GetLastError());
        return {};
    }
    return QString::fromWCharArray(buffer, int(size) - 1);
#else
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString fromEnv = qEnvironmentVariable("USER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (error)
        *error = QStringLiteral("Der Benutzername konnte nicht ermittelt werden.");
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
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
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
