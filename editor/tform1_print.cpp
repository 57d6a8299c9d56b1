// The main window's picture copying, printing, name export and the printed sheets.
#include "tform1.h"

#include "editor/gridedit.h"
#include "editor/printlayout.h"
#include "editor/sheetprint.h"
#include "exercise/gridtext.h"
#include "exercise/picturecache.h"
#include "exercise/pictureloads.h"
#include "exercise/programfolder.h"
#include "ui/fonts.h"
#include "ui/picturebox.h"
#include "ui/stringgrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSet>

#include <memory>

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

void TForm1::Button22Click()
{
    using sheetlayout::Sheet;
    const QList<Sheet> sheets = {Sheet::Cards, Sheet::Memory, Sheet::Worksheet};
    QStringList captions;
    for (const Sheet s : sheets)
        captions << sheetlayout::caption(s);
    const int chosen =
        m_services.dialogs.choose(*this, QStringLiteral("Welches Blatt soll aus der Übung gedruckt werden?"), captions);
    if (chosen < 0 || chosen >= sheets.size())
        return;
    const Sheet sheet = sheets.at(chosen);
    // Every picture is read once before the preview, on worker threads: 72 photos take a moment.
    const QList<sheetprint::Entry> candidates = sheetprint::candidates(*m_exercise);
    QList<PictureLoads::Item> items;
    for (const sheetprint::Entry& e : candidates)
        if (!e.pictureFile.isEmpty())
            items << PictureLoads::Item{e.entry, e.pictureFile};
    if (!m_sheetLoads)
        m_sheetLoads = new PictureLoads(m_services.pictures, this);
    auto readable = std::make_shared<QSet<int>>();
    Button22->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_sheetLoads->start(
        items, sheetprint::readSize(sheet),
        [readable](int entry, const PictureCache::Result& result) {
            if (!result.image.isNull())
                readable->insert(entry);
        },
        [this, sheet, candidates, readable] {
            QGuiApplication::restoreOverrideCursor();
            Button22->setEnabled(true);
            printSheet(sheet, sheetprint::split(candidates, *readable));
        });
}

void TForm1::printSheet(sheetlayout::Sheet sheet, const sheetprint::Selection& selection)
{
    if (selection.printed.isEmpty()) {
        m_services.dialogs.information(
            *this, QStringLiteral("Kein Eintrag der Übung hat ein Bild: für ein Blatt braucht es Einträge mit Bild."));
        return;
    }
    if (!selection.leftOut.isEmpty())
        m_services.dialogs.information(*this, sheetprint::leftOutText(selection.leftOut));

    QPrinter printer(QPrinter::HighResolution);
    // A printer of the system brings its own paper, on which the sheet is laid out; otherwise A4.
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        printer.setPageOrientation(QPageLayout::Portrait);
    else
        sheetprint::setA4(printer);
    printer.setDocName(m_exercise->topic().isEmpty() ? programName : m_exercise->topic());
    QString error;
    const bool printed = m_services.dialogs.printPreview(*this, printer, [&](QPrinter& p) {
        QString failure;
        if (!sheetprint::paint(p, sheet, selection, arialFont(16), m_services.pictures, &failure))
            error = failure;
    });
    if (printed && !error.isEmpty())
        reportError(error);
}