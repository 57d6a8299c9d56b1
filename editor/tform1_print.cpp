// The main window's picture copying, printing and name export.
#include "tform1.h"

#include "editor/gridedit.h"
#include "editor/printlayout.h"
#include "exercise/gridtext.h"
#include "exercise/picturecache.h"
#include "exercise/programfolder.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

void TForm1::MenuItem1Click()
{
    if (!Image2->hasPicture())
        return;
    QGuiApplication::clipboard()->setImage(Image2->picture());
}

void TForm1::MenuItem4Click()
{
    printPicture(1.0);
}
void TForm1::MenuItem5Click()
{
    printPicture(0.8);
}
void TForm1::MenuItem6Click()
{
    printPicture(0.6);
}
void TForm1::MenuItem7Click()
{
    printPicture(0.5);
}

void TForm1::printPicture(double scale)
{
    if (!Image2->hasPicture())
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!m_services.dialogs.print(*this, printer))
        return;
    // The control's shape on screen decides the print rectangle, as the user sees the picture;
    // inside it the picture keeps its own proportions.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area = printlayout::pictureRect(Image2->size(), page.size(), scale);
    QPainter painter;
    if (!painter.begin(&printer))
        return; // a print job that cannot start gives no message of the program
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!area.isEmpty()) {
        // The screen shows a picture decoded at its shown size; the page gets it again from its
        // file at the printed size, where it still reads.
        QImage picture = Image2->picture();
        if (!m_shownPictureFile.isEmpty() && picture.cacheKey() == m_shownPictureKey) {
            const QImage sharper = m_services.pictures.picture(m_shownPictureFile, area.size()).image;
            if (!sharper.isNull())
                picture = sharper;
        }
        painter.drawImage(printlayout::fittedInside(picture.size(), area), picture);
    }
    painter.end();
}

void TForm1::Button13Click()
{
    const QString topic = m_exercise->topic();
    if (!topicStaysInside(topic, QStringLiteral("Die Namensliste")))
        return;
    gridedit::buildNameList(StringGrid2->grid(), m_exercise->table());
    const QString file = m_exercise->folders().resolve(topic + QStringLiteral(".txt"));
    QString error;
    if (!gridtext::writeFile(StringGrid2->grid(), file, &error)) {
        reportError(error);
        return;
    }
    m_services.desktop.openTextEditor(*this, file, reportHere());
    StringGrid2->setColCount(3);
}
