// The name board.
#include "tform2.h"

#include "exercise/shownname.h"
#include "namelearning/boardgrid.h"
#include "namelearning/boardshuffle.h"
#include "ui/artwork.h"
#include "ui/controls.h"
#include "ui/entrysound.h"
#include "ui/fonts.h"
#include "ui/picturebox.h"
#include "ui/placenavigation.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

namespace {

void paintBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Pointer moves over a control without a move handler stay there, as they do on the board's
// platform; otherwise they would reach the window's own handler and empty the text viewer.
void keepPointerMoves(QWidget* w)
{
    w->setAttribute(Qt::WA_NoMousePropagation);
}

constexpr int kShortWait = 2000;
constexpr int kLongWait = 3000;

} // namespace

TForm2::TForm2(Services& services, FormRegistry& forms, const Exercise& exercise, QWidget* parent)
    : PracticeWindow(services, forms, exercise, QStringLiteral("Form2"), parent),
      // Few decodes in flight: a large picture takes tens of megabytes while it is decoded.
      m_loads(services.pictures, nullptr, qBound(1, QThread::idealThreadCount() - 1, 3))
{
    setWindowTitle(QStringLiteral("Quillbramen Namfindel"));
    resize(1008, 718);
    setMouseTracking(true);
    paintBackground(this, normalColour);
    buildControls();
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::buildControls()
{
    artwork::registerResources();
    backwiealle = makeBackground(QStringLiteral("backwiealle"), QImage());
    backwiealle->setPictureSource([] { return artwork::mottledBackground(); }); // decoded when first shown
    keepPointerMoves(backwiealle);
    connect(backwiealle, &PictureBox::mouseMoved, this, &TForm2::backwiealleMouseMove);

    Bildanzeiger = new QFrame(this);
    Bildanzeiger->setObjectName(QStringLiteral("Bildanzeiger"));
    Bildanzeiger->setGeometry(197, 64, 613, 422);
    Bildanzeiger->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bildanzeiger->setLineWidth(6);
    paintBackground(Bildanzeiger, viewerColour);
    keepPointerMoves(Bildanzeiger);

    Image1 = new PictureBox(Bildanzeiger);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(11, 11, 591, 400);
    Image1->setProportional(true);
    Image1->setCenter(true);

    Textanzeiger = new QLabel(this);
    Textanzeiger->setObjectName(QStringLiteral("Textanzeiger"));
    Textanzeiger->setGeometry(197, 497, 612, 48);
    Textanzeiger->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Textanzeiger->setLineWidth(6);
    Textanzeiger->setTextFormat(Qt::PlainText);
    Textanzeiger->setAlignment(Qt::AlignCenter);
    Textanzeiger->setFont(arialFont(24));
    paintBackground(Textanzeiger, viewerColour);
    keepPointerMoves(Textanzeiger);

    const std::array<QPoint, 72> places = boardgrid::startPlaces();
    for (int n = 1; n <= 72; ++n) {
        auto* p = new ClickPanel(QStringLiteral("Panel%1").arg(n), QStringLiteral("Das ist?"), this);
        // A raised inner bevel inside a lowered outer one, 4 px each.
        p->setFrameStyle(QFrame::Box | QFrame::Sunken);
        p->setLineWidth(4);
        p->setMidLineWidth(0);
        p->setFont(narrowFont(19));
        p->setColour(normalColour);
        p->setGeometry(QRect(places[n - 1], boardgrid::panelSize));
        keepPointerMoves(p);
        // By keys only, so a click shows no focus: pointer play looks as it always did.
        p->setFocusPolicy(Qt::TabFocus);
        p->installEventFilter(this);
        connect(p, &ClickPanel::mouseMoved, this, [this, n] { PanelMouseMove(n); });
        connect(p, &ClickPanel::clicked, this, [this, n] { PanelClick(n); });
        m_panels[n - 1] = p;
    }

    RadioGroup1 = new QGroupBox(QStringLiteral("Warten auf den Namen"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // Room under the radio texts for the frame's bottom line; white on the band like the labels.
    RadioGroup1->setGeometry(448, -3, 189, 42);
    RadioGroup1->setFont(narrowFont(16, true));
    QPalette onBand = RadioGroup1->palette();
    onBand.setColor(QPalette::WindowText, Qt::white);
    RadioGroup1->setPalette(onBand);
    keepPointerMoves(RadioGroup1);
    RadioButton2 = new QRadioButton(QStringLiteral("2 Sek."), RadioGroup1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(6, 19, 87, 18);
    RadioButton3 = new QRadioButton(QStringLiteral("3 Sek."), RadioGroup1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setGeometry(93, 19, 86, 18);
    RadioButton3->setChecked(true);
    RadioButton2->setFocusPolicy(Qt::TabFocus);
    RadioButton3->setFocusPolicy(Qt::TabFocus);

    CheckBox1 = new QCheckBox(QStringLiteral("Mischomatik"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(267, 8, 142, 27);
    CheckBox1->setLayoutDirection(Qt::RightToLeft); // the box to the right of the text
    CheckBox1->setFont(narrowFont(19, true));
    CheckBox1->setToolTip(QStringLiteral("Mischt alle 7 Versuche automatisch"));
    CheckBox1->setFocusPolicy(Qt::TabFocus);
    keepPointerMoves(CheckBox1);

    Button3 = new QPushButton(QStringLiteral("Pos. mischen"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(928, 40, 78, 40);
    Button3->setToolTip(QStringLiteral("Mischt die Positionen, kennst du die Dinge immer noch?"));
    Button3->hide(); // an action clicked from code only
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);

    const auto clickLabel = [this](const char* name, const QString& caption, QPoint at) {
        auto* label = new ClickLabel(QString::fromLatin1(name), caption, this);
        label->setFont(narrowFont(19, true));
        label->move(at);
        label->adjustSize();
        label->setFocusPolicy(Qt::TabFocus);
        keepPointerMoves(label);
        return label;
    };
    Label2 = clickLabel("Label2", QStringLiteral("Positionen manuell mischen"), {16, 8});
    Label6 = clickLabel("Label6", QStringLiteral("zurück"), {736, 8});
    Label7 = clickLabel("Label7", QStringLiteral("Programmende"), {816, 8});
    connect(Label2, &ClickLabel::mouseMoved, this, &TForm2::Label2MouseMove);
    connect(Label6, &ClickLabel::mouseMoved, this, &TForm2::Label6MouseMove);
    connect(Label7, &ClickLabel::mouseMoved, this, &TForm2::Label7MouseMove);
    connect(Label2, &ClickLabel::clicked, this, &TForm2::Label2Click);
    connect(Label6, &ClickLabel::clicked, this, &TForm2::Label6Click);
    connect(Label7, &ClickLabel::clicked, this, &TForm2::Label7Click);
    // Tab: the wait, the panels, then the controls of the band.
    QList<QWidget*> order{RadioButton2, RadioButton3};
    order += QList<QWidget*>(m_panels.begin(), m_panels.end());
    order += {CheckBox1, Label2, Label6, Label7};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    setWayBack(Label6);
    setPlaceFamily([this] { return QList<QWidget*>(m_panels.begin(), m_panels.end()); });

    Label1 = new QLabel(
        QStringLiteral("Name nicht gewußt, klicke auf den Schalter und versuche es später noch einmal!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(narrowFont(19));
    Label1->move(208, 40);
    Label1->adjustSize();
    keepPointerMoves(Label1);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
}

ClickPanel* TForm2::panel(int entry) const
{
    return entry >= 1 && entry <= 72 ? m_panels[entry - 1] : nullptr;
}

QSize TForm2::pictureBox() const
{
    return Image1->size() * devicePixelRatioF();
}

// ---- Creation, showing, back and end ----

void TForm2::FormCreate()
{
    takeLevel(FormStyle::StayOnTop);
    revealCount = 0;
    Timer1.stop();
    Timer1.setInterval(kLongWait);
    takeMainWindowStateAndSize();
}

void TForm2::launch()
{
    // The main window's call waits for the board in the program's own terms: nothing else of
    // the program takes input until the board is left.
    if (!isVisible())
        setWindowModality(Qt::ApplicationModal);
    PracticeWindow::launch();
}

// Panel positions, the counts, the picture, the text, the wait and the controls stay as they were.
void TForm2::FormShow()
{
    for (ClickPanel* p : m_panels)
        p->show();
    for (ClickPanel* p : m_panels)
        p->setColour(normalColour);
    for (int n = 1; n <= 72; ++n)
        if (!m_exercise.hasPictureFile(n))
            panel(n)->hide();
    nameThePanels();
    coverMainWindow();
    takeTopLevelFromMainWindow();
    m_reportedPictures.clear();
    m_failedSounds.clear();
    applyNameReveal();
    startKeyboardPlayAfresh(RadioGroup1->isHidden() ? static_cast<QWidget*>(CheckBox1) : RadioButton2);
    if (prefetchOnShow)
        prefetchPictures();
}

// Only a change in the settings sets the wait: showing the board again keeps the child's choice.
void TForm2::applyNameReveal()
{
    const NameReveal wanted = options().nameReveal;
    RadioGroup1->setVisible(wanted != NameReveal::OnClick);
    if (wanted == m_appliedReveal)
        return;
    m_appliedReveal = wanted;
    if (wanted == NameReveal::AfterTwoSeconds) {
        RadioButton2->setChecked(true);
        Timer1.setInterval(kShortWait);
    } else if (wanted == NameReveal::AfterThreeSeconds) {
        RadioButton3->setChecked(true);
        RadioButton2->setFocusPolicy(Qt::TabFocus);
        RadioButton3->setFocusPolicy(Qt::TabFocus);
        Timer1.setInterval(kLongWait);
    } else {
        Timer1.stop();
        m_waitStartedFor = 0;
    }
}

void TForm2::Label6Click()
{
    backToMainWindow();
}

void TForm2::Label7Click()
{
    endProgram();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    m_loads.cancel();
    m_hoverDecoding.clear();
    PracticeWindow::closeEvent(event); // gives the main window its level back
}

// ---- Hover, wait and reveal ----

void TForm2::PanelMouseMove(int N)
{
    currentEntry = N;
    if (!m_exercise.hasPictureFile(N)) {
        Image1->clear();
        return;
    }
    const QString path = m_exercise.pictureFile(N);
    if (const auto known = m_services.pictures.cached(path, pictureBox())) {
        if (known->image.isNull()) {
            // Like a missing file: a wait running from another panel goes on.
            Image1->clear();
            unreadablePicture(path, known->error);
            return;
        }
        if (Image1->picture().cacheKey() != known->image.cacheKey())
            Image1->setPicture(known->image);
        startWait(0);
    } else {
        // Only the hovered panel's picture is shown, so the old one goes at once.
        Image1->clear();
        decodeForHover(N, path);
        startWait(N);
    }
    if (!waitingForSound() && !clickedSoundGoesOn(N))
        stopSound();
}

// "beim Klicken": the hand that clicked moves a little on; the name it asked for is still heard.
bool TForm2::clickedSoundGoesOn(int N) const
{
    return options().nameReveal == NameReveal::OnClick && m_soundPlaying && m_soundEntry == N;
}

// Enabling is idempotent: a running wait goes on and counts from its first move.
void TForm2::startWait(int entry)
{
    if (options().nameReveal == NameReveal::OnClick)
        return;
    if (waitingForSound()) {
        // The wait starts when the sound is over, if the pointer is still on a panel then.
        m_waitAfterSound = true;
        return;
    }
    if (Timer1.isActive())
        return;
    Timer1.start();
    m_waitStartedFor = entry;
}

void TForm2::decodeForHover(int entry, const QString& localPath)
{
    if (m_hoverDecoding.contains(localPath))
        return;
    m_hoverDecoding.insert(localPath);
    // Later hovers go first, and all of them before the background prefetch.
    m_loads.start(
        {{entry, localPath}}, pictureBox(),
        [this, localPath](int n, const PictureCache::Result& result) { takeDecodedPicture(n, localPath, result); },
        nullptr, PictureLoads::Priority::Hover);
}

void TForm2::takeDecodedPicture(int entry, const QString& localPath, const PictureCache::Result& result)
{
    m_hoverDecoding.remove(localPath);
    // A picture that comes after the pointer moved on stays in the cache only.
    if (currentEntry == entry && isVisible() && m_exercise.pictureFile(entry) == localPath) {
        if (result.image.isNull()) {
            Image1->clear();
            if (Timer1.isActive() && m_waitStartedFor == entry) {
                Timer1.stop();
                m_waitStartedFor = 0;
            }
            unreadablePicture(localPath, result.error);
        } else {
            Image1->setPicture(result.image);
        }
    }
    emit pictureArrived(entry);
}

void TForm2::unreadablePicture(const QString& localPath, const QString& error)
{
    if (m_reportedPictures.contains(localPath))
        return;
    m_reportedPictures.insert(localPath);
    reportError(error);
}

void TForm2::prefetchPictures()
{
    const QSize box = pictureBox();
    QList<PictureLoads::Item> items;
    for (int n = 1; n <= 72; ++n) {
        if (panel(n)->isHidden())
            continue;
        const QString path = m_exercise.pictureFile(n);
        if (!m_services.pictures.cached(path, box))
            items.append({n, path});
    }
    // Only kept: a hover asks the cache again.
    m_loads.start(items, box, nullptr, nullptr);
}

void TForm2::Timer1Timer()
{
    // Stopped first: a box about the sound runs the event loop, in which a running wait would
    // elapse again and reveal and count a second time.
    Timer1.stop();
    m_waitStartedFor = 0;
    // The interval is read only here, so a new choice applies from the wait after the next.
    if (RadioButton2->isChecked())
        Timer1.setInterval(kShortWait);
    else if (RadioButton3->isChecked())
        Timer1.setInterval(kLongWait);
    reveal();
}

void TForm2::reveal()
{
    if (ClickPanel* p = panel(currentEntry))
        p->setColour(revealedColour);
    const QString shown = shownName(m_exercise.name(currentEntry));
    const bool sameText = Textanzeiger->text() == shown;
    Textanzeiger->setText(shown);
    // A screen reader reads the viewer out at every reveal, the same name again too.
    if (sameText) {
        QAccessibleEvent said(Textanzeiger, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&said);
    }
    if (panel(currentEntry))
        m_tally.reveal(m_exercise.name(currentEntry));
    nameThePanels();
    playRevealSound(currentEntry);
    if (boardshuffle::countReveal(revealCount) && CheckBox1->isChecked())
        Button3->click();
}

void TForm2::playRevealSound(int entry)
{
    const QString stored = m_exercise.soundPath(entry);
    if (stored.isEmpty())
        return;
    const QString local = m_exercise.soundFile(entry);
    if (m_failedSounds.contains(local))
        return;
    QPointer<TForm2> self(this);
    const int token = ++m_soundToken;
    m_soundEntry = entry;
    m_soundPlaying = false;
    m_waitAfterSound = false;
    m_soundPlaying = playSoundOfEntry(
        m_services, *this, m_exercise.rootFor(stored), stored, m_exercise.name(entry), entry,
        [self, local](const QString& reason) {
            if (self)
                self->reportSoundOnce(local, reason);
        },
        [self, token] {
            if (self)
                self->revealSoundOver(token);
        });
}

void TForm2::revealSoundOver(int token)
{
    // The end of an older reveal's sound says nothing about the one playing now.
    if (token != m_soundToken)
        return;
    m_soundPlaying = false;
    if (std::exchange(m_waitAfterSound, false) && isVisible() && m_exercise.hasPictureFile(currentEntry))
        startWait(0);
}

void TForm2::reportSoundOnce(const QString& localPath, const QString& reason)
{
    if (m_failedSounds.contains(localPath))
        return;
    m_failedSounds.insert(localPath);
    inform(reason);
}

// ---- Clicks, background and labels ----

void TForm2::PanelClick(int N)
{
    if (options().nameReveal != NameReveal::OnClick) {
        panel(N)->setColour(normalColour);
        nameThePanels();
        return;
    }
    // "beim Klicken": the click reveals the name the picture shows, once its sound may be cut.
    if (!m_exercise.hasPictureFile(N) || waitingForSound())
        return;
    currentEntry = N;
    reveal();
}

void TForm2::backwiealleMouseMove()
{
    Textanzeiger->clear();
    Label6->setHot(false);
    Label7->setHot(false);
    Label2->setHot(false);
    Timer1.stop();
    m_waitStartedFor = 0;
    m_waitAfterSound = false;
}

void TForm2::FormMouseMove()
{
    Textanzeiger->clear();
}

void TForm2::mouseMoveEvent(QMouseEvent* event)
{
    PracticeWindow::mouseMoveEvent(event);
    FormMouseMove();
}

void TForm2::Label2MouseMove()
{
    Label2->setHot(true);
}

void TForm2::Label6MouseMove()
{
    Label6->setHot(true);
}

void TForm2::Label7MouseMove()
{
    Label7->setHot(true);
}

// ---- Position shuffling ----

void TForm2::Label2Click()
{
    Button3->click();
}

void TForm2::Button3Click()
{
    std::array<QPoint, 72> places;
    for (int i = 0; i < 72; ++i)
        places[i] = m_panels[i]->pos();
    places = boardshuffle::shuffleBoard(places);
    for (int i = 0; i < 72; ++i)
        m_panels[i]->move(places[i]);
    nameThePanels();
}

void TForm2::nameThePanels()
{
    QList<QRect> places;
    for (const ClickPanel* p : m_panels)
        places << (p->isHidden() ? QRect() : p->geometry());
    const QList<int> order = placenavigation::readingOrder(places);
    for (int k = 0; k < order.size(); ++k) {
        const int n = order[k] + 1;
        QString name = QStringLiteral("Feld %1 von %2").arg(k + 1).arg(order.size());
        // Revealed, the name is no longer the question.
        if (panel(n)->colour() == revealedColour)
            name += QStringLiteral(", ") + m_exercise.name(n);
        if (panel(n)->accessibleName() != name)
            panel(n)->setAccessibleName(name);
    }
}

// A panel that the keys give the focus is hovered, as the pointer's move would.
bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byKeys =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason;
        for (int n = 1; n <= 72; ++n)
            if (watched == m_panels[n - 1] && byKeys && isVisible())
                PanelMouseMove(n);
    }
    return PracticeWindow::eventFilter(watched, event);
}
