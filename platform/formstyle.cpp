// Stay-on-top levels of the windows.
#include "formstyle.h"

#include <QVariant>
#include <QWidget>

static const char* const kStyleProperty = "namfindelFormStyle";
static int restyling = 0;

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
    if (formStyle(window) == style)
        return;
    window->setProperty(kStyleProperty, int(style));
    const bool wasVisible = window->isVisible();
    ++restyling;
    window->setWindowFlag(Qt::WindowStaysOnTopHint, style != FormStyle::Normal);
    if (wasVisible)
        window->show();
    --restyling;
}
