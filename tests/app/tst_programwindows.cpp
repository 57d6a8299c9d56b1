// The test fixture of the five windows: built in the program's order, typed look-ups, and
// entries whose pictures the practice windows count as usable.
#include "editor/mainlayout.h"
#include "editor/tform1.h"
#include "exercise/exercise.h"
#include "multiplechoice/tform4.h"
#include "namelearning/tform2.h"
#include "pictures/tform3.h"
#include "scores/tform5.h"
#include "support/programwindows.h"
#include "ui/fonts.h"
#include "ui/stringgrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

using namespace Qt::StringLiterals;

class TestProgramWindows : public QObject
{
    Q_OBJECT
private slots:
    void fiveWindowsAsTheProgramMakesThem();
    void filledEntriesAreUsable();
    void picturesDifferByColour();
    void labelsOfTheEditorAndScoresArePlainText();
    void designFontsAreTheMetricTwins();
    void textsFitTheirControls_data();
    void textsFitTheirControls();
    void mainWindowStandsAsItsLayoutTable();
    void keptPlacesAreHiddenAndClearOfEveryControl();
    void nameBoardWaitTimesAreReadable();
};

void TestProgramWindows::fiveWindowsAsTheProgramMakesThem()
{
    ProgramWindows p;
    const QList<QWidget*> expected = {p.form1(), p.form2(), p.form3(), p.form4(), p.form5()};
    QCOMPARE(p.forms.forms(), expected);
    for (QWidget* w : expected)
        QVERIFY(w);
    QVERIFY(p.form1()->isVisible());
    for (QWidget* w : expected.mid(1))
        QVERIFY(w->isHidden());
    QCOMPARE(&p.form1()->exercise().table(), &p.form1()->StringGrid1->grid());
}

void TestProgramWindows::filledEntriesAreUsable()
{
    ProgramWindows p;
    QVERIFY(p.fillEntries(1, 3));
    QVERIFY(p.fillEntries(10, 11, {300, 200}));
    p.setEntry(5, ProgramWindows::entryName(5), u"Fotos\\Vögel\\Fehlt.png"_s);
    const Exercise& e = p.form1()->exercise();
    QCOMPARE(e.topic(), u"Vögel"_s);
    QCOMPARE(e.usableEntries(), (QList<int>{1, 2, 3, 10, 11}));
    QCOMPARE(e.name(2), u"Eintrag 2"_s);
    QCOMPARE(e.picturePath(2), u"Fotos\\Vögel\\Bild2.png"_s);
    const QImage picture(e.pictureFile(11));
    QCOMPARE(picture.size(), QSize(300, 200));
    QCOMPARE(picture.pixel(0, 0), ProgramWindows::pictureColour(11).rgb());
}

void TestProgramWindows::picturesDifferByColour()
{
    QSet<QRgb> colours;
    for (int n = 1; n <= 72; ++n)
        colours.insert(ProgramWindows::pictureColour(n).rgb());
    QCOMPARE(colours.size(), 72);
}

void TestProgramWindows::labelsOfTheEditorAndScoresArePlainText()
{
    // A name, topic or file name holding markup must show as typed, never as rich text.
    ProgramWindows p;
    p.setTopic(u"<b>Vögel</b>"_s);
    QVERIFY(p.fillEntries(1, 3));
    p.setEntry(2, u"<img src=\"x\">Amsel"_s, ProgramWindows::picturePath(u"<b>Vögel</b>"_s, 2));
    p.form5()->addResult(ScoreList::Memory, u"<i>24</i> Klicks!"_s);
    for (QWidget* window : {static_cast<QWidget*>(p.form1()), static_cast<QWidget*>(p.form5())}) {
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels)
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName() + u": "_s + label->text()));
    }
}

QTEST_MAIN(TestProgramWindows)
void TestProgramWindows::designFontsAreTheMetricTwins()
{
    // The controls are sized for Arial and Arial Narrow; Liberation Sans (Narrow) have their widths.
    QCOMPARE(QFontInfo(arialFont(16)).family(), u"Liberation Sans"_s);
    QCOMPARE(QFontInfo(narrowFont(16)).family(), u"Liberation Sans Narrow"_s);
    QCOMPARE(QFontInfo(narrowFont(16, true)).family(), u"Liberation Sans Narrow"_s);
}

namespace {

// Where the text of a control lies, in its parent's coordinates; empty for controls without text.
QRect textRect(QWidget* w)
{
    const QFontMetrics fm(w->font());
    QString text;
    int lead = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->text().contains(u'\n'))
            return {};
        text = label->text();
        const QRect c = label->contentsRect();
        const int width = fm.horizontalAdvance(text);
        int left = c.left() + label->margin();
        if (label->alignment() & Qt::AlignHCenter)
            left = c.center().x() - width / 2;
        else if (label->alignment() & Qt::AlignRight)
            left = c.right() - width;
        return QRect(w->mapToParent(QPoint(left, c.top())), QSize(width, c.height()));
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        text = static_cast<QAbstractButton*>(w)->text();
        const bool radio = qobject_cast<QRadioButton*>(w);
        lead = w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr,
                                       w) +
               w->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                       nullptr, w);
        return QRect(w->mapToParent(QPoint(0, 0)), QSize(lead + fm.horizontalAdvance(text), w->height()));
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (group->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        // The style places the title by its own measure; its text must fit the group.
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return QRect(w->mapToParent(title.topLeft()), QSize(fm.horizontalAdvance(group->title()), title.height()));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text().trimmed();
        if (text.isEmpty())
            return {};
        int width = fm.horizontalAdvance(text) + 4; // the frame
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
        const QPoint centre = w->geometry().center();
        return QRect(centre.x() - width / 2, w->y(), width, w->height());
    }
    return {};
}

QString shownText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    return {};
}

// The controls in the places the main window keeps for controls still to come.
QList<QWidget*> keptControls(TForm1& form)
{
    QList<QWidget*> kept;
    for (const mainlayout::Place& place : mainlayout::places()) {
        if (place.kept)
            kept << form.findChild<QWidget*>(QLatin1String(place.name));
    }
    return kept;
}

} // namespace

void TestProgramWindows::textsFitTheirControls_data()
{
    QTest::addColumn<bool>("keptShown");
    QTest::newRow("as at start") << false;
    // The controls still to come must fit their captions once they are shown.
    QTest::newRow("kept places shown") << true;
}

// With the design fonts, every text stays inside its control and off its neighbours: a text
// running out of its control is cut or lies over the next one.
void TestProgramWindows::textsFitTheirControls()
{
    QFETCH(bool, keptShown);
    ProgramWindows p;
    if (keptShown) {
        for (QWidget* w : keptControls(*p.form1()))
            w->show();
    }
    QStringList faults;
    for (QWidget* window : p.forms.forms()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QRect text = textRect(w);
            // A button clicked from code only is never seen.
            if (text.isEmpty() || !w->parentWidget() || (w->isHidden() && qobject_cast<QPushButton*>(w)))
                continue;
            const QString name = u"%1.%2.%3 \"%4\""_s.arg(window->objectName(), w->parentWidget()->objectName(),
                                                          w->objectName(), shownText(w));
            if (qobject_cast<QGroupBox*>(w)) { // a title over the band's top edge by design: its width only
                if (text.left() < w->x() || text.right() > w->geometry().right())
                    faults << name + u": title %1 wide in %2"_s.arg(text.width()).arg(w->width());
                continue;
            }
            if (!w->geometry().contains(text))
                faults << name + u": text %1 wide in %2"_s.arg(text.width()).arg(w->width());
            if (!w->parentWidget()->rect().contains(text))
                faults << name + u": text past its window or group"_s;
            for (QObject* o : w->parentWidget()->children()) {
                auto* other = qobject_cast<QWidget*>(o);
                // Not the background or the panel the control lies on.
                if (!other || other == w || other->isHidden() || w->isHidden() ||
                    other->geometry().contains(w->geometry()))
                    continue;
                if (text.intersects(other->geometry()))
                    faults << name + u": text runs into "_s + other->objectName();
            }
        }
    }
    for (const QString& fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), "texts that do not fit (above)");
}

namespace {

// The named controls of a window, without Qt's own parts of them and without its menus.
QList<QWidget*> namedControls(QWidget& window)
{
    QList<QWidget*> named;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            named << w;
    }
    return named;
}

QRect inWindow(QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

bool within(QWidget* w, const QStringList& names)
{
    for (; w; w = w->parentWidget()) {
        if (names.contains(w->objectName()))
            return true;
    }
    return false;
}

} // namespace

// Every placed control stands where the table says, on the parent it names: the desktop tests
// click by the table, and a control placed apart from it would be missed.
void TestProgramWindows::mainWindowStandsAsItsLayoutTable()
{
    ProgramWindows p;
    TForm1& form = *p.form1();
    QCOMPARE(form.size(), mainlayout::clientSize);
    QSet<QString> names;
    for (const mainlayout::Place& place : mainlayout::places()) {
        const QString name = QLatin1String(place.name);
        QVERIFY2(!names.contains(name), qPrintable(name + u" twice in the table"_s));
        names << name;
        QWidget* w = form.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->parentWidget()->objectName(), QLatin1String(place.parent));
        if (place.rect.isEmpty())
            QCOMPARE(w->pos(), place.rect.topLeft());
        else
            QCOMPARE(w->geometry(), place.rect);
    }
    // A control on the window or a group has its place in the table, except those placed by rule.
    const QStringList byRule = {u"Image1"_s, u"Button11"_s, u"StringGrid2"_s, // the background, never shown, scratch
                                u"Label1"_s, u"Label2"_s,   u"Label3"_s};     // group titles, as wide as the group
    for (QWidget* w : namedControls(form)) {
        const bool onWindowOrGroup = w->parentWidget() == &form || qobject_cast<QGroupBox*>(w->parentWidget());
        QVERIFY2(!onWindowOrGroup || names.contains(w->objectName()) || byRule.contains(w->objectName()),
                 qPrintable(w->objectName() + u" is placed apart from the table"_s));
    }
}

// The places kept for the next controls: hidden buttons with their captions, inside their group
// (or the window), and, shown, over no other control of the window nor past its edge.
void TestProgramWindows::keptPlacesAreHiddenAndClearOfEveryControl()
{
    ProgramWindows p;
    TForm1& form = *p.form1();
    const QMap<QString, std::pair<QString, QString>> expected = {{u"Button21"_s, {u"GroupBox2"_s, u"Übersicht"_s}}};
    const QList<QWidget*> kept = keptControls(form);
    QCOMPARE(kept.size(), expected.size());
    for (QWidget* w : kept) {
        QVERIFY(w);
        auto* button = qobject_cast<QPushButton*>(w);
        QVERIFY2(button, qPrintable(w->objectName()));
        QVERIFY2(expected.contains(w->objectName()), qPrintable(w->objectName()));
        const auto& [group, caption] = expected.value(w->objectName());
        QCOMPARE(button->text(), caption);
        QVERIFY2(w->isHidden(), qPrintable(caption));
        QCOMPARE(w->parentWidget()->objectName(), group);
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(caption));
    }
    // The rows of "Namen zum Drucken exportieren" and "Blätter drucken" come with the table.
    QCOMPARE(form.Button22->y(), form.Button13->y());

    for (QWidget* w : kept)
        w->show();
    // Over the controls by design: the help text and the notice when shown, the picture at its
    // own size, the background; and the display refresh, which is never shown.
    const QStringList over = {u"Memo1"_s, u"Memo2"_s, u"Panel2"_s, u"Image1"_s, u"Button11"_s};
    QStringList faults;
    const QList<QWidget*> controls = namedControls(form);
    for (QWidget* a : controls) {
        if (within(a, over))
            continue;
        if (!form.rect().contains(inWindow(a)))
            faults << a->objectName() + u" past the window's edge"_s;
        for (QWidget* b : controls) {
            if (a == b || within(b, over) || a->isAncestorOf(b) || b->isAncestorOf(a) ||
                a->objectName() > b->objectName())
                continue;
            // A control of the window may lie on a group, as the play button does.
            const auto liesOn = [](QWidget* control, QWidget* group) {
                return qobject_cast<QGroupBox*>(group) && inWindow(group).contains(inWindow(control));
            };
            if (inWindow(a).intersects(inWindow(b)) && !liesOn(a, b) && !liesOn(b, a))
                faults << a->objectName() + u" over "_s + b->objectName();
        }
    }
    for (const QString& fault : std::as_const(faults))
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), "controls over each other (above)");
}

// The wait times on the name board's dark band: white like the labels beside them, and clear
// of the group's frame line.
void TestProgramWindows::nameBoardWaitTimesAreReadable()
{
    ProgramWindows p;
    auto* group = p.form2()->findChild<QGroupBox*>(u"RadioGroup1"_s);
    QVERIFY(group);
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
    QCOMPARE(group->palette().color(QPalette::WindowText), QColor(Qt::white));
    const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 2);
    for (QRadioButton* radio : radios) {
        QCOMPARE(radio->palette().color(QPalette::WindowText), QColor(Qt::white));
        const int lineHeight = QFontMetrics(radio->font()).height();
        const int textBottom = radio->y() + (radio->height() + lineHeight) / 2;
        QVERIFY2(
            textBottom < frame.bottom(),
            qPrintable(u"%1: text to %2, frame line at %3"_s.arg(radio->text()).arg(textBottom).arg(frame.bottom())));
    }
}

#include "tst_programwindows.moc"
