// The multiple-choice window.
#include "tform4.h"

TForm4::TForm4(Services& services, FormRegistry& forms, QWidget* parent)
    : QWidget(parent), m_services(services), m_forms(forms)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Multiple Choice"));
    resize(1010, 730);
}
