// The visible keyboard focus.
#include "focusframe.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusFrame::FocusFrame(QWidget* window) : QWidget(window)
{
    // No name of its own: it is no control of the window, only drawn over one.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The window's own focus control, also while a box of the window has the keys.
    connect(qApp, &QApplication::focusChanged, this, [this] { follow(parentWidget()->focusWidget()); });
    qApp->installEventFilter(this);
}

bool FocusFrame::inWindow(QObject* o) const
{
    return o->isWidgetType() && static_cast<QWidget*>(o)->window() == parentWidget();
}

void FocusFrame::follow(QWidget* now)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = nullptr;
    if (now && now != parentWidget() && now->window() == parentWidget()) {
        m_target = now;
        m_target->installEventFilter(this);
    }
    place();
}

void FocusFrame::place()
{
    if (!m_keys || !m_target || !m_target->isVisible()) {
        hide();
        return;
    }
    const QRect r(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
    setGeometry(r.adjusted(-line - 1, -line - 1, line + 1, line + 1));
    show();
    raise();
    update();
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress && !m_keys) || (type == QEvent::MouseButtonPress && m_keys)) {
        if (inWindow(watched)) {
            m_keys = type == QEvent::KeyPress;
            place();
        }
        return false;
    }
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusFrame::paintEvent(QPaintEvent*)
{
    // Dark inside light: seen on the mottled background, on white pictures and on dark ones.
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(255, 200, 0), line - 1));
    const int half = line / 2 + 1;
    p.drawRect(rect().adjusted(half, half, -half, -half));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(line, line, -line - 1, -line - 1));
}
