// The name board.
#include "tform2.h"

TForm2::TForm2(Services& services, FormRegistry& forms, QWidget* parent)
    : QWidget(parent), m_services(services), m_forms(forms)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Quillbramen Namfindel"));
    resize(1008, 718);
}
