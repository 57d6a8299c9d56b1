// The score window.
#include "tform5.h"

TForm5::TForm5(Services& services, FormRegistry& forms, QWidget* parent)
    : QWidget(parent), m_services(services), m_forms(forms)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Scores"));
    resize(977, 516);
}
