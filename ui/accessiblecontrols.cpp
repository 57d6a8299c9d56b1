// Accessible interfaces of the program's own controls.
#include "accessiblecontrols.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace accessiblecontrols {

namespace {

const char* const kUnpublished = "namfindelUnpublished";

// The name set for the control, else a label's own text; the press clicks it as the pointer does.
// Only while the control takes the focus: a background, a name panel or an empty picture place
// is something to look at, not to press.
class Pressable : public QAccessibleWidget
{
public:
    explicit Pressable(QWidget* w) : QAccessibleWidget(w) {}

    bool acts() const { return widget()->focusPolicy() != Qt::NoFocus; }

    QAccessible::Role role() const override
    {
        if (acts())
            return QAccessible::Button;
        return qobject_cast<const QLabel*>(widget()) ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (!acts())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && acts()) {
            if (widget()->isEnabled() && widget()->isVisible())
                QMetaObject::invokeMethod(widget(), "click");
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// Nothing to read: a list the user never sees.
class Unpublished : public QAccessibleWidget
{
public:
    explicit Unpublished(QWidget* w) : QAccessibleWidget(w, QAccessible::NoRole) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* factory(const QString& key, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (w->property(kUnpublished).toBool())
        return new Unpublished(w);
    if (key == QLatin1String("ClickLabel") || key == QLatin1String("ClickPanel") || key == QLatin1String("PictureBox"))
        return new Pressable(w);
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (!std::exchange(installed, true))
        QAccessible::installFactory(factory);
}

void keepFromScreenReaders(QWidget* list)
{
    install();
    list->setProperty(kUnpublished, true);
}

} // namespace accessiblecontrols
