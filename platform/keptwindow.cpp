// Kept windows: their flags, the maximise taken back and the way back from a minimise.
#include "keptwindow.h"

#include "platform/formstyle.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

// In the order of creation: the score window, made last, is the one to stay in front.
QList<QPointer<QWidget>>& keptWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Another window of the program became active: the windows minimised meanwhile come back, and
// the front one of them on its level takes the focus.
void bringBackMinimisedWindows(QWidget* active)
{
    bool broughtBack = false;
    for (const QPointer<QWidget>& w : keptWindows()) {
        if (w && w != active && w->isVisible() && w->isMinimized()) {
            bringBackIfMinimised(w);
            broughtBack = true;
        }
    }
    if (!broughtBack)
        return;
    QWidget* front = nullptr;
    for (const QPointer<QWidget>& w : keptWindows())
        if (w && w->isVisible() && formStyle(w) != FormStyle::Normal)
            front = w;
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

void watchFocus()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
        QWidget* active = focus ? widgetOf(focus) : nullptr;
        if (!active || active->isMinimized())
            return;
        // After the focus change has run its course: the windows brought back change it again.
        QPointer<QWidget> guard(active);
        QTimer::singleShot(0, qApp, [guard] {
            if (guard)
                bringBackMinimisedWindows(guard);
        });
    });
}

class Keeper : public QObject
{
public:
    Keeper(QWidget* window, std::function<Qt::WindowStates()> allowed, std::function<void()> place)
        : QObject(window), m_window(window), m_allowed(std::move(allowed)), m_place(std::move(place))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates refused = m_window->windowState() & kLarge & ~(m_allowed() & kLarge);
            if (refused) {
                // The layout is fixed: larger, it would sit in a corner of an empty background.
                m_window->setWindowState(m_window->windowState() & ~refused);
                m_place();
                // Once more after the window manager has given back the old size of its own.
                QTimer::singleShot(0, this, [this] { m_place(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<Qt::WindowStates()> m_allowed;
    std::function<void()> m_place;
};

} // namespace

Qt::WindowFlags keptWindowFlags(bool closeButton)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeButton)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

void keepWindowInPlace(QWidget* window, std::function<Qt::WindowStates()> allowedStates, std::function<void()> place)
{
    new Keeper(window, std::move(allowedStates), std::move(place));
    keptWindows().removeAll(nullptr);
    keptWindows() << window;
    watchFocus();
}

void bringBackIfMinimised(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}
