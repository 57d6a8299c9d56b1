// The five windows built as the program builds them, on a fresh program folder with every
// service faked, and helpers that fill the exercise table with entries whose pictures exist.
#pragma once

#include "support/fakes.h"

#include "ui/formregistry.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

class ProgramWindows
{
public:
    // `args` as on the command line; the main window is shown unless `showMain` is false.
    explicit ProgramWindows(const QStringList& args = {}, bool showMain = true);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    FakeWorld world;
    FormRegistry forms;

    TForm1* form1() const;
    TForm2* form2() const;
    TForm3* form3() const;
    TForm4* form4() const;
    TForm5* form5() const;

    // The topic field of the main window.
    void setTopic(const QString& topic);
    // Entry N's cells as stored (picture and sound paths relative to the program folder).
    void setEntry(int n, const QString& name, const QString& picture, const QString& sound = {});
    // A picture file below the program folder at the stored path; false if it could not be made.
    bool putPicture(const QString& stored, QSize size = {40, 30}, QColor colour = Qt::darkGreen,
                    const char* format = "PNG");
    // Entries first..last named entryName(N), each with a PNG picture of its own colour
    // (pictureColour(N)) stored as "Fotos\<topic>\BildN.png"; the topic is "Vögel" if none is set.
    bool fillEntries(int first, int last, QSize size = {40, 30});

    static QString entryName(int n);
    static QString picturePath(const QString& topic, int n);
    static QColor pictureColour(int n);

private:
    TForm1* m_main = nullptr;
};
