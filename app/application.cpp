#include "application.h"

#include "editor/tform1.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "platform/artwork.h"
#include "scores/tform5.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace application {

void setUp(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Namfindel"));
    QApplication::setApplicationDisplayName(TForm1::programName);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    artwork::registerResources();
    // A corrupt or hostile picture must not blow up memory: refuse decodes above this size.
    QImageReader::setAllocationLimit(192);
    // The program speaks German whatever the system's language: Ja/Nein, German file dialogs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qtbase = new QTranslator(&app);
    if (qtbase->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);
}

TForm1* createForms(Services& services, FormRegistry& forms, const QStringList& args)
{
    auto* form1 = new TForm1(services, forms, args);
    form1->setAttribute(Qt::WA_DeleteOnClose, false);
    forms.add(form1);
    forms.add(new TForm2(services, forms));
    forms.add(new TForm3(services, forms));
    forms.add(new TForm4(services, forms));
    forms.add(new TForm5(services, forms));
    return form1;
}

} // namespace application
