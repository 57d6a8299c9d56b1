// The name board.
#include "tform2.h"

TForm2::TForm2(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent)
    : PracticeWindow(services, forms, exercise, QStringLiteral("Form2"), parent)
{
    setWindowTitle(QStringLiteral("Quillbramen Namfindel"));
    resize(1008, 718);
}
