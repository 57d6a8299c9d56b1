// Drawing the sheets. Pictures are read through the picture cache at the size they print (at
// most 300 dots per inch, beyond which no print shows more); names are measured on the device
// they are drawn on, so that the size chosen to fit is the size printed.
#include "sheetprint.h"

#include "exercise/exercise.h"
#include "exercise/picturecache.h"
#include "exercise/pictureloads.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace sheetprint {

namespace {

constexpr double mmPerInch = 25.4;
constexpr double pictureDpi = 300.0;
constexpr double framePenMm = 0.2;
constexpr double writeLinePenMm = 0.3;
constexpr int leftOutNamed = 20; // more than this are counted, not named

// Where the device's pages lie, in millimetres and in its pixels.
struct PageGeometry
{
    // The page's full size, unprintable border included; the plan measures from this corner, not
    // from the printable area's.
    QSizeF pageMm;
    // One value for all four sides, in millimetres, and never under the sheet's own 10.
    double margin;
    double pxPerMm;
    QPointF origin; // the painter's origin in page pixels: the corner of the printable area
};

// Read from the device's layout and resolution as they stand now, so both must be set before
// paint() or pageCount() is called.
PageGeometry geometryOf(const QPagedPaintDevice& device)
{
    const QPageLayout layout = device.pageLayout();
    // Margins come in the layout's own unit, which may be points; a copy is switched to
    // millimetres so that they compare with marginMm.
    QPageLayout inMm = layout;
    inMm.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = inMm.minimumMargins();
    // The widest of the four minimum margins serves for every side: a printer that needs 4, 4, 4
    // and 12 mm gets 12 all round, one that needs 4 everywhere gets 10.
    const double printerLeast =
        std::max({least.left(), least.top(), least.right(), least.bottom(), double(sheetlayout::marginMm)});
    const int dpi = device.logicalDpiX();
    return PageGeometry{layout.fullRect(QPageLayout::Millimeter).size(), printerLeast, dpi / mmPerInch,
                        QPointF(layout.paintRectPixels(dpi).topLeft())};
}

// The size a picture of a box of `mm` is read at, on a device of `pxPerMm`.
QSize readSize(QSizeF mm, double pxPerMm)
{
    // Capped at 300 dpi, about 11.81 pixels per mm: a box of 60 × 40 mm is read at 709 × 472 on a
    // 300 dpi device and on a 600 dpi one, but at 227 × 151 on a 96 dpi one.
    return (mm * std::min(pxPerMm, pictureDpi / mmPerInch)).toSize();
}

// The box the plan's first picture has on an A4 page: the size the pictures are read at before
// anything is printed.
QSize pictureBoxOnA4(sheetlayout::Sheet sheet)
{
    // One item is the least that yields a page, and constFirst() below needs one.
    const QList<sheetlayout::Page> pages = sheetlayout::plan(sheet, 1, QSizeF(210, 297));
    for (const sheetlayout::Piece& p : pages.constFirst().pieces)
        if (p.what == sheetlayout::Piece::What::Picture)
            return readSize(p.rect.size(), pictureDpi / mmPerInch);
    return {};
}

// A name on one line: line ends and tabs typed into a table cell become spaces.
QString oneLine(const QString& text)
{
    // simplified() alone would leave control characters that are not white space, so these become
    // spaces first; it then trims the ends and folds runs: "Hund", CR, LF, "Katze" gives "Hund
    // Katze".
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return out.simplified();
}

// Turns the plan's pieces into painter calls. It keeps references to the painter, device,
// selection and cache, so it must not outlive them; paint() holds it as a local for one job.
class SheetPainter
{
public:
    SheetPainter(QPainter& painter, QPagedPaintDevice& device, const PageGeometry& g, const Selection& selection,
                 const QFont& font, PictureCache& pictures)
        : m_painter(painter), m_device(device), m_g(g), m_selection(selection), m_font(font), m_pictures(pictures)
    {
    }

    void draw(const sheetlayout::Piece& piece)
    {
        using What = sheetlayout::Piece::What;
        // Device pixels, for the pieces drawn directly; pictures and texts take the millimetre
        // rectangle, because their size is chosen in millimetres first.
        const QRectF r = px(piece.rect);
        switch (piece.what) {
        case What::Frame:
            // Pen widths are scaled like everything else, since the painter works in device
            // pixels: 0.2 mm is about 2.4 pixels at 300 dpi.
            m_painter.setPen(QPen(QColor(150, 150, 150), framePenMm * m_g.pxPerMm));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(r);
            break;
        case What::WriteLine:
            m_painter.setPen(QPen(QColor(90, 90, 90), writeLinePenMm * m_g.pxPerMm));
            m_painter.drawLine(r.topLeft(), QPointF(r.right(), r.top()));
            break;
        case What::Picture:
            drawPicture(entry(piece).pictureFile, piece.rect);
            break;
        case What::Name:
            drawFitted(oneLine(entry(piece).name), piece, Qt::AlignCenter, false);
            break;
        case What::Answer:
            // The number is the place among the printed entries, not the table row: if row 2 is
            // left out, row 3 prints as "2.". The name is filled in last, so a "%1" typed in it
            // stays as text.
            drawFitted(QStringLiteral("%1. %2").arg(piece.item + 1).arg(oneLine(entry(piece).name)), piece,
                       Qt::AlignLeft | Qt::AlignVCenter, false);
            break;
        case What::Number:
            drawFitted(QStringLiteral("%1.").arg(piece.item + 1), piece, Qt::AlignLeft | Qt::AlignTop, true);
            break;
        case What::Title:
            drawFitted(piece.text, piece, Qt::AlignCenter, true);
            break;
        }
    }

private:
    // The index must lie within the printed list, so this is not for titles, whose item stays -1.
    // It holds because the plan is made for exactly printed.size() items.
    const Entry& entry(const sheetlayout::Piece& piece) const { return m_selection.printed.at(piece.item); }

    QRectF px(const QRectF& mm) const
    {
        // The plan counts from the paper's corner, the painter from the printable area's, hence
        // the subtraction: with an origin of 50 pixels at 300 dpi, 10 mm becomes 118.1 - 50 =
        // 68.1.
        return QRectF(mm.topLeft() * m_g.pxPerMm - m_g.origin, mm.size() * m_g.pxPerMm);
    }

    void drawPicture(const QString& file, const QRectF& boxMm)
    {
        const QImage image = m_pictures.picture(file, readSize(boxMm.size(), m_g.pxPerMm)).image;
        if (image.isNull())
            return; // read when the entries were chosen; a file changed since prints no picture
        // The target takes its shape from the decoded image, so scaling it to the box does not
        // distort it.
        m_painter.drawImage(sheetlayout::fittedCentred(image.size(), px(boxMm)), image);
    }

    void drawFitted(const QString& text, const sheetlayout::Piece& piece, Qt::Alignment align, bool bold)
    {
        QFont f = m_font;
        // Set before measuring, as bold text runs wider and would otherwise overflow the width it
        // was fitted to.
        f.setBold(bold);
        const auto widthAt = [&](const QString& t, double point) {
            f.setPointSizeF(point);
            // Pixels back to millimetres, the unit of the piece's width handed to fitName().
            return QFontMetricsF(f, &m_device).horizontalAdvance(t) / m_g.pxPerMm;
        };
        const sheetlayout::FittedText fitted =
            sheetlayout::fitName(text, piece.rect.width(), piece.largestPoint, widthAt);
        // Measuring changed this same font through the capture and left it at the last size tried,
        // which need not be the one chosen.
        f.setPointSizeF(fitted.point);
        m_painter.setFont(f);
        m_painter.setPen(Qt::black);
        m_painter.drawText(px(piece.rect), int(align) | Qt::TextSingleLine, fitted.text);
    }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    const PageGeometry m_g;
    const Selection& m_selection;
    const QFont m_font;
    PictureCache& m_pictures;
};

} // namespace

QList<Entry> candidates(const Exercise& exercise)
{
    QList<Entry> out;
    for (int entry = 1; entry <= Exercise::maxEntries; ++entry) {
        const QString name = exercise.name(entry);
        // An entry with a path but no usable file stays in, with an empty pictureFile, so that it
        // is later reported as left out rather than dropped silently.
        if (name.isEmpty() && exercise.picturePath(entry).isEmpty())
            continue;
        out << Entry{entry, name, exercise.hasPictureFile(entry) ? exercise.pictureFile(entry) : QString()};
    }
    return out;
}

QSize readSize(sheetlayout::Sheet sheet)
{
    return pictureBoxOnA4(sheet);
}

Selection split(const QList<Entry>& candidates, const QSet<int>& readable)
{
    Selection selection;
    // Both lists keep the order of the candidates. With candidates 1, 2 and 4 and 1 and 4
    // readable, 1 and 4 are printed and 2 is left out.
    for (const Entry& e : candidates)
        (readable.contains(e.entry) ? selection.printed : selection.leftOut) << e;
    return selection;
}

Selection select(const Exercise& exercise, const PictureCache& pictures, sheetlayout::Sheet sheet)
{
    const QList<Entry> all = candidates(exercise);
    QList<PictureLoads::Item> items;
    // Entries without a file are not queued; they never enter the readable set, so split() puts
    // them among those left out.
    for (const Entry& e : all)
        if (!e.pictureFile.isEmpty())
            items << PictureLoads::Item{e.entry, e.pictureFile};
    // Declared before the loads, whose callback writes to it by reference, so it is destroyed
    // after them.
    QSet<int> readable;
    PictureLoads loads(pictures);
    loads.start(
        items, readSize(sheet),
        [&readable](int entry, const PictureCache::Result& result) {
            if (!result.image.isNull())
                readable.insert(entry);
        },
        [] {});
    // The set is complete only after this; splitting earlier would leave out pictures still being
    // read.
    loads.waitForDone();
    return split(all, readable);
}

QString leftOutText(const QList<Entry>& leftOut)
{
    if (leftOut.isEmpty())
        return {};
    QStringList named;
    // The template argument is spelled out because size() is a qsizetype and the limit an int.
    for (qsizetype i = 0; i < std::min<qsizetype>(leftOut.size(), leftOutNamed); ++i) {
        const Entry& e = leftOut.at(i);
        // Here the number is the table's own, so the teacher finds the row; a nameless entry gets
        // the number alone, and a long name is cut to 80 characters.
        const QString name = oneLine(e.name);
        named << (name.isEmpty() ? QStringLiteral("Nr. %1").arg(e.entry)
                                 : QStringLiteral("Nr. %1 „%2“").arg(e.entry).arg(name.left(80)));
    }
    QString text = QStringLiteral("Ohne Bild und daher nicht auf dem Blatt: ") + named.join(QStringLiteral(", "));
    // With 23 left out, 20 are named and " und 3 weitere" follows.
    if (leftOut.size() > leftOutNamed)
        text += QStringLiteral(" und %1 weitere").arg(leftOut.size() - leftOutNamed);
    return text + QLatin1Char('.');
}

void setA4(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
}

int pageCount(const QPagedPaintDevice& device, sheetlayout::Sheet sheet, const Selection& selection)
{
    // The same geometry and item count as in paint(), so the two agree as long as the device's
    // layout is not changed in between.
    const PageGeometry g = geometryOf(device);
    return sheetlayout::pageCount(sheet, int(selection.printed.size()), g.pageMm, g.margin);
}

bool paint(QPagedPaintDevice& device, sheetlayout::Sheet sheet, const Selection& selection, const QFont& font,
           PictureCache& pictures, QString* error)
{
    const PageGeometry g = geometryOf(device);
    const QList<sheetlayout::Page> pages = sheetlayout::plan(sheet, int(selection.printed.size()), g.pageMm, g.margin);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Das Blatt kann nicht gedruckt werden: der Drucker nimmt keinen Auftrag an.");
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    SheetPainter sheetPainter(painter, device, g, selection, font, pictures);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is asked for only before the
        // second and later ones.
        if (i > 0 && !device.newPage()) {
            painter.end();
            if (error)
                *error =
                    QStringLiteral("Das Blatt kann nicht gedruckt werden: eine neue Seite wurde nicht angenommen.");
            return false;
        }
        for (const sheetlayout::Piece& piece : pages.at(i).pieces)
            sheetPainter.draw(piece);
    }
    return painter.end();
}

bool writePdf(const QString& localFile, sheetlayout::Sheet sheet, const Selection& selection, const QFont& font,
              PictureCache& pictures, QString* error)
{
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error =
                QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(localFile, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        // Set before paint(), which derives its pixels per millimetre from it; at this resolution
        // pictures are read at the very pixels they cover.
        writer.setResolution(int(pictureDpi));
        writer.setCreator(QStringLiteral("Quillbramen Namfindel"));
        setA4(writer);
        // Returning without commit() drops what was written, so a file already under that name
        // stays as it was.
        if (!paint(writer, sheet, selection, font, pictures, error))
            return false;
    }
    // The writer's scope has ended by now, so nothing more can go into the file; only this step
    // puts it in place under its name.
    if (!file.commit()) {
        if (error)
            *error =
                QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(localFile, file.errorString());
        return false;
    }
    return true;
}

} // namespace sheetprint
