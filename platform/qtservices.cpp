// Qt implementations of environment, pauses and random draws.
#include "qtservices.h"

#include <QApplication>
#include <QDate>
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
