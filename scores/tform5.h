// The score window: three lists of the newest results of the current topic and user.
#pragma once

#include "platform/services.h"

#include <QWidget>

class FormRegistry;

class TForm5 : public QWidget
{
    Q_OBJECT
public:
    TForm5(Services& services, FormRegistry& forms, QWidget* parent = nullptr);

private:
    Services& m_services;
    FormRegistry& m_forms;
};
