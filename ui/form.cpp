// The window base.
#include "form.h"

#include "ui/accessiblecontrols.h"
#include "ui/focusframe.h"

#include <QPointer>

Form::Form(Services& services, FormRegistry& forms, const QString& name, QWidget* parent)
    : QWidget(parent), m_services(services), m_forms(forms), m_focusFrame(new FocusFrame(this))
{
    setObjectName(name);
    accessiblecontrols::install();
}

void Form::setVisible(bool visible)
{
    // FormShow runs before the window appears, so its changes are in place for the first paint.
    // Restyling and remapping hide and show the window, which would otherwise look like a new
    // showing.
    if (visible && !isVisible() && !formStyleRestyling() && !m_remapping)
        FormShow();
    QWidget::setVisible(visible);
}

QWidget* Form::mainWindow() const
{
    // Null when no Form1 is registered, so callers test it. The look-up also makes the windows
    // that were put off.
    return m_forms.find(QStringLiteral("Form1"));
}

void Form::takeLevel(FormStyle style)
{
    setFormStyle(this, style);
}

void Form::takeTopLevelFromMainWindow()
{
    // One window steps down before the other goes up, here and in the reverse swap, so the two do
    // not compete on the upper level.
    if (QWidget* main = mainWindow())
        setFormStyle(main, FormStyle::Normal);
    setFormStyle(this, FormStyle::SystemStayOnTop);
}

void Form::giveLevelToMainWindow()
{
    setFormStyle(this, FormStyle::Normal);
    if (QWidget* main = mainWindow())
        setFormStyle(main, FormStyle::SystemStayOnTop);
}

void Form::backToMainWindow(Leave leave)
{
    giveLevelToMainWindow();
    // Stay matches neither branch and leaves the window open.
    if (leave == Leave::Close)
        close();
    else if (leave == Leave::Hide)
        hide();
    if (QWidget* main = mainWindow()) {
        main->raise();
        main->activateWindow();
        main->setFocus();
    }
}

void Form::hideToMainWindow()
{
    hide();
    if (QWidget* main = mainWindow()) {
        main->activateWindow();
        main->setFocus();
    }
}

void Form::stepDownAndHide()
{
    setFormStyle(this, FormStyle::Normal);
    hide();
}

void Form::takeMainWindowStateAndSize()
{
    if (QWidget* main = mainWindow()) {
        setWindowState(main->windowState());
        resize(main->width(), main->height());
    }
}

void Form::coverMainWindow()
{
    if (QWidget* main = mainWindow()) {
        resize(main->size());
        move(main->pos());
    }
}

void Form::centreOverMainWindow()
{
    const QWidget* main = mainWindow();
    if (!main)
        return;
    // A main frame of 1000 by 700 at (100, 50) puts a frame of 400 by 300 at (400, 250). For a
    // window move() sets the frame's corner, so title bars count.
    QRect frame = frameGeometry();
    frame.moveCenter(main->frameGeometry().center());
    move(frame.topLeft());
}

void Form::remapUnshown(const std::function<void()>& step)
{
    // Read by setVisible(). Calls must not be nested: the inner one would clear the flag for the
    // rest of the outer.
    m_remapping = true;
    step();
    m_remapping = false;
}

void Form::inform(const QString& text)
{
    m_services.dialogs.information(*this, text);
}

void Form::reportError(const QString& text)
{
    m_services.dialogs.errorReport(*this, text);
}

bool Form::askYesNo(const QString& text)
{
    return m_services.dialogs.question(*this, text);
}

Answer Form::ask(const QString& text)
{
    return m_services.dialogs.ask(*this, text);
}

FailureReport Form::reportHere()
{
    // The pointer turns null when the window is destroyed, and a later reason is then dropped.
    QPointer<Form> self(this);
    return [self](const QString& reason) {
        if (self)
            self->inform(reason);
    };
}
