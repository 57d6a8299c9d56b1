// The picture window: the find game and the memory game.
#include "tform3.h"

TForm3::TForm3(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent)
    : PracticeWindow(services, forms, exercise, QStringLiteral("Form3"), parent)
{
    setWindowTitle(QStringLiteral("Wo ist er, sie, es?"));
    resize(1008, 718);
}
