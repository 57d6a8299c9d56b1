// The multiple-choice window.
#pragma once

#include "platform/services.h"

#include <QWidget>

class FormRegistry;

class TForm4 : public QWidget
{
    Q_OBJECT
public:
    TForm4(Services& services, FormRegistry& forms, QWidget* parent = nullptr);

private:
    Services& m_services;
    FormRegistry& m_forms;
};
