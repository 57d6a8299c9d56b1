// The picture-game window (find game and memory).
#pragma once

#include "platform/services.h"

#include <QWidget>

class FormRegistry;

class TForm3 : public QWidget
{
    Q_OBJECT
public:
    TForm3(Services& services, FormRegistry& forms, QWidget* parent = nullptr);

private:
    Services& m_services;
    FormRegistry& m_forms;
};
