// The name board.
#pragma once

#include "platform/practicewindow.h"

class TForm2 : public PracticeWindow
{
    Q_OBJECT
public:
    TForm2(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent = nullptr);
};
