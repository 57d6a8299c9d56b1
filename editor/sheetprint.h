// Printing the sheets of an exercise: which entries go on them, drawing the plan of
// sheetlayout onto a printer or a PDF file page by page.
#pragma once

#include "editor/sheetlayout.h"

#include <QFont>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

class Exercise;
class PictureCache;
class QPagedPaintDevice;

namespace sheetprint {

struct Entry
{
    int entry; // 1..72
    QString name;
    QString pictureFile; // local
};

struct Selection
{
    QList<Entry> printed; // entries whose picture can be read, in table order
    QList<Entry> leftOut; // entries with a name or a picture path but no picture that can be read
};

// The entries that could go on a sheet: those with a name or a picture path, in table order.
QList<Entry> candidates(const Exercise& exercise);
// The size the pictures of `sheet` are read at for the choice (the size an A4 page prints them).
QSize readSize(sheetlayout::Sheet sheet);
// The candidates split by whether their picture could be read (`readable` holds entry numbers).
Selection split(const QList<Entry>& candidates, const QSet<int>& readable);

// The entries of the exercise for a sheet. Every picture is read once here, on worker threads,
// at the size the sheet prints it, so that an unreadable one is left out instead of leaving an
// empty card. Waits for the pictures: for the command line; a window reads them without waiting.
Selection select(const Exercise& exercise, const PictureCache& pictures, sheetlayout::Sheet sheet);

// One German sentence naming the entries left out, or an empty text when there are none.
QString leftOutText(const QList<Entry>& leftOut);

// Sets `device` to an A4 portrait page without margins of its own (the sheets keep theirs).
void setA4(QPagedPaintDevice& device);

// Draws every page of the sheet on `device`, on its page whatever size that is; `font` gives the
// family of the names. False with a German reason when the device cannot be painted on.
bool paint(QPagedPaintDevice& device, sheetlayout::Sheet sheet, const Selection& selection, const QFont& font,
           PictureCache& pictures, QString* error);

// The number of pages paint() draws on `device`.
int pageCount(const QPagedPaintDevice& device, sheetlayout::Sheet sheet, const Selection& selection);

// Writes the sheet to a PDF file on an A4 page, replacing it atomically; false with a German reason.
bool writePdf(const QString& localFile, sheetlayout::Sheet sheet, const Selection& selection, const QFont& font,
              PictureCache& pictures, QString* error);

} // namespace sheetprint
