// The picture window: the find game and the memory game.
#include "tform3.h"

#include "exercise/pictureloads.h"
#include "exercise/shownname.h"
#include "pictures/findgame.h"
#include "ui/accessiblecontrols.h"
#include "ui/artwork.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/picturebox.h"
#include "ui/placenavigation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QColor white(0xFF, 0xFF, 0xFF);
const QColor red(0xFF, 0x00, 0x00);
const QColor lightBlue(182, 233, 252); // $FCE9B6
const QColor grey(160, 160, 160);      // a page label with nothing to find on its page

// Copies the widget's own palette and replaces only the text role, so every other colour the
// widget has stays as it is.
void paintText(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// Builds a hidden button that serves as a named step: code calls click(), and the connected slot
// runs before click() returns. Being hidden does not stop that, but a disabled button would ignore
// the call. The parent owns the button.
QPushButton* actionButton(QWidget* parent, const char* name, const QString& caption = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->hide(); // never visible: clicked from code
    return b;
}

} // namespace

// Draws a card that shows a name instead of a picture. It starts with large bold type and takes
// off one pixel at a time until the longest word fits the width and the wrapped text fits the
// height. The search ends at 10 pixels even if the name still does not fit.
QImage memoryNameCard(const QString& name, QSize size)
{
    QImage card(size, QImage::Format_RGB32);
    card.fill(QColor(255, 250, 230));
    QPainter painter(&card);
    painter.setPen(QPen(QColor(90, 60, 20), 4));
    // The 4 pixel pen is centred on the outline, so the rectangle is drawn inside the card's edge;
    // drawn on the edge itself, half of the line would be cut off.
    painter.drawRect(card.rect().adjusted(2, 2, -3, -3));
    const QRect inside = card.rect().adjusted(10, 10, -10, -10);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont font = arialFont(36);
    font.setBold(true);
    const QStringList words = name.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (; font.pixelSize() > 10; font.setPixelSize(font.pixelSize() - 1)) {
        // A word is never broken, so each one must fit a line.
        const QFontMetrics metrics(font);
        const bool wordsFit = std::all_of(words.cbegin(), words.cend(), [&](const QString& word) {
            return metrics.horizontalAdvance(word) <= inside.width();
        });
        // Both tests are needed: the wrapped height alone can look fine while a single long word
        // runs out of the sides. With the wrap flag, boundingRect measures the text the way
        // drawText lays it out below.
        if (wordsFit && metrics.boundingRect(inside, flags, name).height() <= inside.height())
            break;
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(inside, flags, name);
    return card;
}

// Draws the face that stands for a sound. It takes no entry, so such cards all look alike and only
// the sound played on turning tells them apart.
QImage memorySpeakerCard(QSize size)
{
    QImage card(size, QImage::Format_RGB32);
    card.fill(QColor(230, 245, 255));
    QPainter painter(&card);
    painter.setPen(QPen(QColor(20, 60, 120), 4));
    painter.drawRect(card.rect().adjusted(2, 2, -3, -3));
    // Half of the shorter side, so the icon fits cards of either orientation: a card of 120 x 90
    // gives 90 / 2 = 45.
    const int side = std::min(size.width(), size.height()) / 2;
    const QPixmap speaker = artwork::pngIcon(QStringLiteral(":/images/lautsprecher.png")).pixmap(QSize(side, side));
    painter.drawPixmap((size.width() - speaker.width()) / 2, (size.height() - speaker.height()) / 2, speaker);
    return card;
}

// PictureLoads gets the window as its parent and is deleted with it. buildControls has to run
// before FormCreate, which already uses Textanzeiger.
TForm3::TForm3(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent)
    : PracticeWindow(services, forms, exercise, QStringLiteral("Form3"), parent),
      m_loads(new PictureLoads(services.pictures, this))
{
    setWindowTitle(QStringLiteral("Wo ist er, sie, es?"));
    resize(1006, 720);
    buildControls();
    FormCreate();
}

TForm3::~TForm3() = default;

void TForm3::buildControls()
{
    Hintergrund = makeBackground(QStringLiteral("Hintergrund"), QImage());
    Hintergrund->setPictureSource([] { return artwork::mottledBackground(); });
    connect(Hintergrund, &PictureBox::mouseMoved, this, &TForm3::HintergrundMouseMove);

    const PicturePlaces places = startPicturePlaces();
    // Pictures are numbered from 1 to 24 throughout, while the arrays start at 0, hence n - 1 at
    // each access. The lambda takes n by value; a reference to the loop variable would no longer
    // be valid at the click.
    for (int n = 1; n <= pictureCount; ++n) {
        auto* picture = new PictureBox(this);
        picture->setObjectName(QStringLiteral("Image%1").arg(n));
        picture->setProportional(true);
        picture->setGeometry(QRect(places[n - 1], findgame::pictureSize));
        picture->setCursor(Qt::PointingHandCursor);
        // By keys only, so a click shows no focus: pointer play looks as it always did.
        picture->setFocusPolicy(Qt::TabFocus);
        connect(picture, &PictureBox::clicked, this, [this, n] { ImageClick(n); });
        m_images[n - 1] = picture;
    }

    Textanzeiger = new QLabel(this);
    Textanzeiger->setObjectName(QStringLiteral("Textanzeiger"));
    Textanzeiger->setTextFormat(Qt::PlainText); // names show as typed
    Textanzeiger->setGeometry(152, 656, 518, 40);
    Textanzeiger->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Textanzeiger->setLineWidth(6);
    Textanzeiger->setAlignment(Qt::AlignCenter);
    Textanzeiger->setFont(arialFont(24));
    Textanzeiger->setAutoFillBackground(true);
    QPalette p = Textanzeiger->palette();
    p.setColor(QPalette::Window, lightBlue);
    Textanzeiger->setPalette(p);

    // Inside the name panel at its right end: the picture grid and "Memory spielen" leave no room
    // beside it. The name keeps clear of it.
    BitBtn1 = new QPushButton(Textanzeiger);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(artwork::pngIcon(QStringLiteral(":/images/lautsprecher.png")));
    BitBtn1->setIconSize(QSize(26, 26));
    BitBtn1->setFlat(true);
    BitBtn1->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The position is relative to the name panel: 518 - 6 - 30 = 482, so the button ends just
    // before the 6 pixel frame line. showSpeaker works out the name's margin from this x.
    BitBtn1->setGeometry(Textanzeiger->width() - 6 - 30, 5, 30, 30);
    BitBtn1->setToolTip(QStringLiteral("Noch einmal hören (Taste R)"));
    BitBtn1->setAccessibleName(QStringLiteral("Namen vorsprechen"));
    BitBtn1->setFocusPolicy(Qt::NoFocus); // the keys stay with the window: R repeats
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->hide(); // only while names are spoken
    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);

    Label9 = new QLabel(QStringLiteral("Klicke auf, click on"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFont(arialFont(16));
    Label9->move(16, 672);
    Label9->adjustSize();

    const QFont labelFont = narrowFont(19, true);
    // The fixed width leaves room for growing numbers: Label1 starts at 8 and ends at 138, before
    // Label2 at 144.
    auto plainLabel = [&](const char* name, const QString& caption, int left) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(labelFont);
        paintText(l, white);
        l->setGeometry(left, 8, 130, 24);
        return l;
    };
    auto clickLabel = [&](const char* name, const QString& caption, int left) {
        auto* l = new ClickLabel(QLatin1String(name), caption, this);
        l->setFont(labelFont);
        l->move(left, 8);
        l->adjustSize();
        l->setFocusPolicy(Qt::TabFocus);
        return l;
    };
    Label1 = plainLabel("Label1", QStringLiteral("Versuche: 0"), 8);
    Label2 = plainLabel("Label2", QStringLiteral("Treffer: 0"), 144);
    Label3 = clickLabel("Label3", QStringLiteral("Seite 1"), 328);
    Label4 = clickLabel("Label4", QStringLiteral("Seite 2"), 400);
    Label5 = clickLabel("Label5", QStringLiteral("Seite 3"), 472);
    Label8 = clickLabel("Label8", QStringLiteral("mischen"), 640);
    Label6 = clickLabel("Label6", QStringLiteral("zurück"), 760);
    Label7 = clickLabel("Label7", QStringLiteral("Programmende"), 856);
    connect(Label3, &ClickLabel::clicked, this, &TForm3::Label3Click);
    connect(Label4, &ClickLabel::clicked, this, &TForm3::Label4Click);
    connect(Label5, &ClickLabel::clicked, this, &TForm3::Label5Click);
    connect(Label8, &ClickLabel::clicked, this, &TForm3::Label8Click);
    connect(Label6, &ClickLabel::clicked, this, &TForm3::Label6Click);
    connect(Label7, &ClickLabel::clicked, this, &TForm3::Label7Click);
    connect(Label6, &ClickLabel::mouseMoved, this, &TForm3::Label6MouseMove);
    connect(Label7, &ClickLabel::mouseMoved, this, &TForm3::Label7MouseMove);
    connect(Label8, &ClickLabel::mouseMoved, this, &TForm3::Label8MouseMove);

    Button1 = new QPushButton(QStringLiteral("Memory spielen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFont(narrowFont(16));
    Button1->setGeometry(680, 665, 136, 32);
    Button1->setFocusPolicy(Qt::TabFocus);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);

    // The width in place is only a minimum. A box given 10 pixels whose size hint is 140 is
    // widened by 130 to 140; one that is already wide enough gets 0 added.
    auto checkBox = [&](const char* name, const QString& caption, QRect place, bool checked) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        c->setFont(arialFont(16));
        c->setLayoutDirection(Qt::RightToLeft); // the box to the right of the text
        // Wider where the font on this system needs it, so the text is not cut off.
        c->setGeometry(place.adjusted(0, 0, std::max(0, c->sizeHint().width() - place.width()), 0));
        c->setChecked(checked);
        c->setFocusPolicy(Qt::TabFocus);
        c->hide(); // memory game only
        return c;
    };
    CheckBox1 = checkBox("CheckBox1", QStringLiteral("Namen einblenden"), QRect(832, 664, 150, 22), false);
    CheckBox2 = checkBox("CheckBox2", QStringLiteral("Ton abspielen"), QRect(832, 688, 118, 22), true);

    // Where the name panel is during the find game: it is hidden in the memory game.
    CheckBox4 = checkBox("CheckBox4", QStringLiteral("schwierige zuerst"), QRect(180, 668, 10, 22), false);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFont(arialFont(14));
    // The captions must stand in the order of the MemoryPairs values, because Button1Click casts
    // the current index to MemoryPairs and also sets the index from such a value.
    ComboBox1->addItems(memoryPairsCaptions());
    ComboBox1->setGeometry(370, 665, 150, 30);
    ComboBox1->hide();
    CheckBox3 = checkBox("CheckBox3", QStringLiteral("offen"), QRect(540, 668, 10, 22), false);
    // A new choice deals anew: a game half played by other rules would count for neither.
    connect(ComboBox1, &QComboBox::activated, this, [this] { Button1->click(); });
    // clicked is not raised by setChecked, just as activated above is not raised by
    // setCurrentIndex. Button1Click can therefore set the combo box back itself without starting
    // another deal from within the deal.
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { Button1->click(); });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { Button1->click(); });
    for (QFrame*& mark : m_openMarks) {
        mark = new QFrame(this);
        mark->setObjectName(QStringLiteral("Auswahl"));
        // The mark lies on top of a card. Without this attribute it would catch the clicks meant
        // for the card below.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The selector matches the object name set above, so a change to one needs the other. The
        // 6 pixel border is also the distance by which markOpenChoice enlarges the frame around
        // the picture.
        mark->setStyleSheet(QStringLiteral("#Auswahl { border: 6px solid #ffd200; background: transparent; }"));
        mark->hide();
    }

    Button3 = actionButton(this, "Button3", QStringLiteral("Seite 1"));
    Button4 = actionButton(this, "Button4", QStringLiteral("Seite 2"));
    Button5 = actionButton(this, "Button5", QStringLiteral("Seite 3"));
    Button6 = actionButton(this, "Button6");
    Button7 = actionButton(this, "Button7");
    Button2 = actionButton(this, "Button2");
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm3::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm3::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm3::Button7Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);

    Label10 = new QLabel(this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setFont(labelFont);
    paintText(Label10, white);
    Label10->setGeometry(540, 8, 96, 24);
    Label10->hide();

    // A hidden list that holds the running order as text: the targets of the pass in the find
    // game, the dealt rows in the memory game. Button7Click reads it back through listItems.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();
    // The targets in the order they are asked: a screen reader must not read them out.
    accessiblecontrols::keepFromScreenReaders(ListBox1);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // How long two turned cards stay up before Timer1Timer judges them. The timer repeats, so its
    // slot has to stop it.
    Timer1.setInterval(1500);
    connect(&Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);

    setWayBack(Label6);
    // Given as a function and not as a finished list, since the pictures that are filled change
    // with each page and deal.
    setPlaceFamily([this] {
        QList<QWidget*> pictures;
        for (PictureBox* picture : m_images)
            if (picture->hasPicture())
                pictures << picture;
        return pictures;
    });
}

// Sets the fields directly, without setTries and setHits, because the labels were built with the
// text for 0 and already agree.
void TForm3::FormCreate()
{
    tries = 0;
    hits = 0;
    Textanzeiger->setVisible(true);
}

void TForm3::launch()
{
    askWhoPlays();
    // Must be read before memoryMode is reset in the next line. The reset in turn has to come
    // before FormShow, since showSpeaker and the naming of a target behave differently in the
    // memory game.
    const bool afterMemory = isVisible() && memoryMode == 1;
    memoryMode = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Label5, Textanzeiger, Label9})
        w->setVisible(true);
    if (afterMemory) {
        // Open behind the main window after a memory game: start afresh as if it had been hidden.
        FormShow();
        raise();
        activateWindow();
        return;
    }
    showInFront();
}

void TForm3::FormShow()
{
    dropMemoryGame();
    // The round must be over before the page is loaded: pagePicturesLoaded names the round's
    // entry, and starts no new pass, while m_retry is active.
    m_retry.clear();
    Label10->hide();
    startTally(QStringLiteral("Lernspiel"));
    // Allows one message about unreadable pictures for each opening of the window; further pages
    // add none until the window is shown afresh.
    m_unreadableReported = false;
    forgetSoundFailures();
    showSpeaker(); // also on a page with nothing to name
    Button3->click();
    paintPageLabels();
    takeMainWindowStateAndSize();
    coverMainWindow();
    showMemoryChoices(false);
    showAllPictures();
    startKeyboardPlayAfresh(Button1);
    takeTopLevelFromMainWindow();
}

// Shows the speaker button only in the find game with spoken names, and keeps the centred name off
// it. With the button at 482 in a panel of 518, the right margin is 518 - 482 + 2 = 38 pixels;
// without the button it is 0.
void TForm3::showSpeaker()
{
    const bool on = options().speakNames && memoryMode == 0;
    BitBtn1->setVisible(on);
    Textanzeiger->setContentsMargins(0, 0, on ? Textanzeiger->width() - BitBtn1->x() + 2 : 0, 0);
}

// The memory game hides found pairs and disables cards during a turn, so both states have to be
// undone before another game uses the same 24 boxes.
void TForm3::showAllPictures()
{
    for (PictureBox* picture : m_images) {
        picture->setVisible(true);
        picture->setEnabled(true);
    }
}

// Expects a page from 1 to 3, which is used unchecked as an index. A retry round is ended first;
// otherwise the finished load would go on with the round instead of starting a pass on the chosen
// page.
void TForm3::choosePage(int page)
{
    if (m_retry.isActive())
        endRetry(false); // the child chose to play on

    QPushButton* loads[] = {Button3, Button4, Button5};
    loads[page - 1]->click();
    paintPageLabels();
}

// The current page red, the others white, and a page with no picture to show grey: a child sees
// where there is nothing to find before choosing it.
void TForm3::paintPageLabels()
{
    ClickLabel* labels[] = {Label3, Label4, Label5};
    // Grey is tested first, so an empty page stays grey even while it is the current one.
    for (int p = 1; p <= findgame::pageCount; ++p)
        labels[p - 1]->setTextColour(pageIsEmpty(p) ? grey : p == currentPage ? red : white);
}

// A page counts as filled as soon as one usable entry has a file not yet known to be unreadable.
// Files nobody has tried to decode count as readable, so the answer can change after a load;
// pagePicturesLoaded therefore repaints the labels.
bool TForm3::pageIsEmpty(int page) const
{
    for (int n = 1; n <= pictureCount; ++n) {
        const int entry = findgame::entryOf(page, n);
        if (m_exercise.isUsable(entry) && !knownUnreadable(m_exercise.pictureFile(entry)))
            return false;
    }
    return true;
}

void TForm3::setTries(int value)
{
    tries = value;
    Label1->setText(QStringLiteral("Versuche: ") + QString::number(tries));
}

void TForm3::setHits(int value)
{
    hits = value;
    Label2->setText(QStringLiteral("Treffer: ") + QString::number(hits));
}

// The page's pictures decode in the background; the pass starts once all are in.
void TForm3::loadPage(int page)
{
    currentPage = page;
    // Button7Click adds 1 before it reads the list, so -1 makes the first target index 0.
    targetIndex = -1;
    objectCount = 0;
    setTries(0);
    setHits(0);
    m_passScored = false;
    m_found.clear();
    for (PictureBox* picture : m_images)
        picture->clear();
    ListBox1->clear();
    // Called after the boxes and m_found are emptied, so that the places are announced as empty
    // and Tab skips them while the page loads.
    nameThePictures();

    QList<PictureLoads::Item> items;
    for (int n = 1; n <= pictureCount; ++n) {
        const int entry = findgame::entryOf(page, n);
        if (m_exercise.isUsable(entry))
            items.append({n, m_exercise.pictureFile(entry)});
    }
    m_pageImages = {};
    m_pageTargets.clear();
    m_unreadable.clear();
    m_namedEntry = 0;
    // Set before start because pagePicturesLoaded clears it. Set afterwards, it would stay on for
    // good if the load were finished at once, and clicks on pictures would be refused.
    m_pageLoading = true;
    // The first callback only collects: a good image goes to m_pageImages and m_pageTargets, a
    // failed one to m_unreadable. Nothing reaches the screen before the second callback.
    // m_pageTargets therefore stands in the order the results arrive, while m_unreadable is read
    // by picture number.
    m_loads->start(
        items, findgame::pictureSize,
        [this, page](int n, const PictureCache::Result& result) {
            noteUnreadable(m_exercise.pictureFile(findgame::entryOf(page, n)), result.image.isNull());
            if (result.image.isNull()) {
                m_unreadable.insert(n, result.error);
                return;
            }
            m_pageImages[n - 1] = result.image;
            m_pageTargets << n;
        },
        [this] { pagePicturesLoaded(); }, PictureLoads::Priority::Page);
}

// Shows the collected pictures together and then hands over: to the retry round if one is active,
// otherwise to Button6 for a new pass. The pictures must be in their boxes before nameThePictures,
// which asks each box whether it has one.
void TForm3::pagePicturesLoaded()
{
    m_pageLoading = false;
    for (int n : std::as_const(m_pageTargets))
        image(n)->setPicture(m_pageImages[n - 1]);
    m_pageImages = {};
    nameThePictures();
    // Counts the pictures that were really decoded, not the entries of the page, so a file that
    // cannot be read does not keep the pass from being completed.
    objectCount = int(m_pageTargets.size());
    if (objectCount == 0) {
        // Nothing to find here: a name from another page would send the child looking for it.
        m_named.clear();
        Textanzeiger->clear();
    }
    paintPageLabels();
    if (!m_unreadable.isEmpty() && !m_unreadableReported) {
        m_unreadableReported = true;
        // In picture order, whichever decode finished first.
        inform(QStringList(m_unreadable.values()).join(QLatin1Char('\n')));
    }
    if (m_retry.isActive()) {
        nameRetryTarget();
        return;
    }
    Button6->click();
}

bool TForm3::loadingPage() const
{
    return m_pageLoading;
}

void TForm3::finishPictureLoads()
{
    m_loads->waitForDone();
}

// m_loads serves the find game's pages and the memory faces alike, so this ends whichever is
// running. The flag is cleared here too, because otherwise picture clicks and the R key would stay
// blocked in the find game.
void TForm3::stopPageLoad()
{
    m_loads->cancel();
    m_pageLoading = false;
}

// New target order.
void TForm3::Button6Click()
{
    m_services.random.reseedFromClock();
    ListBox1->clear();
    ListBox1->addItems(findgame::targetOrder(m_pageTargets, m_services.random));
    // Relies on targetIndex being -1, as loadPage and endRetry leave it; this step then names the
    // first item of the new order.
    Button7->click();
}

QStringList TForm3::listItems() const
{
    QStringList items;
    for (int i = 0; i < ListBox1->count(); ++i)
        items << ListBox1->item(i)->text();
    return items;
}

// Next-target step.
void TForm3::Button7Click()
{
    ++targetIndex;
    // Entry 0 means that there is no target at this index. The block is then skipped and the last
    // name stays on the panel.
    if (const int entry = findgame::targetEntry(listItems(), targetIndex, currentPage)) {
        const QString name = m_exercise.name(entry);
        if (!name.isEmpty()) {
            m_named = name;
            Textanzeiger->setText(shownName(name));
        }
        if (memoryMode == 0) {
            m_namedEntry = entry;
            showSpeaker();
            speakName(entry);
        }
    }
    // With 5 pictures the targets have the indexes 0 to 4, so the step to 5 ends the pass. The
    // index keeps rising with later steps, so the message comes again each time. A page with a
    // single picture gets no message.
    if (targetIndex >= objectCount && objectCount >= 2 && memoryMode == 0) {
        // Writes only the label; the field tries keeps its own count, and the next click shows
        // that again.
        Label1->setText(QStringLiteral("Versuche: ") + QString::number(objectCount));
        inform(QStringLiteral("Einmal rum, wähle eine beliebige Seite!"));
    }
    // Entered once per pass: later clicks would push older results out of the list.
    if (hits == objectCount && objectCount >= 1 && !m_passScored) {
        m_passScored = true;
        // The misses of this game since its last result, on any page, may be practised.
        const QStringList missed = m_tally.missed();
        // The missed names were copied beforehand, so the offer to practise does not depend on
        // what saveTally leaves in the tally.
        saveTally();
        std::function<void()> practise;
        if (!missed.isEmpty()) {
            // The function is handed on and may be called when this window no longer exists.
            // QPointer turns null on deletion, which the lambda checks first. With no misses,
            // practise stays an empty function.
            QPointer<TForm3> self(this);
            practise = [self, missed] {
                if (self)
                    self->startRetry(retryRows(missed, self->m_exercise));
            };
        }
        enterResult(ScoreList::FindGame, findgame::resultText(m_services.env.shortDate(), currentPage),
                    std::move(practise));
    }
}

// Receives the clicks of both games and of the retry round. The guards come before the try is
// counted. In the memory game each turned card counts as one try, so uncovering two cards counts
// as two.
void TForm3::ImageClick(int n)
{
    // No try counts while a page loads, nor for a card that cannot be turned now.
    if (paused() || (memoryMode == 0 && m_pageLoading) || (memoryMode == 1 && !m_game.canTurn(n)))
        return;
    stopSound();
    // A page without pictures has nothing to find: a click there is no try.
    if (memoryMode == 0 && objectCount == 0)
        return;
    setTries(tries + 1);
    if (memoryMode == 1) {
        memoryTurn(n);
        return;
    }
    if (m_retry.isActive()) {
        retryClick(n);
        return;
    }
    const QString chosen = m_exercise.name(findgame::entryOf(currentPage, n));
    // Compares names, not entries, so two pictures with the same name are both right answers.
    const bool right = m_named == chosen;
    // With 5 pictures, index 4 gives 5 <= 5 and the click counts. At index 5 the pass is over: a
    // right click still marks the picture as found but adds no hit, and nothing goes into the
    // tally.
    const bool named = targetIndex + 1 <= objectCount; // after the pass the last name stays
    if (right) {
        setHits(named ? hits + 1 : hits);
        m_found.insert(n);
        nameThePictures();
    }
    if (named)
        m_tally.answer(m_named, chosen);
    answerChoice(*image(n), right, [this] { Button7->click(); });
}

// ---- Nochmal die schwierigen ----

void TForm3::startRetry(const QList<int>& rows)
{
    // The result window can call this later, when the picture window is already hidden or the
    // memory game has begun; the round is then not started.
    if (rows.isEmpty() || !isVisible() || memoryMode != 0)
        return;
    m_retry = RetryRound(rows);
    startTally(QStringLiteral("Lernspiel"), true);
    retryStep();
}

void TForm3::retryStep()
{
    if (!m_retry.isActive()) {
        endRetry(true);
        return;
    }
    Label10->setText(QStringLiteral("Nochmal: %1").arg(m_retry.remaining()));
    Label10->show();
    // Entries are numbered from 1 across the pages with 24 to a page: entry 24 gives 23 / 24 + 1 =
    // 1, entry 25 gives 24 / 24 + 1 = 2, entry 50 gives 49 / 24 + 1 = 3.
    const int page = (m_retry.current() - 1) / pictureCount + 1;
    if (page != currentPage || m_pageLoading) {
        loadPage(page); // names the entry once its pictures are in
        paintPageLabels();
        return;
    }
    nameRetryTarget();
}

void TForm3::nameRetryTarget()
{
    const int entry = m_retry.current();
    // Turns the entry back into its picture number on this page: entry 50 on page 3 gives 50 - 24
    // * 2 = 2.
    const int n = entry - pictureCount * (currentPage - 1);
    if (!m_pageTargets.contains(n)) {
        // Its picture cannot be shown any more: nothing to find.
        m_retry.answer(true);
        // retryStep decides anew, since the next entry may be on another page or the round may now
        // be finished.
        retryStep();
        return;
    }
    m_named = m_exercise.name(entry);
    Textanzeiger->setText(shownName(m_named));
    m_namedEntry = entry;
    showSpeaker();
    speakName(entry);
}

void TForm3::retryClick(int n)
{
    const QString chosen = m_exercise.name(findgame::entryOf(currentPage, n));
    const bool right = m_named == chosen;
    if (right)
        setHits(hits + 1);
    m_tally.answer(m_named, chosen);
    // The answer has to be recorded before answerChoice, because its callback runs retryStep,
    // which reads the current entry and the number remaining.
    m_retry.answer(right);
    answerChoice(*image(n), right, [this] { retryStep(); });
}

// With done set, the whole round was worked through and a new pass begins on the page already
// shown. Without it the caller goes on to something else, a page or a memory deal, and only the
// round itself is cleared away.
void TForm3::endRetry(bool done)
{
    m_retry.clear();
    Label10->hide();
    startTally(QStringLiteral("Lernspiel"));
    if (!done)
        return;
    // A new pass over the page on screen: the score lists count from here.
    targetIndex = -1;
    setTries(0);
    setHits(0);
    m_passScored = false;
    inform(QStringLiteral("Geschafft! Alle schwierigen Namen waren einmal richtig."));
    Button6->click();
}

// ---- The spoken name again ----

void TForm3::BitBtn1Click()
{
    // m_namedEntry is 0 while no target has been named; loadPage and Button1Click set it back to
    // that.
    if (memoryMode == 0 && !m_pageLoading && m_namedEntry > 0)
        speakName(m_namedEntry);
}

// Holding R down speaks the name once: the automatic repeats go to the base class, as does R while
// names are not spoken.
void TForm3::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_R && !event->isAutoRepeat() && options().speakNames) {
        BitBtn1Click();
        return;
    }
    PracticeWindow::keyPressEvent(event);
}

void TForm3::Label8Click()
{
    Button2->click();
}

// Position shuffle: the pictures change places, never what they show.
void TForm3::Button2Click()
{
    m_services.random.reseedFromClock();
    const int variant = drawPictureShuffleVariant(m_services.random);
    // Starts from where the pictures are now, not from the starting grid, so repeated shuffles
    // build on one another.
    PicturePlaces places;
    for (int n = 1; n <= pictureCount; ++n)
        places[n - 1] = image(n)->pos();
    applyPictureShuffle(places, variant);
    for (int n = 1; n <= pictureCount; ++n)
        image(n)->move(places[n - 1]);
    // The accessible names count by position on screen, so they are out of date as soon as
    // pictures move.
    nameThePictures();
}

// Gives each picture its spoken description and decides whether Tab stops at it. Numbers follow
// the reading order, not the picture number: if order[0] is 11, picture 12 lies first and becomes
// "Bild 1 von 24". It must be called again after every change of places, contents, found pictures
// or turned cards.
void TForm3::nameThePictures()
{
    QList<QRect> places;
    for (const PictureBox* picture : m_images)
        places << picture->geometry();
    const QList<int> order = placenavigation::readingOrder(places);
    for (int k = 0; k < order.size(); ++k) {
        const int n = order[k] + 1;
        QString name;
        if (memoryMode == 1) {
            // Only a card that is up has its name spoken; naming a covered one would give the game
            // away.
            const bool up = n == m_game.firstCard() || n == m_game.secondCard();
            name = QStringLiteral("Karte %1, ").arg(k + 1);
            name += up ? QStringLiteral("aufgedeckt: ") + m_exercise.name(m_game.rowOnPicture(n))
                       : QStringLiteral("verdeckt");
        } else {
            name = QStringLiteral("Bild %1 von %2").arg(k + 1).arg(pictureCount);
            if (!image(n)->hasPicture())
                name += QStringLiteral(", leer");
            else if (m_found.contains(n))
                name += QStringLiteral(", gefunden: ") + m_exercise.name(findgame::entryOf(currentPage, n));
        }
        // Setting a name notifies screen readers, so unchanged names are left alone.
        if (image(n)->accessibleName() != name)
            image(n)->setAccessibleName(name);
        // An empty place is nothing to choose: Tab passes it by.
        image(n)->setFocusPolicy(image(n)->hasPicture() ? Qt::TabFocus : Qt::NoFocus);
    }
}

int TForm3::focusedPicture() const
{
    for (int n = 1; n <= pictureCount; ++n)
        if (image(n)->hasFocus())
            return n;
    return 0;
}

void TForm3::noteUnreadable(const QString& localPath, bool unreadable)
{
    if (unreadable)
        m_unreadableFiles.insert(localPath, QFileInfo(localPath).lastModified());
    else
        m_unreadableFiles.remove(localPath);
}

// A file counts as unreadable only while its modification time is the one noted at the failure. If
// the file is replaced or repaired, the times differ and it is tried again.
bool TForm3::knownUnreadable(const QString& localPath) const
{
    const auto it = m_unreadableFiles.constFind(localPath);
    return it != m_unreadableFiles.cend() && *it == QFileInfo(localPath).lastModified();
}

// Deal.
void TForm3::Button1Click()
{
    if (paused())
        return;
    // A page load that finished later would put find game pictures on the cards and start a pass.
    stopPageLoad();
    // No old pair check may turn the new deal's first card back.
    dropMemoryGame();
    if (m_retry.isActive())
        endRetry(false);
    startTally(QStringLiteral("Memory"));
    m_memoryClicks.clear();
    // A pair's two picture numbers follow from its item number, so moving the boxes is what keeps
    // pairs from lying in the same places every time.
    Button2->click();
    showMemoryChoices(true);
    memoryMode = 1;
    setTries(0);
    setHits(0);
    Label3->hide();
    Label4->hide();
    Label5->hide();
    Textanzeiger->hide();
    m_namedEntry = 0;
    showAllPictures();
    for (PictureBox* picture : m_images)
        picture->setPicture(artwork::cardBack());
    nameThePictures();

    QStringList unreadable;
    QList<int> rows = memoryDealableRows(m_exercise, &unreadable);
    // The predicate also collects the files it rejects, so the message below names both those
    // found by memoryDealableRows and those that failed to decode earlier.
    rows.removeIf([&](int row) {
        const QString file = m_exercise.pictureFile(row);
        if (!knownUnreadable(file))
            return false;
        unreadable << file;
        return true;
    });
    objectCount = int(rows.size());
    if (!unreadable.isEmpty()) {
        QStringList lines;
        for (const QString& file : std::as_const(unreadable))
            lines << QStringLiteral("Das Bild „%1“ kann nicht gelesen werden.").arg(file);
        inform(lines.join(QLatin1Char('\n')));
    }
    if (objectCount < MemoryGame::minimumEntries) {
        inform(memoryNotEnoughEntriesMessage());
        hideToMainWindow();
        return;
    }
    // The rules are fixed here for the whole game; later steps read m_variant and not the
    // controls.
    m_variant = {MemoryPairs(ComboBox1->currentIndex()), CheckBox3->isChecked()};
    if (m_variant.pairs == MemoryPairs::Sounds) {
        const QList<int> withSound = memorySoundRows(m_exercise, rows);
        if (withSound.size() < MemoryGame::minimumEntries) {
            inform(QStringLiteral("Für „Bild – Ton“ brauche ich mindestens 13 Objekte mit einem Ton, "
                                  "den ich selbst abspielen kann. Es wird „Bild – Bild“ gespielt."));
            ComboBox1->setCurrentIndex(int(MemoryPairs::Pictures));
            // Both the combo box and m_variant have to be changed, since setting the box does not
            // deal again.
            m_variant.pairs = MemoryPairs::Pictures;
        } else {
            rows = withSound;
            objectCount = int(rows.size());
        }
    }
    m_services.random.reseedFromClock();
    ListBox1->clear();
    QList<int> order = memoryDealOrder(rows, m_services.random);
    // Only for a player chosen now: a box ticked for another child stays hidden and does nothing.
    if (Players* who = players(); who && !who->player().isEmpty() && CheckBox4->isChecked())
        order = memoryWeakFirst(order, m_exercise, who->playerRecord());
    for (int row : order)
        ListBox1->addItem(QString::number(row)); // the deal, its first twelve the cards
    // The deal must come before the loops below: rowOnPicture needs it, and restCard shows faces
    // in the open variant only once the game is dealt.
    m_game.deal(order);
    m_twinSide = {};
    if (m_variant.pairs != MemoryPairs::Pictures)
        m_twinSide = memoryTwinSides(m_services.random);
    // Both pictures of an item carry the same row, so the first is enough to look it up. In the
    // picture variant the twins stay null images; isTwinCard is false there, so they are not used.
    for (int k = 0; k < MemoryGame::pairCount; ++k) {
        const int row = m_game.rowOnPicture(memoryPicturesOfItem(k)[0]);
        m_twins[k] = m_variant.pairs == MemoryPairs::Names
                         ? memoryNameCard(shownName(m_exercise.name(row)), findgame::pictureSize)
                     : m_variant.pairs == MemoryPairs::Sounds ? memorySpeakerCard(findgame::pictureSize)
                                                              : QImage();
    }
    for (int picture = 1; picture <= pictureCount; ++picture)
        restCard(picture);
    Label9->hide();

    QList<PictureLoads::Item> faces;
    for (int k = 0; k < MemoryGame::pairCount; ++k)
        faces.append({k, m_exercise.pictureFile(m_game.rowOnPicture(memoryPicturesOfItem(k)[0]))});
    m_loads->start(
        faces, findgame::pictureSize,
        [this](int k, const PictureCache::Result& result) {
            m_faces[k] = result.image;
            // Set for a failed decode as well. Together with a null image it lets showFace tell a
            // face that cannot be read from one that is still on its way.
            m_faceLoaded[k] = true;
            // A card turned before its face was ready shows it now.
            for (int picture : memoryPicturesOfItem(k))
                if (m_variant.open || picture == m_game.firstCard() || picture == m_game.secondCard())
                    showFace(picture);
        },
        [] {}, PictureLoads::Priority::Page);
}

// Without an image the card is left blank, except in the open variant while the face is still
// loading, when it shows its back. The load's callback in Button1Click calls this again for the
// cards that should be showing a face.
void TForm3::showFace(int picture)
{
    const int item = memoryItemOfPicture(picture);
    const QImage& face = isTwinCard(picture) ? m_twins[item] : m_faces[item];
    if (!face.isNull())
        image(picture)->setPicture(face);
    else if (m_faceLoaded[item])
        image(picture)->clear(); // still pairs by its key
    else if (m_variant.open)
        image(picture)->setPicture(artwork::cardBack()); // until the face is in
    else
        image(picture)->clear();
}

// The resting state is the face in the open variant and the back otherwise. Before a deal there is
// no row to show, so even the open variant gets the back.
void TForm3::restCard(int picture)
{
    if (m_variant.open && m_game.isDealt())
        showFace(picture);
    else
        image(picture)->setPicture(artwork::cardBack());
}

bool TForm3::isTwinCard(int picture) const
{
    const int item = memoryItemOfPicture(picture);
    if (m_variant.pairs == MemoryPairs::Pictures || item < 0)
        return false;
    // m_twinSide chooses which of the item's two pictures is the twin: true means the first, false
    // the second.
    return memoryPicturesOfItem(item)[m_twinSide[item] ? 0 : 1] == picture;
}

// The picture pairs pair by the stored picture path, as always; a picture and its twin by the entry.
QString TForm3::cardKey(int picture) const
{
    const int row = m_game.rowOnPicture(picture);
    // Two entries that share a picture file look the same on the table, so in this variant their
    // cards match each other. With names or sounds, rows 7 and 30 differ even if their picture is
    // the same, hence the row number as key.
    if (m_variant.pairs == MemoryPairs::Pictures)
        return m_exercise.picturePath(row);
    return QString::number(row);
}

// In the open variant a turned card looks like the others, so a frame shows the choice. It
// surrounds the visible picture rather than the box: a picture of 100 x 80 gets a mark of 112 x
// 92, with the 6 pixel border outside it. A card number of 0 hides the mark.
void TForm3::markOpenChoice()
{
    const int chosen[] = {m_game.firstCard(), m_game.secondCard()};
    for (int i = 0; i < 2; ++i) {
        QFrame* mark = m_openMarks[i];
        const bool on = m_variant.open && chosen[i] > 0;
        mark->setVisible(on);
        if (on) {
            PictureBox* box = image(chosen[i]);
            const QRect shown = box->hasPicture() ? box->pictureRect() : box->rect();
            mark->setGeometry(QRect(box->mapTo(this, shown.topLeft()), shown.size()).adjusted(-6, -6, 6, 6));
            mark->raise();
        }
    }
}

void TForm3::showMemoryChoices(bool on)
{
    CheckBox1->setVisible(on);
    CheckBox2->setVisible(on);
    ComboBox1->setVisible(on);
    CheckBox3->setVisible(on);
    const Players* who = players();
    CheckBox4->setVisible(on && who && !who->player().isEmpty());
}

// Memory turn: picture N shows its card's face.
void TForm3::memoryTurn(int n)
{
    const int row = m_game.rowOnPicture(n);
    // Counted per name, so both cards of an entry add to the same number; pairGone takes it out
    // for the tally.
    ++m_memoryClicks[m_exercise.name(row)];
    // Has to come before the calls below, because nameThePictures and markOpenChoice ask m_game
    // which cards are up.
    m_game.turn(n, cardKey(n));
    showFace(n);
    nameThePictures();
    markOpenChoice();
    if (m_variant.pairs == MemoryPairs::Sounds && isTwinCard(n))
        playEntrySound(row);
    // A disabled card loses the focus; the window holds it meanwhile, so that it does not jump
    // to another card, and the arrows go on from here.
    const int focused = focusedPicture();
    if (m_game.phase() == MemoryGame::Phase::OneCardUp) {
        if (focused == n)
            takeFocusBack();
        image(n)->setEnabled(false);
        return;
    }
    if (focused) {
        m_keyPicture = focused;
        takeFocusBack();
    }
    // With two cards up, no third may be turned until the check is done; enableAllPictures lifts
    // this.
    for (PictureBox* picture : m_images)
        picture->setEnabled(false);
    Timer1.start();
}

// Pair check.
void TForm3::Timer1Timer()
{
    // The timer repeats, and a second run would judge a turn that is already settled.
    Timer1.stop();
    const MemoryGame::Verdict verdict = m_game.judge();
    if (!verdict.pair) {
        endPairCheck();
        return;
    }
    if (CheckBox2->isChecked())
        playEntrySound(verdict.secondRow);
    // The pair stays up a second more; the window takes no input meanwhile.
    pauseThen(MemoryGame::pairShownMs, [this, verdict] { pairGone(verdict); });
}

// The cards are hidden before enableAllPictures runs, because that gives the focus back only to a
// card that is still visible.
void TForm3::pairGone(const MemoryGame::Verdict& verdict)
{
    image(verdict.first)->hide();
    image(verdict.second)->hide();
    setHits(hits + 1);
    enableAllPictures();
    const QString pairName = m_exercise.name(verdict.secondRow);
    // take also removes the count. If both cards carry this name, a pair found at the first
    // attempt hands over 2.
    m_tally.memoryPair(pairName, m_memoryClicks.take(pairName));
    if (CheckBox1->isChecked())
        inform(memoryPairFoundMessage(pairName));
    if (verdict.gameOver) {
        saveTally();
        enterResult(ScoreList::Memory, memoryResultText(tries, m_variant));
    }
    endPairCheck();
}

// Resets all 24 pictures, found ones included; that does not bring those back, since restCard
// changes only what a box shows and not whether it is visible.
void TForm3::endPairCheck()
{
    for (int picture = 1; picture <= pictureCount; ++picture)
        restCard(picture);
    markOpenChoice();
    enableAllPictures();
    nameThePictures();
}

void TForm3::enableAllPictures()
{
    for (PictureBox* picture : m_images)
        picture->setEnabled(true);
    // The card the keys turned last gets the focus back while it is still on the table.
    const int back = std::exchange(m_keyPicture, 0);
    // The focus returns only if the window itself still holds it; if the player has moved on to
    // another control, it stays there. m_keyPicture is already 0, so a second call for the same
    // turn does nothing here.
    if (back && image(back)->isVisible() && focusWidget() == this)
        image(back)->setFocus(Qt::OtherFocusReason);
}

// Stops the timer first, so that no pair check runs on a cleared game. m_variant keeps its value,
// which is why restCard also asks whether a game is dealt.
void TForm3::dropMemoryGame()
{
    Timer1.stop();
    m_keyPicture = 0;
    m_game.clear();
    m_faces = {};
    m_faceLoaded = {};
    m_twins = {};
    markOpenChoice();
}

void TForm3::Label6MouseMove()
{
    Label6->setHot(true);
}

void TForm3::Label7MouseMove()
{
    Label7->setHot(true);
}

void TForm3::Label8MouseMove()
{
    Label8->setHot(true);
}

void TForm3::HintergrundMouseMove()
{
    // The labels only switch their highlight on; it goes off when the pointer reaches the
    // background around them.
    Label6->setHot(false);
    Label7->setHot(false);
    Label8->setHot(false);
}

void TForm3::Label6Click()
{
    if (!scoreWindowLetsGo())
        return;
    stopPageLoad();
    dropMemoryGame();
    backToMainWindow();
}

void TForm3::Label7Click()
{
    if (!scoreWindowLetsGo())
        return;
    // Nothing of the games runs while the main window asks about unsaved changes.
    const bool pairCheckPending = Timer1.isActive();
    // Both states are noted before they are stopped, since afterwards nothing shows what was
    // running.
    const bool pageLoading = m_pageLoading;
    Timer1.stop();
    stopPageLoad();
    endProgram();
    QWidget* main = mainWindow();
    // No visible main window means that the program is really ending, so the memory game is
    // dropped and nothing is restarted.
    if (!main || !main->isVisible()) {
        dropMemoryGame();
        return;
    }
    // The main window stayed open (its save failed): the game goes on where it was.
    if (pageLoading)
        loadPage(currentPage);
    // The waiting time starts again from the full 1500 ms. An interrupted page load likewise
    // begins from scratch, with tries and hits at 0.
    if (pairCheckPending)
        Timer1.start();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // During the pause after a found pair the window takes no input, closing included.
    if (paused() || (isVisible() && !scoreWindowLetsGo())) {
        // Without ignore the window would close although the score window or the pause still holds
        // it.
        event->ignore();
        return;
    }
    Timer1.stop();
    // A load finishing while the window is hidden would report its unreadable files to nobody.
    stopPageLoad();
    PracticeWindow::closeEvent(event);
}
