// The multiple-choice window.
#include "tform4.h"

TForm4::TForm4(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent)
    : PracticeWindow(services, forms, exercise, QStringLiteral("Form4"), parent)
{
    setWindowTitle(QStringLiteral("Multiple Choice"));
    resize(1008, 718);
}
