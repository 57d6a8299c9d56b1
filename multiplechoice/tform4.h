// The multiple-choice window.
#pragma once

#include "platform/practicewindow.h"

class TForm4 : public PracticeWindow
{
    Q_OBJECT
public:
    TForm4(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent = nullptr);
};
