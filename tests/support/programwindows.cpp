// The five windows of the program for window tests.
#include "programwindows.h"

#include "app/application.h"
#include "editor/tform1.h"
#include "exercise/programfolder.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "scores/tform5.h"
#include "support/testsupport.h"
#include "ui/stringgrid.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

#include <algorithm>

// Builds the windows through the program's own createForms, on the fake services and the temporary
// folder of `world`, and enters them in `forms`. The main window is kept as a pointer, while the
// others are looked up in the registry by name at each call. The helpers write picture files below
// that folder and fill the main window's table with the matching stored paths.
ProgramWindows::ProgramWindows(const QStringList& args, bool showMain)
{
    m_main = application::createForms(world.services, forms, world.folders(), args);
    if (showMain)
        m_main->show();
}

// Runs before `world` and `forms` are destroyed, so the services still exist while the windows go.
// The order relies on the registry listing the main window ahead of those that read its table.
ProgramWindows::~ProgramWindows()
{
    // The practice windows read the main window's table, so they go first.
    QList<QWidget*> windows = forms.forms();
    std::reverse(windows.begin(), windows.end());
    qDeleteAll(windows);
}

TForm1* ProgramWindows::form1() const
{
    return m_main;
}

TForm2* ProgramWindows::form2() const
{
    return forms.find<TForm2>(QStringLiteral("Form2"));
}

TForm3* ProgramWindows::form3() const
{
    return forms.find<TForm3>(QStringLiteral("Form3"));
}

TForm4* ProgramWindows::form4() const
{
    return forms.find<TForm4>(QStringLiteral("Form4"));
}

TForm5* ProgramWindows::form5() const
{
    return forms.find<TForm5>(QStringLiteral("Form5"));
}

void ProgramWindows::setTopic(const QString& topic)
{
    m_main->Edit3->setText(topic);
}

// Row and entry number are the same. All four cells are overwritten, so leaving out `sound` clears
// an earlier one; no file is created or checked here.
void ProgramWindows::setEntry(int n, const QString& name, const QString& picture, const QString& sound)
{
    StringGrid& table = *m_main->StringGrid1;
    table.setCell(0, n, QString::number(n));
    table.setCell(1, n, name);
    table.setCell(2, n, picture);
    table.setCell(3, n, sound);
}

// The stored path uses backslashes and is converted before it is joined to the program folder. Its
// directories are made first, since writing an image does not create them.
bool ProgramWindows::putPicture(const QString& stored, QSize size, QColor colour, const char* format)
{
    const QString path = world.path(programfolder::toLocal(stored));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return testsupport::writePicture(path, size.width(), size.height(), format, colour);
}

// Stops at the first picture that cannot be written, leaving the earlier rows filled. Each row is
// set only after its picture exists.
bool ProgramWindows::fillEntries(int first, int last, QSize size)
{
    if (m_main->Edit3->text().isEmpty())
        setTopic(QStringLiteral("Vögel"));
    const QString topic = m_main->Edit3->text();
    for (int n = first; n <= last; ++n) {
        const QString stored = picturePath(topic, n);
        if (!putPicture(stored, size, pictureColour(n)))
            return false;
        setEntry(n, entryName(n), stored);
    }
    return true;
}

QString ProgramWindows::entryName(int n)
{
    return QStringLiteral("Eintrag %1").arg(n);
}

QString ProgramWindows::picturePath(const QString& topic, int n)
{
    return Folders::picturesFolder + topic + QStringLiteral("\\Bild%1.png").arg(n);
}

// For n = 10 the hue is 370 % 360 = 10, the saturation 195 and the value 175. Converting to RGB
// matters because QColor's comparison also looks at the colour model, and pixels read from an
// image come as RGB.
QColor ProgramWindows::pictureColour(int n)
{
    // 72 colours far enough apart to tell the pictures apart by their first pixel.
    return QColor::fromHsv((n * 37) % 360, 255 - (n % 3) * 60, 255 - (n % 4) * 40).toRgb();
}
