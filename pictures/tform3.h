// The picture window: the find game and the memory game.
#pragma once

#include "platform/practicewindow.h"

class TForm3 : public PracticeWindow
{
    Q_OBJECT
public:
    TForm3(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent = nullptr);
};
