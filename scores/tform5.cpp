// The score window: Showing loads the table, a game adds its result, "Speichern und schließen"
// saves the table and returns to the main window.
#include "tform5.h"

#include "exercise/exercise.h"
#include "exercise/grid.h"
#include "exercise/settings.h"
#include "scores/learningrecord.h"
#include "scores/scorefile.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/keptwindow.h"
#include "ui/picturebox.h"
#include "ui/practiceoptions.h"
#include "ui/stringgrid.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kRowHeight = 22;
constexpr QSize kClientSize(977, 516);

} // namespace

TForm5::TForm5(Services& services, FormRegistry& forms, const Exercise& exercise, const AppSettings& settings,
               QWidget* parent)
    : Form(services, forms, QStringLiteral("Form5"), parent), m_exercise(exercise),
      m_scrambleSeed(settings.scrambleSeed)
{
    // No close button: "Speichern und schließen" is the way out. No minimise or maximise either:
    // the window stays centred over the main window at its size, never hidden with a result in it.
    setWindowFlags(keptWindowFlags(false));
    keepWindowInPlace(
        this, [] { return Qt::WindowStates(); },
        [this] {
            resize(kClientSize);
            centreOverMainWindow();
        });
    buildControls();
    FormCreate();
}

void TForm5::buildControls()
{
    setWindowTitle(QStringLiteral("Scores"));
    resize(kClientSize);

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setPictureSource([] { return artwork::mottledBackground(); }); // decoded when first shown
    Image1->setGeometry(rect());

    StringGrid1 = new StringGrid(*new Grid(0, 0, this), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(8, 80, 960, 360);
    StringGrid1->setFont(narrowFont(13));
    StringGrid1->horizontalHeader()->setFont(narrowFont(13));
    StringGrid1->verticalHeader()->setFont(narrowFont(13));
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: #a0a0a0; }"));
    StringGrid1->setShowGrid(true);
    StringGrid1->grid().setEditable(scorelist::isNameCellOfPlaceOne);
    connect(StringGrid1, &StringGrid::currentCellChanged, this, &TForm5::StringGrid1DrawCell);
    // A model reset (a new column count) drops the header's widths; put the design back.
    connect(&StringGrid1->grid(), &QAbstractItemModel::modelReset, this, &TForm5::applyGridLayout);

    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("Trage deinen Namen ein!"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(narrowFont(19, true));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    Label1->move(352, 0);
    Label1->adjustSize();
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Button1 = new QPushButton(QStringLiteral("Speichern und schließen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(narrowFont(19));
    Button1->setGeometry(640, 464, 224, 33);
    connect(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);

    Button2 = new QPushButton(QStringLiteral("Speichern und üben"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFont(narrowFont(19));
    Button2->setGeometry(400, 464, 224, 33);
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
}

void TForm5::FormCreate()
{
    StringGrid1->setFixedCols(1);
    m_table = std::make_unique<ScoreTable>(StringGrid1->grid(), m_scrambleSeed);
    applyGridLayout();
}

void TForm5::applyGridLayout()
{
    StringGrid1->setFixedCols(1); // column 0 is shown as the place labels
    StringGrid1->verticalHeader()->setFixedWidth(30);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->horizontalHeader()->setFixedHeight(kRowHeight);
    for (int c = scorefile::firstListColumn; c < StringGrid1->colCount(); ++c)
        StringGrid1->setColumnWidth(c, 150);
}

void TForm5::FormShow()
{
    loadScoreTable();
    // Also after a failed load: without its stay-on-top level the window would sit behind the
    // main window, and it has no close button.
    takeTopLevelFromMainWindow();
    centreOverMainWindow(); // after the new window flags, which may place the window anew
}

ScoreFileOwner TForm5::scoreFileOwner()
{
    ScoreFileOwner owner{m_exercise.folders().data(), m_exercise.topic(), {}, {}};
    owner.userName = m_services.env.userName(&owner.userNameError);
    return owner;
}

bool TForm5::loadScoreTable()
{
    const ScoreFileOutcome outcome = m_table->load(scoreFileOwner());
    if (!outcome.succeeded())
        reportError(outcome.error);
    return outcome.succeeded();
}

ScoreFileOutcome TForm5::saveScoreTable()
{
    const ScoreFileOutcome outcome = m_table->save(scoreFileOwner());
    if (!outcome.succeeded())
        reportError(outcome.error);
    return outcome;
}

bool TForm5::saveAndClose()
{
    const ScoreFileOutcome::Kind outcome = saveScoreTable().kind;
    if (outcome == ScoreFileOutcome::FolderNotMade)
        return false; // reported; the window stays in front with its table
    // A table that could not be written stays open behind the main window, in plain text, and
    // is saved with the next "Speichern und schließen"; the learner is not held in this window.
    backToMainWindow(outcome == ScoreFileOutcome::Saved ? Leave::Hide : Leave::Stay);
    return outcome == ScoreFileOutcome::Saved;
}

void TForm5::Button1Click()
{
    if (saveAndClose())
        offerPractice({});
}

void TForm5::Button2Click()
{
    const ScoreFileOutcome::Kind outcome = saveScoreTable().kind;
    if (outcome == ScoreFileOutcome::FolderNotMade)
        return;
    if (outcome != ScoreFileOutcome::Saved) {
        // As "Speichern und schließen" after a failed save; the practice waits for a save.
        backToMainWindow(Leave::Stay);
        return;
    }
    const std::function<void()> practise = std::exchange(m_practiseMisses, {});
    offerPractice({});
    const QPointer<QWidget> game = m_shownBy;
    // The game keeps the level it had before this window came over it.
    stepDownAndHide();
    if (game) {
        game->raise();
        game->activateWindow();
    }
    if (practise)
        practise();
}

void TForm5::offerPractice(std::function<void()> practise)
{
    // Without "Wer spielt?" the window has its one way out, as it always had.
    m_practiseMisses = whoPlaysIsOn() ? std::move(practise) : std::function<void()>();
    Button2->setVisible(bool(m_practiseMisses));
}

void TForm5::closeEvent(QCloseEvent* event)
{
    // A keyboard shortcut or the window manager closes like "Speichern und schließen"; a
    // failed save keeps the window open. Once the main window has closed the program ends: it
    // asked about an unsaved result first, and a save that failed must not hold the program.
    const QWidget* main = mainWindow();
    if (!isVisible() || (main && !main->isVisible())) {
        event->accept();
        return;
    }
    event->setAccepted(saveAndClose());
}

// Runs whenever the current cell changes, the moment the grid would redraw it.
void TForm5::StringGrid1DrawCell()
{
    StringGrid1->setEditing(scorelist::isNameCellOfPlaceOne(StringGrid1->currentCol(), StringGrid1->currentRow()));
}

void TForm5::stayAbove(QWidget* game)
{
    QWidget* below = game ? game->window() : nullptr;
    if (!below || below == this)
        return;
    below->winId();
    winId();
    m_shownBy = below;
    // The window system keeps a dialog above the window it belongs to, whatever is raised or
    // clicked; it reads that window only when the dialog is mapped.
    Qt::WindowFlags flags = windowFlags();
    const bool dialog = (flags & Qt::WindowType_Mask) == Qt::Dialog;
    if (dialog && windowHandle()->transientParent() == below->windowHandle())
        return;
    remapUnshown([&] {
        const bool shown = isVisible();
        if (shown)
            hide();
        if (!dialog) {
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
        }
        windowHandle()->setTransientParent(below->windowHandle());
        if (shown)
            show();
    });
}

void TForm5::addResult(ScoreList list, const QString& text, QWidget* shownBy, std::function<void()> practiseMisses)
{
    // Before showing, so that the titles of a loaded file take their place.
    m_table->takeGameTitles(list);
    bringBackIfMinimised(this);
    if (isVisible()) {
        // An open window only comes to the front, on its level again if a failed save had let
        // it fall behind the main window: a game window on top must not hide it.
        takeTopLevelFromMainWindow();
        raise();
    }
    stayAbove(shownBy);
    show();
    activateWindow();

    m_table->enterResult(list, text);
    if (const QString name = player(); !name.isEmpty())
        m_table->cells().setCell(scorelist::nameColumn(list), 1, name);
    offerPractice(std::move(practiseMisses));

    StringGrid1->setFocus();
    StringGrid1->setCurrentCell(scorelist::nameColumn(list), 1);
    StringGrid1DrawCell();
    focusNameEditor();
}

void TForm5::focusNameEditor()
{
    // The same current cell again opens no editor by itself (one closed by Return stays closed),
    // and one opened while another window was active shows no caret until the keys come here.
    if (!scorelist::isNameCellOfPlaceOne(StringGrid1->currentCol(), StringGrid1->currentRow()))
        return;
    if (QLineEdit* editor = StringGrid1->openCurrentEditor()) {
        editor->deselect();
        editor->end(false);
        editor->setFocus();
    }
}

bool TForm5::event(QEvent* event)
{
    // Activated after the box of the game that showed it was closed, whichever way: the name
    // cell takes the keys again.
    if (event->type() == QEvent::WindowActivate && m_table->hasUnsavedResult()) {
        const QModelIndex current = StringGrid1->currentIndex();
        if (QWidget* editor = current.isValid() ? StringGrid1->indexWidget(current) : nullptr)
            editor->setFocus();
    }
    return QWidget::event(event);
}

void TForm5::askForName()
{
    bringBackIfMinimised(this);
    takeTopLevelFromMainWindow();
    if (isVisible())
        raise();
    show();
    activateWindow();
    StringGrid1->setFocus();
    StringGrid1->setCurrentCell(scorelist::nameColumn(m_table->lastList()), 1);
    StringGrid1DrawCell();
    focusNameEditor();
}

void TForm5::dropUnsavedResult()
{
    // Read again as stored; what cannot be read leaves empty lists, as a failed load does, and
    // the next showing reads the file anyway. Its failure was told when it happened.
    m_table->dropUnsavedResults();
    offerPractice({});
    stepDownAndHide();
}

bool TForm5::settleBeforeLeaving()
{
    if (!m_table->hasUnsavedResult())
        return true;
    askForName();
    const Answer answer = ask(QString::fromLatin1(saveResultQuestion));
    switch (wayOut(m_table->hasUnsavedResult(), answer)) {
    case WayOut::Go:
        return true;
    case WayOut::DropAndGo:
        dropUnsavedResult();
        return true;
    case WayOut::Stay:
        break;
    }
    // The box gave the focus back to the window; the name cell takes it.
    askForName();
    return false;
}

void TForm5::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Image1->setGeometry(rect()); // the background fills the client area
}

// ---- Who plays ----

QStringList TForm5::knownPlayers()
{
    const ScoreFileOwner owner = scoreFileOwner();
    QString path;
    QString error;
    if (!owner.userNameError.isEmpty() ||
        !scorefile::composePath(owner.dataFolder, owner.topic, owner.userName, &path, &error))
        return {};
    Grid table(0, 0);
    scorefile::setEmptyLists(table);
    QStringList names;
    if (QFileInfo(path).isFile() && scorefile::load(table, path, m_scrambleSeed, &error))
        names = scorefile::playerNames(table);
    for (const QString& name : learningrecord::playersBeside(path))
        if (!names.contains(name))
            names << name;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

bool TForm5::whoPlaysIsOn() const
{
    const auto* source = dynamic_cast<const PracticeOptionsSource*>(mainWindow());
    return source && source->practiceOptions().askPlayer;
}

void TForm5::askWhoPlays(QWidget& window)
{
    if (!whoPlaysIsOn() || !m_player.isEmpty())
        return;
    const PlayerChoice choice = m_services.dialogs.choosePlayer(window, knownPlayers());
    const QString name = choice.name.trimmed().left(learningrecord::maxPlayerNameLength);
    if (choice.named && !name.isEmpty())
        m_player = name;
}

QString TForm5::player() const
{
    // Turned off during the run: the games and this window behave as without it.
    return whoPlaysIsOn() ? m_player : QString();
}

learningrecord::Record TForm5::playerRecord()
{
    learningrecord::Record record;
    const QString name = player();
    if (name.isEmpty())
        return record;
    const ScoreFileOwner owner = scoreFileOwner();
    QString scoreFile;
    QString error;
    if (!owner.userNameError.isEmpty() ||
        !scorefile::composePath(owner.dataFolder, owner.topic, owner.userName, &scoreFile, &error))
        return record;
    QFile file(learningrecord::fileOf(scoreFile, name));
    if (file.fileName().isEmpty() || file.size() > learningrecord::maxFileBytes || !file.open(QIODevice::ReadOnly))
        return record;
    if (!learningrecord::fromBytes(file.readAll(), &record))
        record = {};
    return record;
}

void TForm5::addToRecord(const learningrecord::Tally& tally, QWidget& window)
{
    const QString name = player();
    if (tally.isEmpty() || name.isEmpty())
        return;
    const ScoreFileOwner owner = scoreFileOwner();
    QString scoreFile;
    QString error;
    if (!owner.userNameError.isEmpty() ||
        !scorefile::composePath(owner.dataFolder, owner.topic, owner.userName, &scoreFile, &error) ||
        !scorefile::makeFolders(owner.dataFolder, scoreFile, &error))
        return; // the score window tells these when it loads
    const QString file = learningrecord::fileOf(scoreFile, name);
    if (file.isEmpty())
        return;
    const learningrecord::Outcome outcome = learningrecord::update(file, tally, m_services.env.shortDate());
    // Told once in a run: the next round must not bring the same box again.
    if (!outcome.message.isEmpty() && !m_toldRecords.contains(file)) {
        m_toldRecords.insert(file);
        m_services.dialogs.information(window, outcome.message);
    }
}
