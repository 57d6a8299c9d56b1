// The five windows know each other by name, as they were created: Form1 first.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class FormRegistry
{
public:
    void add(QWidget* form) { m_forms.append(form); }
    QWidget* find(const QString& name) const
    {
        for (QWidget* f : m_forms)
            if (f->objectName() == name)
                return f;
        return nullptr;
    }
    template <class T> T* find(const QString& name) const { return qobject_cast<T*>(find(name)); }
    const QList<QWidget*>& forms() const { return m_forms; }

private:
    QList<QWidget*> m_forms;
};
