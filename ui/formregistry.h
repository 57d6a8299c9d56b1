// The five windows know each other by name, as they were created: Form1 first.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class FormRegistry
{
public:
    void add(QWidget* form) { m_forms.append(form); }
    // The windows the main window's first paint does not need are made after it. A look-up
    // before then makes them at once, so no caller ever sees them missing.
    void addLater(std::function<void()> make) { m_later = std::move(make); }
    void makeLaterNow() const
    {
        if (m_later)
            std::exchange(m_later, nullptr)();
    }
    QWidget* find(const QString& name) const
    {
        makeLaterNow();
        for (QWidget* f : m_forms)
            if (f->objectName() == name)
                return f;
        return nullptr;
    }
    template <class T> T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }
    // The windows made so far.
    const QList<QWidget*>& forms() const { return m_forms; }

private:
    QList<QWidget*> m_forms;
    mutable std::function<void()> m_later;
};
