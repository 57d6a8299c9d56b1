// The picture-game window (find game and memory).
#include "tform3.h"

TForm3::TForm3(Services& services, FormRegistry& forms, QWidget* parent)
    : QWidget(parent), m_services(services), m_forms(forms)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Wo ist er, sie, es?"));
    resize(1010, 730);
}
