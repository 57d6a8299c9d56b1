// The main window: start, layout, showing and closing, entry navigation, loading and saving.
#include "tform1.h"

#include "editor/exercisesave.h"
#include "editor/mainlayout.h"
#include "editor/namesound.h"
#include "editor/pronunciation.h"
#include "exercise/bundle.h"
#include "exercise/picturecache.h"
#include "exercise/pictureloads.h"
#include "exercise/programfolder.h"
#include "ui/afterfirstpaint.h"
#include "ui/artwork.h"
#include "ui/formregistry.h"
#include "ui/picturebox.h"
#include "ui/practicewindow.h"
#include "ui/results.h"
#include "ui/stringgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

const QColor kWindowColour(69, 112, 48); // $307045
// A JPEG is shown at its own size; beyond this no window shows more of it.
const QSize ownSizeDisplayBound(4096, 4096);

// Decoded at the size shown, never whole: a large photo or a picture bomb needs no more memory
// than the screen shows.
QSize shownPictureBound(bool isJpeg)
{
    return isJpeg ? ownSizeDisplayBound : QSize(500, 400);
}

// The parent a control lies on, as the layout table names it; made before its controls.
QWidget* layoutParent(QWidget* window, const mainlayout::Place& place)
{
    if (window->objectName() == QLatin1String(place.parent))
        return window;
    auto* parent = window->findChild<QWidget*>(QLatin1String(place.parent));
    Q_ASSERT(parent);
    return parent;
}

QPushButton* makeButton(QWidget* window, const char* name, const QString& caption)
{
    const mainlayout::Place& at = mainlayout::place(name);
    auto* b = new QPushButton(caption, layoutParent(window, at));
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at.rect);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QGroupBox* makeGroup(QWidget* window, const char* name, const char* labelName, const QString& title,
                     const QString& colour, QLabel** label)
{
    const mainlayout::Place& at = mainlayout::place(name);
    auto* g = new QGroupBox(layoutParent(window, at));
    g->setObjectName(QLatin1String(name));
    g->setGeometry(at.rect);
    g->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: %2; border: 2px solid rgba(255,255,255,150);"
                                    " border-radius: 10px; }")
                         .arg(QLatin1String(name), colour));
    *label = new QLabel(g);
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setText(title);
    (*label)->setObjectName(QLatin1String(labelName));
    (*label)->setGeometry(14, 6, at.rect.width() - 28, 26);
    (*label)->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 17px;"));
    return g;
}

QLineEdit* makeEdit(QWidget* window, const char* name)
{
    const mainlayout::Place& at = mainlayout::place(name);
    auto* e = new QLineEdit(layoutParent(window, at));
    e->setObjectName(QLatin1String(name));
    e->setGeometry(at.rect);
    return e;
}

QLabel* makeLabel(QWidget* window, const char* name, const QString& text)
{
    const mainlayout::Place& at = mainlayout::place(name);
    auto* l = new QLabel(layoutParent(window, at));
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(QLatin1String(name));
    l->move(at.rect.topLeft());
    l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    l->adjustSize();
    return l;
}

const QString kGreenButton =
    QStringLiteral("QPushButton { background: #3c9a3c; color: white; font-weight: bold; border: 1px solid #1f5f1f;"
                   " border-radius: 5px; padding: 4px; } QPushButton:hover { background: #47b347; }");

} // namespace

TForm1::TForm1(Services& services, FormRegistry& forms, const Folders& folders, const AppSettings& settings,
               const QStringList& args, QWidget* parent)
    : Form(services, forms, QStringLiteral("Form1"), parent), m_settings(settings),
      m_exercise(std::make_unique<Exercise>(folders))
{
    artwork::startFlowerBedDecode(); // ready by the first show, when the background is needed
    readStartFile(args);
    buildControls();
    FormCreate(args);
}

void TForm1::readStartFile(const QStringList& args)
{
    // Read before the controls are made, so that the first entry's picture decodes on a worker
    // meanwhile; FormCreate takes the picture from the cache, or waits for the decode under way.
    // A relative file name on the command line means the folder the program was started from.
    if (args.isEmpty())
        return;
    const QString file = QFileInfo(args.constFirst()).absoluteFilePath();
    if (file.endsWith(QLatin1Char('.') + bundle::suffix))
        return;
    m_startFileRead = readExerciseFile(file, &m_startFileError);
    if (!m_startFileRead || !m_exercise->hasPictureFile(1))
        return;
    const QString picture = m_exercise->pictureFile(1);
    const QSize bound = shownPictureBound(programfolder::isJpegExtension(m_exercise->picturePath(1)));
    PictureCache& cache = m_services.pictures;
    PictureLoads::runInBackground([&cache, picture, bound] { cache.picture(picture, bound); });
}

void TForm1::buildControls()
{
    setWindowTitle(programName);

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setPictureSource([] { return artwork::flowerBed(); });

    const QString red = QStringLiteral("rgba(170, 32, 32, 215)");
    const QString green = QStringLiteral("rgba(36, 112, 40, 215)");
    const QString blue = QStringLiteral("rgba(40, 70, 120, 200)");

    GroupBox1 = makeGroup(this, "GroupBox1", "Label1", QStringLiteral("Hier die Übungen erstellen!"), red, &Label1);
    Edit3Label = makeLabel(this, "Edit3Label", QStringLiteral("Thema:"));
    Edit3 = makeEdit(this, "Edit3");
    Edit3Label->setBuddy(Edit3); // a screen reader names the field by its label
    Button1 = makeButton(this, "Button1", QStringLiteral("Ende"));
    Button1->setStyleSheet(kGreenButton);
    Edit1Label = makeLabel(this, "Edit1Label", QStringLiteral("Name:"));
    Edit1 = makeEdit(this, "Edit1");
    Edit1Label->setBuddy(Edit1);
    Edit1->setText(namePlaceholder);
    Button12 = makeButton(this, "Button12", QStringLiteral("delete"));
    Button12->hide();
    Button16 = makeButton(this, "Button16", QStringLiteral("Sound hinzufügen"));
    Button4 = makeButton(this, "Button4", QStringLiteral("Datei speichern"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("   zurück"));
    BitBtn1->setIcon(artwork::pngIcon(QStringLiteral(":/images/pfeil_links.png")));
    BitBtn1->setIconSize(QSize(44, 28));
    Label4 = makeLabel(this, "Label4", QStringLiteral("Nr.:"));
    Edit2 = makeEdit(this, "Edit2");
    Label4->setBuddy(Edit2);
    Edit2->setEnabled(false);
    Edit2->setAlignment(Qt::AlignCenter);
    QPalette numberPalette = Edit2->palette(); // disabled, yet the number must stay readable
    numberPalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    numberPalette.setColor(QPalette::Disabled, QPalette::Base, QColor(235, 235, 235));
    Edit2->setPalette(numberPalette);
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("weiter   "));
    BitBtn2->setIcon(artwork::pngIcon(QStringLiteral(":/images/pfeil_rechts.png")));
    BitBtn2->setIconSize(QSize(44, 28));
    BitBtn2->setLayoutDirection(Qt::RightToLeft); // picture right of the caption
    Button2 = makeButton(this, "Button2", QStringLiteral("Bild laden"));
    Button14 = makeButton(this, "Button14", QStringLiteral("Bild aus Clipboard"));
    Button17 = makeButton(this, "Button17", QStringLiteral("Neue Übung"));
    Button18 = makeButton(this, "Button18", QStringLiteral("Ordner laden"));
    // A place kept for a control still to come (hidden below, until it has its action).
    Button19 = makeButton(this, "Button19", QStringLiteral("Übung weitergeben"));
    Button23 = makeButton(this, "Button23", QStringLiteral("Aufnehmen"));
    Button23->setEnabled(false); // until the microphone is known to be there
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(500);
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setSingleShot(true);
    Timer3->setInterval(namesound::longestRecordingMs);
    // Asking the system for its microphone loads the sound module and wakes the sound system: not
    // before the window is painted.
    new AfterFirstPaint(this, [this] { showRecordingState(); });
    Button24 = makeButton(this, "Button24", QStringLiteral("Aussprache erzeugen"));
    Button24->setToolTip(QStringLiteral("Für jeden Eintrag ohne Sound spricht eine deutsche Stimme den Namen."));
    // Only where the speech program is there to do it.
    Button24->setVisible(!pronunciation::program().isEmpty());
    ProgressBar1 = new QProgressBar(layoutParent(this, mainlayout::place("ProgressBar1")));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(mainlayout::rectOf("ProgressBar1"));
    ProgressBar1->hide(); // while the pronunciations are made

    GroupBox2 = makeGroup(this, "GroupBox2", "Label2", QStringLiteral("Hier üben + spielen:"), green, &Label2);
    Button3 = makeButton(this, "Button3", QStringLiteral("Datei laden"));
    Button7 = makeButton(this, "Button7", QStringLiteral("Lerne die Namen"));
    Button10 = makeButton(this, "Button10", QStringLiteral("Multiple Choice"));
    Button8 = makeButton(this, "Button8", QStringLiteral("Lernspiele"));
    Button20 = makeButton(this, "Button20", QStringLiteral("Einstellungen"));
    Button21 = makeButton(this, "Button21", QStringLiteral("Übersicht"));

    GroupBox3 = makeGroup(this, "GroupBox3", "Label3", QStringLiteral("Informationen:"), blue, &Label3);
    Button6 = makeButton(this, "Button6", QStringLiteral("Anleitung"));
    Button15 = makeButton(this, "Button15", QStringLiteral("Urheberrechte"));
    Button9 = makeButton(this, "Button9", QStringLiteral("Homepage"));
    Button5 = makeButton(this, "Button5", QStringLiteral("Tabelle einblenden"));
    Button5->setStyleSheet(kGreenButton);

    BitBtn3 = makeButton(this, "BitBtn3", QString());
    BitBtn3->setIcon(artwork::pngIcon(QStringLiteral(":/images/play.png")));
    BitBtn3->setIconSize(QSize(32, 32));
    BitBtn3->setToolTip(QStringLiteral("Sound abspielen"));
    BitBtn3->hide();

    Button11 = new QPushButton(this); // the display refresh, clicked from code only
    Button11->setObjectName(QStringLiteral("Button11"));
    Button11->hide();

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette pal2 = Panel2->palette();
    pal2.setColor(QPalette::Window, kWindowColour);
    Panel2->setPalette(pal2);
    Panel2->move(mainlayout::rectOf("Panel2").topLeft());
    Image2 = new PictureBox(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setCenter(true);
    Image2->setProportional(true);
    Image2->setAutoSize(true);
    Image2->move(mainlayout::rectOf("Image2").topLeft());
    Image2->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid2 = new StringGrid(*new Grid(0, 0, this), Panel2); // the name list's scratch table
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->hide();
    Panel2->hide();
    connect(Image2, &PictureBox::sizeChanged, this, &TForm1::fitPanel2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("kopieren"));
    QMenu* printMenu = PopupMenu1->addMenu(QStringLiteral("drucken"));
    MenuItem3 = printMenu->menuAction();
    MenuItem4 = printMenu->addAction(QStringLiteral("100% Seitenbreite"));
    MenuItem5 = printMenu->addAction(QStringLiteral("80%"));
    MenuItem6 = printMenu->addAction(QStringLiteral("60%"));
    MenuItem7 = printMenu->addAction(QStringLiteral("50%"));
    MenuItem8 = PopupMenu1->addAction(QStringLiteral("Bild drehen"));
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("Programmende"));
    const QList<std::pair<QAction*, const char*>> menuNames = {
        {MenuItem1, "MenuItem1"}, {MenuItem2, "MenuItem2"}, {MenuItem3, "MenuItem3"}, {MenuItem4, "MenuItem4"},
        {MenuItem5, "MenuItem5"}, {MenuItem6, "MenuItem6"}, {MenuItem7, "MenuItem7"}, {MenuItem8, "MenuItem8"}};
    for (const auto& [action, name] : menuNames)
        action->setObjectName(QLatin1String(name));
    connect(Image2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Image2->mapToGlobal(at)); });

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(mainlayout::rectOf("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    StringGrid1 = new StringGrid(m_exercise->table(), Panel1);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(mainlayout::rectOf("StringGrid1"));
    // The sound path is set by "Sound hinzufügen" only, never typed.
    StringGrid1->grid().setEditable([](int col, int) { return col <= Exercise::PictureColumn; });
    Panel1->hide();
    Button13 = makeButton(this, "Button13", QStringLiteral("Namen zum Drucken exportieren"));
    Button13->hide();
    Button22 = makeButton(this, "Button22", QStringLiteral("Blätter drucken"));
    Button22->hide(); // beside the name export, shown with the table

    Memo1 = newInformationMemo(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(mainlayout::rectOf("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->hide();
    Memo2 = newInformationMemo(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->resize(mainlayout::rectOf("Memo2").size()); // placed by FormCreate
    Memo2->hide();

    // The controls in places kept for them wait, hidden, for their action.
    for (const mainlayout::Place& place : mainlayout::places()) {
        if (place.kept)
            findChild<QWidget*>(QLatin1String(place.name))->hide();
    }
    Button18->setToolTip(QStringLiteral("Alle Bilder eines Ordners auf einmal übernehmen, Sounds gleichen Namens dazu. "
                                        "Bilddateien lassen sich auch auf die Tabelle ziehen."));
    setAcceptDrops(true); // single files onto the entry (tform1_drop.cpp)
    StringGrid1->viewport()->setAcceptDrops(true);
    StringGrid1->viewport()->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button10, &QPushButton::clicked, this, &TForm1::Button10Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(Button20, &QPushButton::clicked, this, &TForm1::Button20Click);
    connect(Button21, &QPushButton::clicked, this, &TForm1::Button21Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(Button12, &QPushButton::clicked, this, &TForm1::Button12Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button19, &QPushButton::clicked, this, &TForm1::Button19Click);
    connect(Button24, &QPushButton::clicked, this, &TForm1::Button24Click);
    connect(Button23, &QPushButton::pressed, this, &TForm1::Button23MouseDown);
    connect(Button23, &QPushButton::released, this, &TForm1::Button23MouseUp);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button14, &QPushButton::clicked, this, &TForm1::Button14Click);
    connect(Button16, &QPushButton::clicked, this, &TForm1::Button16Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(Button17, &QPushButton::clicked, this, &TForm1::Button17Click);
    connect(Button18, &QPushButton::clicked, this, &TForm1::Button18Click);
    connect(Button13, &QPushButton::clicked, this, &TForm1::Button13Click);
    connect(Button22, &QPushButton::clicked, this, &TForm1::Button22Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button15, &QPushButton::clicked, this, &TForm1::Button15Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(MenuItem1, &QAction::triggered, this, &TForm1::MenuItem1Click);
    connect(MenuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    connect(MenuItem4, &QAction::triggered, this, &TForm1::MenuItem4Click);
    connect(MenuItem5, &QAction::triggered, this, &TForm1::MenuItem5Click);
    connect(MenuItem6, &QAction::triggered, this, &TForm1::MenuItem6Click);
    connect(MenuItem7, &QAction::triggered, this, &TForm1::MenuItem7Click);
    connect(MenuItem8, &QAction::triggered, this, &TForm1::MenuItem8Click);
    // Only a picture that is there can be turned.
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { MenuItem8->setEnabled(m_exercise->hasPictureFile(entryIndex)); });
    connect(StringGrid1, &StringGrid::currentCellChanged, this, &TForm1::StringGrid1DrawCell);
    connect(StringGrid1, &StringGrid::keyReleased, this, &TForm1::StringGrid1KeyUp);
    Edit1->installEventFilter(this);
    Edit3->installEventFilter(this);
    // The field shows the exercise's topic: whatever changes its text changes the topic.
    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& text) { m_exercise->setTopic(text); });
    setReadingTabOrder();
}

void TForm1::setReadingTabOrder()
{
    // Group by group, row by row; the play button sits between "Sound hinzufügen" and "Datei
    // speichern" but is made after the groups. A panel shown over the groups comes after its button.
    const QList<QWidget*> order = {Edit3,    Button1, Edit1,    Button12, Button16,    BitBtn3,  Button4,  BitBtn1,
                                   BitBtn2,  Button2, Button14, Button17, Button18,    Button19, Button23, Button24,
                                   Button3,  Button7, Button10, Button8,  Button20,    Button21, Button6,  Memo1,
                                   Button15, Memo2,   Button9,  Button5,  StringGrid1, Button13, Button22};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TForm1::setTopicEditable(bool editable)
{
    Edit3->setReadOnly(!editable);
    // A read-only field that looks like any other invites typing that goes nowhere.
    QPalette pal = Edit3->palette();
    const QPalette normal = Edit1->palette();
    pal.setColor(QPalette::Base, editable ? normal.color(QPalette::Base) : QColor(215, 215, 215));
    pal.setColor(QPalette::Text, editable ? normal.color(QPalette::Text) : QColor(90, 90, 90));
    Edit3->setPalette(pal);
    Edit3->setToolTip(editable ? QString() : QStringLiteral("Das Thema kann nur bei Nr. 1 geändert werden."));
}

void TForm1::FormCreate(const QStringList& args)
{
    changesSaved = true;
    entryIndex = 1;
    Edit2->setText(QStringLiteral("1"));
    Image1->setGeometry(rect());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowColour);
    setPalette(pal);
    setAutoFillBackground(true);
    setDesignedColumnWidths();
    // 1010 x 730 at top 0, left 180; centred on wide screens. Top and left place the frame: placed
    // by its client area, the window's title bar would lie above the screen, out of reach.
    const QSize screen = m_services.env.screenSize();
    resize(mainlayout::clientSize);
    move(180, 0);
    if (screen.width() > 1400)
        move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
    if (screen.height() < 666)
        tellAtStart(
            QStringLiteral("Der Bildschirm ist zu kein für das Programm, benutze lieber einen anderen Rechner"));
    // A relative file name on the command line means the folder the program was started from.
    const QString argFile = args.isEmpty() ? QString() : QFileInfo(args.constFirst()).absoluteFilePath();
    // Stored paths are relative to the data folder, so one opened unchanged reaches its file.
    QDir::setCurrent(m_exercise->folders().data());
    setUpInformationPanels();
    if (!args.isEmpty() && argFile.endsWith(QLatin1Char('.') + bundle::suffix)) {
        m_startPackage = argFile;
    } else if (!args.isEmpty()) {
        const QString file = args.constFirst();
        if (m_startFileRead) {
            setDesignedColumnWidths();
            Edit1->setText(m_exercise->name(1));
            Edit2->setText(m_exercise->number(1));
            m_exercise->takeTopicFromTitle();
            Edit3->setText(m_exercise->topic());
            Button11->click();
            BitBtn3->show();
        } else {
            tellAtStart(
                QStringLiteral("Die Übungsdatei „%1“ konnte nicht geladen werden. Das Programm beginnt mit einer "
                               "leeren Tabelle.\n\n%2")
                    .arg(QDir::toNativeSeparators(file), m_startFileError));
        }
    }
    StringGrid2->setColCount(StringGrid1->colCount());
    StringGrid2->setRowCountTotal(StringGrid1->rowCountTotal());
    Memo2->move(mainlayout::rectOf("Memo2").topLeft()); // left 14, top 13
    Image1->lower();
    m_creating = false;
}

void TForm1::setDesignedColumnWidths()
{
    // A read refills the table, and columns it adds would come at the view's default width.
    const int widths[Exercise::columnCount] = {20, 200, 250, 250};
    for (int c = 0; c < Exercise::columnCount && c < StringGrid1->colCount(); ++c)
        StringGrid1->setColumnWidth(c, widths[c]);
}

bool TForm1::makeFolderReporting(const QString& localFolder)
{
    QString reason;
    if (programfolder::makeFolder(localFolder, &reason))
        return true;
    reportError(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden: %2")
                    .arg(QDir::toNativeSeparators(localFolder), reason));
    return false;
}

bool TForm1::readExerciseFile(const QString& localPath, QString* error)
{
    const QFileInfo info(localPath);
    if (!info.exists()) {
        *error = QStringLiteral("Die Datei wurde nicht gefunden.");
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("Das ist ein Ordner, keine Datei.");
        return false;
    }
    return m_exercise->load(localPath, Exercise::Shape::AsInFile, error);
}

void TForm1::FormShow()
{
    takeLevel(FormStyle::SystemStayOnTop);
}

void TForm1::Button11Click()
{
    QDir::setCurrent(m_exercise->folders().data());
    Image2->clear();
    Image2->setAutoSize(true);
    Panel2->show();
    setWindowTitle(programName);
    showEntryPicture(1, false);
}

void TForm1::showEntryPicture(int row, bool clearFirst)
{
    // Only a regular file is read: a pipe or device named in an exercise would block the window.
    if (m_exercise->hasPictureFile(row)) {
        showPictureFile(m_exercise->pictureFile(row), programfolder::isJpegExtension(m_exercise->picturePath(row)),
                        clearFirst);
    } else {
        Panel2->hide();
        Image2->clear();
    }
}

bool TForm1::showPictureFile(const QString& localPath, bool isJpeg, bool clearFirst)
{
    if (isJpeg) {
        if (clearFirst)
            Image2->clear();
        Image2->setAutoSize(true);
    } else {
        Image2->setAutoSize(false);
        Image2->resize(500, 400);
    }
    Panel2->show();
    const PictureCache::Result shown = m_services.pictures.picture(localPath, shownPictureBound(isJpeg));
    if (shown.image.isNull()) {
        Image2->clear();
        m_shownPictureFile.clear();
        reportUnreadablePicture(shown.error);
    } else {
        Image2->setPicture(shown.image);
        m_shownPictureFile = localPath;
        m_shownPictureKey = Image2->picture().cacheKey();
    }
    fitPanel2();
    return !shown.image.isNull();
}

void TForm1::reportUnreadablePicture(const QString& reason)
{
    if (m_creating) {
        tellAtStart(reason);
        return;
    }
    if (m_pictureReportHolds > 0) {
        if (!m_heldPictureReports.contains(reason))
            m_heldPictureReports << reason;
        return;
    }
    inform(reason);
}

TForm1::PictureReportBatch::PictureReportBatch(TForm1& f) : form(f)
{
    ++form.m_pictureReportHolds;
}

TForm1::PictureReportBatch::~PictureReportBatch()
{
    if (--form.m_pictureReportHolds > 0)
        return;
    const QStringList held = std::exchange(form.m_heldPictureReports, {});
    for (const QString& reason : held)
        form.inform(reason);
}

void TForm1::fitPanel2()
{
    Panel2->resize(Image2->width() + 8, Image2->height() + 8);
}

void TForm1::Button7Click()
{
    if (auto* board = m_forms.find<PracticeWindow>(QStringLiteral("Form2")))
        board->launch();
}

void TForm1::Button10Click()
{
    if (auto* choice = m_forms.find<PracticeWindow>(QStringLiteral("Form4")))
        choice->launch();
}

// The picture window's launch enters the find game (memoryMode 0) with its page controls shown.
void TForm1::Button8Click()
{
    if (auto* games = m_forms.find<PracticeWindow>(QStringLiteral("Form3")))
        games->launch();
}

void TForm1::Button1Click()
{
    close();
}

void TForm1::MenuItem2Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // While this close asks, the window manager's close button must not close the window from
    // under its boxes.
    const CloseGuard guard(*this);
    // A child's result not saved yet is shown and asked about first; "Ja" keeps the program open
    // for the name to be typed and saved.
    if (auto* scores = dynamic_cast<ResultSink*>(m_forms.find(QStringLiteral("Form5")))) {
        if (!scores->settleBeforeLeaving()) {
            event->ignore();
            return;
        }
    }
    // The question only offers to save: "Nein" ends without saving. A save that does not happen
    // (its dialog cancelled, or failed) and a box closed without an answer keep the work open.
    if (!changesSaved) {
        const Answer answer = ask(QStringLiteral("Änderungen speichern?"));
        if (answer == Answer::Cancelled || (answer == Answer::Yes && saveExercise() != SaveResult::Saved)) {
            event->ignore();
            return;
        }
    }
    changesSaved = true;
    event->accept();
    emit closed();
}

TForm1::CloseGuard::CloseGuard(TForm1& form) : window(form.windowHandle()), form(form)
{
    ++form.m_closesRunning;
    if (window)
        window->installEventFilter(&form);
}

TForm1::CloseGuard::~CloseGuard()
{
    --form.m_closesRunning;
    if (window)
        window->removeEventFilter(&form);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Image1->setGeometry(rect()); // the background fills the client area
}

// ---- Entry editing and navigation ----

void TForm1::updateNameField()
{
    const QString name = m_exercise->name(entryIndex);
    if (!name.isEmpty()) {
        Button12->show();
        Edit1->setText(name);
    } else {
        Edit1->setText(namePlaceholder);
        Button12->hide();
    }
}

void TForm1::BitBtn2Click()
{
    if (entryIndex + 1 > 72) {
        inform(QStringLiteral("Dateiende erreicht, bitte eine neue Datei beginnen."));
        return;
    }
    ++entryIndex;
    m_services.sound.stop();
    Edit2->setText(QString::number(entryIndex));
    updateNameField();
    BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
    showEntryPicture(entryIndex, true);
    if (entryIndex > 1)
        setTopicEditable(false);
}

void TForm1::BitBtn1Click()
{
    entryIndex = qMax(1, entryIndex - 1);
    Edit2->setText(QString::number(entryIndex));
    Edit1->setText(m_exercise->name(entryIndex));
    m_services.sound.stop();
    updateNameField();
    Image2->setAutoSize(true);
    showEntryPicture(entryIndex, false);
    setTopicEditable(entryIndex == 1);
    BitBtn3->setVisible(!m_exercise->soundPath(entryIndex).isEmpty());
}

void TForm1::Edit1Click()
{
    if (!Edit1->text().isEmpty())
        Edit1->selectAll();
}

void TForm1::Edit1KeyUp()
{
    m_exercise->setName(entryIndex, Edit1->text());
    m_exercise->setNumber(entryIndex);
    changesSaved = false;
    Button12->show();
}

void TForm1::Edit3KeyUp()
{
    m_exercise->copyTopicToTitle();
}

void TForm1::tellAtStart(const QString& text)
{
    if (!m_creating) {
        inform(text);
        return;
    }
    if (!m_startMessages.contains(text))
        m_startMessages << text;
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_startMessages.isEmpty() && m_startPackage.isEmpty())
        return;
    // A shown window is not yet on the screen: the box waits for the window's first exposure, and then
    // for the paint that exposure brings.
    if (QWindow* window = windowHandle()) {
        window->installEventFilter(this);
        if (window->isExposed())
            QTimer::singleShot(0, this, &TForm1::tellStartMessages);
    }
}

void TForm1::tellStartMessages()
{
    if ((m_startMessages.isEmpty() && m_startPackage.isEmpty()) || !isVisible())
        return; // told already, or at the next showing
    if (QWindow* window = windowHandle())
        window->removeEventFilter(this);
    const QStringList messages = std::exchange(m_startMessages, {});
    for (const QString& text : messages)
        inform(text);
    if (!m_startPackage.isEmpty())
        openPackage(std::exchange(m_startPackage, {}));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // A close of the window itself while its close runs: Qt would take the running close for
    // this one and take the window off the screen, leaving its box alone there.
    if (event->type() == QEvent::Close && m_closesRunning > 0 && watched == windowHandle()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Expose && !(m_startMessages.isEmpty() && m_startPackage.isEmpty()) &&
        watched == windowHandle() && windowHandle()->isExposed()) {
        QTimer::singleShot(0, this, &TForm1::tellStartMessages);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == StringGrid1->viewport() && tableDropEvent(event))
        return true;
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        if (watched == Edit1)
            Edit1KeyUp();
        else if (watched == Edit3)
            Edit3KeyUp();
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Edit1) {
        // After the field has handled the click itself, which would undo the selection.
        QMetaObject::invokeMethod(this, &TForm1::Edit1Click, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Button12Click()
{
    Grid& g = m_exercise->table();
    const int currentCol = StringGrid1->currentCol();
    const int currentRow = StringGrid1->currentRow();
    if (g.rowCountTotal() > g.fixedRows() + 1)
        g.deleteRow(entryIndex);
    else
        g.clearRow(entryIndex);
    // The current row is kept if it still exists; the view forgets it on every refill, so it is
    // put back once the row count is whole again.
    const bool keepCurrent = currentRow >= g.fixedRows() && currentRow < g.rowCountTotal();
    g.setRowCountTotal(Exercise::rowCount);
    if (keepCurrent)
        StringGrid1->setCurrentCell(currentCol, currentRow);
    if (g.colCount() < 1)
        StringGrid1->setColCount(Exercise::columnCount);
    for (int r = 1; r <= Exercise::maxEntries; ++r)
        m_exercise->setNumber(r);
    const PictureReportBatch once(*this);
    BitBtn1Click();
    BitBtn2Click();
    changesSaved = false;
}

void TForm1::Button5Click()
{
    if (Panel1->isVisible()) {
        Panel1->hide();
        Button5->setText(QStringLiteral("Tabelle einblenden"));
        Button13->hide();
        Button22->hide();
    } else {
        Panel1->show();
        Panel1->raise();
        Button5->setText(QStringLiteral("Tabelle ausblenden"));
        Button13->show();
        Button13->raise();
        Button22->show();
        Button22->raise();
    }
}

void TForm1::StringGrid1DrawCell()
{
    const int col = StringGrid1->currentCol();
    StringGrid1->setEditing(col >= Exercise::NumberColumn && col <= Exercise::PictureColumn);
}

void TForm1::StringGrid1KeyUp()
{
    const int col = StringGrid1->currentCol();
    const int row = StringGrid1->currentRow();
    if (col < 0 || row < 0)
        return;
    changesSaved = false;
    m_exercise->setNumber(row);
    // The name field belongs to the shown entry: showing another cell's text there would let the
    // next key released in it store that text as the shown entry's name.
    updateNameField();
}

// ---- Loading and saving ----

void TForm1::Button3Click()
{
    FileDialogOptions o;
    o.initialFolder = m_exercise->folders().exercises();
    // The exercises of a copy that cannot be written stay loadable beside the user's own.
    const QString readOnlyTree = m_exercise->folders().readOnlyTree();
    if (!readOnlyTree.isEmpty() && QFileInfo(readOnlyTree + Folders::exercisesFolder).isDir())
        o.alsoReachable << readOnlyTree + Folders::exercisesFolder;
    o.filters = {QStringLiteral("öffne (*.ueb *.uebz)")};
    o.defaultSuffix = QStringLiteral("ueb");
    const QString file = m_services.dialogs.openFile(*this, o);
    if (file.endsWith(QLatin1Char('.') + bundle::suffix)) {
        openPackage(file);
        return;
    }
    if (!file.isEmpty()) {
        if (!settledBeforeReplacing())
            return;
        QString error;
        if (!m_exercise->load(file, Exercise::Shape::FourColumns, &error)) {
            reportError(error);
            return;
        }
        setDesignedColumnWidths();
        changesSaved = true;
    }
    showFirstEntry();
}

void TForm1::showFirstEntry()
{
    const PictureReportBatch once(*this);
    entryIndex = 1;
    Edit1->setText(m_exercise->name(1));
    Edit2->setText(m_exercise->number(1));
    m_exercise->takeTopicFromTitle();
    Edit3->setText(m_exercise->topic());
    Button11->click();
    BitBtn3->setVisible(!m_exercise->soundPath(1).isEmpty());
    BitBtn2Click();
    BitBtn1Click();
}

void TForm1::Button4Click()
{
    saveExercise();
}

TForm1::SaveResult TForm1::saveExercise()
{
    const QString folder = m_exercise->folders().exercises();
    if (!makeFolderReporting(folder)) // the program folder exists, so this makes one level
        return SaveResult::Failed;
    FileDialogOptions o;
    o.initialFolder = folder;
    o.fileName = exercisesave::offeredFileName(m_exercise->topic());
    o.filters = {QStringLiteral("speichern als ** (*.ueb)")};
    o.defaultSuffix = QStringLiteral("ueb");
    o.mustExist = false;
    const QString chosen = m_services.dialogs.saveFile(*this, o);
    if (chosen.isEmpty())
        return SaveResult::Cancelled;
    const QString file = exercisesave::withExerciseExtension(chosen);
    // The dialog can be steered anywhere; an exercise belongs in Dateien, where the load looks.
    if (!exercisesave::liesInside(folder, file)) {
        inform(QStringLiteral("Übungen werden im Ordner „Dateien“ des Programms gespeichert. „%1“ liegt außerhalb "
                              "davon und wurde nicht geschrieben. Bitte einen Namen in diesem Ordner wählen.")
                   .arg(QDir::toNativeSeparators(file)));
        return SaveResult::Failed;
    }
    QString error;
    if (!m_exercise->save(file, &error)) {
        reportError(error);
        return SaveResult::Failed;
    }
    changesSaved = true;
    return SaveResult::Saved;
}
