// The name board.
#pragma once

#include "platform/services.h"

#include <QWidget>

class FormRegistry;

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    TForm2(Services& services, FormRegistry& forms, QWidget* parent = nullptr);

private:
    Services& m_services;
    FormRegistry& m_forms;
};
