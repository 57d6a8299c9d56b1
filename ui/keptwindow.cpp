// Kept windows: their flags, and a maximise or minimise by the window manager taken back.
#include "keptwindow.h"

#include "platform/formstyle.h"

#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

// In the order of creation: the score window, made last, stays in front of the game that showed it.
QList<QPointer<QWidget>>& keptWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// Back from a minimise; the front one of the kept windows on a stay-on-top level takes the focus.
void bringBack(QWidget* window)
{
    if (!window->isVisible() || !window->isMinimized())
        return;
    bringBackIfMinimised(window);
    QWidget* front = nullptr;
    for (const QPointer<QWidget>& w : keptWindows())
        if (w && w->isVisible() && !w->isMinimized() && formStyle(w) != FormStyle::Normal)
            front = w;
    if (front) {
        front->raise();
        front->activateWindow();
    }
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
        if (watched == m_window && m_placesLeft > 0 &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            --m_placesLeft;
            QTimer::singleShot(0, this, [this] { m_place(); });
        }
        if (watched == m_window && event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates refused = m_window->windowState() & kLarge & ~(m_allowed() & kLarge);
            if (refused) {
                // The layout is fixed: larger, it would sit in a corner of an empty background.
                m_window->setWindowState(m_window->windowState() & ~refused);
                m_place();
                // Again while the window manager gives back the old size and frame of its own.
                m_placesLeft = 4;
            }
            if (m_window->windowState() & Qt::WindowMinimized) {
                // Without a taskbar nothing brings it back, a result in the score window would stay
                // unseen, and the modal name board would leave the main window deaf to every
                // click: it comes back at once, once the window manager's step has run.
                QTimer::singleShot(0, this, [this] { bringBack(m_window); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<Qt::WindowStates()> m_allowed;
    std::function<void()> m_place;
    int m_placesLeft = 0;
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
}

void bringBackIfMinimised(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}
