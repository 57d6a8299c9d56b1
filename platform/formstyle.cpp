// Stay-on-top levels of the windows, and their step back while another program is in front.
#include "formstyle.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

const char* const kStyleProperty = "namfindelFormStyle";
int restyling = 0;

struct StepBack
{
    bool active = false;
    bool programLeft = false; // the other program (or anything else) took the focus meanwhile
    bool watching = false;
};
StepBack& stepBack()
{
    static StepBack state;
    return state;
}

bool appliedOnTop(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Tells the window system directly: changing the widget's flags would hide the window and show
// it again, which on X11 unmaps it, runs showing handlers and takes the focus back.
void applyOnTop(QWidget* window, bool onTop)
{
    if (appliedOnTop(window) == onTop)
        return;
    ++restyling;
    if (window->testAttribute(Qt::WA_WState_Created) && window->windowHandle()) {
        Qt::WindowFlags flags = window->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
    } else {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    }
    --restyling;
}

bool hasStyle(const QWidget* window)
{
    return window->property(kStyleProperty).isValid();
}

void watchForReturn()
{
    StepBack& s = stepBack();
    if (s.watching || !qApp)
        return;
    s.watching = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        StepBack& s = stepBack();
        if (!s.active)
            return;
        if (state != Qt::ApplicationActive)
            s.programLeft = true;
        else if (s.programLeft)
            restoreFormStyles(); // the user came back to the program
    });
}

} // namespace

FormStyle formStyle(const QWidget* window)
{
    return FormStyle(window->property(kStyleProperty).toInt());
}

bool formStyleRestyling()
{
    return restyling > 0;
}

void setFormStyle(QWidget* window, FormStyle style)
{
    window->setProperty(kStyleProperty, int(style));
    if (!stepBack().active)
        applyOnTop(window, style != FormStyle::Normal);
}

void stepBackForOtherProgram()
{
    StepBack& s = stepBack();
    watchForReturn();
    if (!s.active)
        s.programLeft = qApp && QGuiApplication::applicationState() != Qt::ApplicationActive;
    s.active = true;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (hasStyle(w))
            applyOnTop(w, false);
}

void restoreFormStyles()
{
    StepBack& s = stepBack();
    if (!s.active)
        return;
    s.active = false;
    s.programLeft = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (hasStyle(w))
            applyOnTop(w, formStyle(w) != FormStyle::Normal);
}

bool formStylesSteppedBack()
{
    return stepBack().active;
}

void setDialogStyle(QWidget* dialog)
{
    bool onTop = false;
    for (const QWidget* w : QApplication::topLevelWidgets())
        onTop = onTop || (w != dialog && w->isVisible() && appliedOnTop(w));
    applyOnTop(dialog, onTop);
}
