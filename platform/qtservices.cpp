// Qt implementations of dialogs, sound, desktop calls, environment and random draws.
#include "qtservices.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>

#include <cerrno>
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
    stop();
    if (!m_effect) {
        m_effect = std::make_unique<QSoundEffect>();
        // The effect player takes plain PCM waves only; a compressed one goes to the media player.
        QObject::connect(m_effect.get(), &QSoundEffect::statusChanged, m_effect.get(), [this] {
            if (m_effect->status() == QSoundEffect::Error && !m_wanted.isEmpty() && m_effect->source() == m_wanted)
                playWithMediaPlayer(m_wanted);
        });
    }
    m_wanted = QUrl::fromLocalFile(localPath);
    // Loaded afresh each time: a sound imported again under the same name must not play the old one.
    m_effect->setSource(QUrl());
    m_effect->setSource(m_wanted);
    m_effect->play();
}

void QtSound::playWithMediaPlayer(const QUrl& source)
{
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    m_player->setSource(source);
    m_player->play();
}

void QtSound::stop()
{
    m_wanted.clear();
    if (m_effect)
        m_effect->stop();
    if (m_player)
        m_player->stop();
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
    QProcess::startDetached(QStringLiteral("Notepad.exe"), {QDir::toNativeSeparators(localPath)});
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
    // The wide call, so a name with umlauts arrives whole; UNLEN is 256.
    wchar_t buffer[257];
    DWORD size = 257;
    if (!GetUserNameW(buffer, &size)) {
        if (error)
            *error = QStringLiteral("Der Benutzername konnte nicht ermittelt werden: %1").arg(qt_error_string(int(GetLastError())));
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
        *error = reason ? QStringLiteral("Der Benutzername konnte nicht ermittelt werden: %1").arg(qt_error_string(reason))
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
