// The shared clickable label and panel.
#include "controls.h"

#include "exercise/shownname.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Clickable labels and panels that report pointer movement and clicks as signals and accept a
// press from the keyboard. Mouse events go to the base class first, then become mouseMoved() or
// clicked(); a key event either passes isPressKey and calls click(), or goes on to the base class.
// Colours are set through each widget's own palette, so the latest call wins.
void paintText(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}
} // namespace

bool isPressKey(const QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the number pad carries KeypadModifier, so that one is masked out; Shift+Space is
    // refused, and a held key counts once.
    return !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

ClickLabel::ClickLabel(const QString& name, const QString& caption, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setText(caption);
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    paintText(this, Qt::white);
}

void ClickLabel::setTextColour(const QColor& colour)
{
    paintText(this, colour);
}

void ClickLabel::setHot(bool hot)
{
    m_hot = hot;
    // Not hot means white, even if setTextColour had set another colour.
    paintText(this, hot ? QColor(Qt::red) : QColor(Qt::white));
}

void ClickLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    emit mouseMoved();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The release comes here even after dragging off the label, which thus cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (isPressKey(event))
        click();
    else
        QLabel::keyPressEvent(event);
}

ClickPanel::ClickPanel(const QString& name, const QString& caption, QWidget* parent)
    : QFrame(parent), m_caption(new QLabel(this))
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    // Needed for the Window colour from setColour to be painted.
    setAutoFillBackground(true);
    setMouseTracking(true);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    // The caption covers the panel's contents; the mouse must reach the panel itself.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCaption(caption);
}

void ClickPanel::setColour(const QColor& colour)
{
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ClickPanel::setCaption(const QString& caption)
{
    // Kept whole for caption(), whatever shownName returns for display.
    m_fullCaption = caption;
    m_caption->setText(shownName(caption));
}

QString ClickPanel::caption() const
{
    return m_fullCaption;
}

void ClickPanel::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    emit mouseMoved();
}

void ClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickPanel::keyPressEvent(QKeyEvent* event)
{
    if (isPressKey(event))
        click();
    else
        QFrame::keyPressEvent(event);
}

void ClickPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // No layout places the caption, so it follows the area inside the frame here.
    m_caption->setGeometry(contentsRect());
}
