// The settings window.
#include "tform1_settings.h"

#include "editor/tform1.h"
#include "platform/formstyle.h"
#include "ui/fonts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds the settings window in code, fills its controls from a PracticeOptions, reads them back
// into a new one and joins the window to the main form. Button20Click creates the window at first
// use and calls showOptions before it shows it. Button1Click hands chosenOptions to the save
// callback, which leads to takePracticeOptions, and closes the window only when the callback
// returns true. The stored PIN text waits in m_pin, so saving with an empty PIN field gives it
// back unchanged. A typed PIN is taken only when a salt source has been set.
QLabel* explanation(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(arialFont(13));
    // Indents the text under the option it explains; the PIN row uses the same 24 pixels.
    label->setContentsMargins(24, 0, 0, 6);
    // palette() gives a const reference, so a copy is changed and set back.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(70, 70, 70));
    label->setPalette(p);
    return label;
}

// The object name lets findChild reach the box. It passes through QLatin1String, so it must stay
// within Latin-1, while captions with umlauts come as QString.
QCheckBox* option(const char* name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(narrowFont(19, true));
    return box;
}

// Qt makes radio buttons with the same parent exclude each other, so buttons of one group must be
// given the same `parent`.
QRadioButton* choice(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(arialFont(16));
    return button;
}

} // namespace

// Every control gets the window or RadioGroup1 as parent, so Qt deletes it with the window and the
// plain member pointers need no clean-up.
SettingsWindow::SettingsWindow(const PracticeOptions& options, std::function<bool(const PracticeOptions&)> save,
                               QWidget* parent)
    : QDialog(parent), m_save(std::move(save))
{
    setObjectName(QStringLiteral("Einstellungen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    auto* games = new QLabel(QStringLiteral("Multiple Choice und Lernspiele"), this);
    games->setFont(arialFont(16));
    column->addWidget(games);
    CheckBox1 = option("CheckBox1", QStringLiteral("Namen vorsprechen"), this);
    column->addWidget(CheckBox1);
    column->addWidget(explanation(QStringLiteral("Der Ton des gesuchten Namens wird bei jeder neuen Runde "
                                                 "abgespielt. Der Lautsprecher oder die Taste R wiederholt ihn."),
                                  this));
    CheckBox2 = option("CheckBox2", QStringLiteral("Rückmeldung"), this);
    column->addWidget(CheckBox2);
    column->addWidget(explanation(QStringLiteral("Ein grüner Rahmen und ein heller Ton zeigen eine richtige Wahl, "
                                                 "ein roter Rahmen und ein tiefer Ton eine falsche."),
                                  this));

    auto* board = new QLabel(QStringLiteral("Lerne die Namen"), this);
    board->setFont(arialFont(16));
    column->addSpacing(8);
    column->addWidget(board);
    RadioGroup1 = new QGroupBox(QStringLiteral("Name zeigen"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setFont(narrowFont(19, true));
    auto* choices = new QHBoxLayout(RadioGroup1);
    RadioButton1 = choice("RadioButton1", QStringLiteral("nach 2 Sek."), RadioGroup1);
    RadioButton2 = choice("RadioButton2", QStringLiteral("nach 3 Sek."), RadioGroup1);
    RadioButton3 = choice("RadioButton3", QStringLiteral("beim Klicken"), RadioGroup1);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        choices->addWidget(b);
    column->addWidget(RadioGroup1);
    CheckBox3 = option("CheckBox3", QStringLiteral("Ton abwarten"), this);
    column->addWidget(CheckBox3);
    column->addWidget(
        explanation(QStringLiteral("Die nächste Wartezeit beginnt erst, wenn der Ton des Namens zu Ende ist."), this));

    auto* players = new QLabel(QStringLiteral("Lernstand"), this);
    players->setFont(arialFont(16));
    column->addSpacing(8);
    column->addWidget(players);
    CheckBox4 = option("CheckBox4", QStringLiteral("Wer spielt?"), this);
    column->addWidget(CheckBox4);
    column->addWidget(explanation(QStringLiteral("Beim Öffnen eines Spiels wählt das Kind seinen Namen. Das Programm "
                                                 "merkt sich, welche Namen es noch verwechselt, und bietet nach dem "
                                                 "Spiel „Speichern und üben“ an."),
                                  this));

    CheckBox5 = option("CheckBox5", QStringLiteral("Übersicht ohne PIN"), this);
    column->addWidget(CheckBox5);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setFont(arialFont(16));
    Edit1->setMaxLength(32);
    Edit1->setAccessibleName(QStringLiteral("Neue PIN für die Übersicht"));
    // Created without a parent; addLayout below hands it to the column, which then owns it.
    auto* pinRow = new QHBoxLayout;
    pinRow->setContentsMargins(24, 0, 0, 0);
    auto* pinLabel = new QLabel(QStringLiteral("Neue PIN:"), this);
    pinLabel->setFont(arialFont(16));
    pinLabel->setBuddy(Edit1);
    pinRow->addWidget(pinLabel);
    pinRow->addWidget(Edit1, 1);
    column->addLayout(pinRow);
    column->addWidget(explanation(QStringLiteral("„Übersicht“ zeigt den Lernstand aller Kinder. Mit einer PIN öffnet "
                                                 "sie sich erst nach deren Eingabe. Leer gelassen bleibt die PIN, "
                                                 "wie sie ist."),
                                  this));
    // A PIN typed means one is wanted; none wanted leaves nothing typed.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited reports only the user's typing, not clear() or setText(), so the clearing in
        // the next handler does not come back here.
        if (!text.isEmpty())
            CheckBox5->setChecked(false);
    });
    // toggled also follows setChecked, so showOptions can trigger this too. Unticking leaves the
    // field alone, which keeps the first typed character when the handler above unticks the box.
    connect(CheckBox5, &QCheckBox::toggled, this, [this](bool none) {
        if (none)
            Edit1->clear();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("Speichern"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter in the PIN field therefore saves.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setFont(arialFont(16));
        b->setMinimumSize(120, 34);
        buttons->addWidget(b);
    }
    column->addSpacing(8);
    column->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &SettingsWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &SettingsWindow::Button2Click);

    // Its size follows its contents: nothing to gain by making it larger.
    constexpr int width = 480;
    // The explanations wrap, so the height depends on the width. This must come after everything
    // has been added to the column, or the later rows would not be counted.
    setFixedSize(width, column->totalHeightForWidth(width));
    showOptions(options);
}

// The radio buttons need no special order. Qt ignores setChecked(false) on the checked button of a
// group, and checking another one releases it: going from RadioButton1 to OnClick, the first call
// does nothing and the third moves the mark.
void SettingsWindow::showOptions(const PracticeOptions& options)
{
    CheckBox1->setChecked(options.speakNames);
    CheckBox2->setChecked(options.feedback);
    RadioButton1->setChecked(options.nameReveal == NameReveal::AfterTwoSeconds);
    RadioButton2->setChecked(options.nameReveal == NameReveal::AfterThreeSeconds);
    RadioButton3->setChecked(options.nameReveal == NameReveal::OnClick);
    CheckBox3->setChecked(options.waitForSound);
    CheckBox4->setChecked(options.askPlayer);
    // Kept because no control shows the stored PIN; chosenOptions returns it when nothing new is
    // chosen.
    m_pin = options.overviewPin;
    CheckBox5->setChecked(m_pin.isEmpty());
    // Needed besides the toggled handler, which clears only on ticking: with a stored PIN the box
    // is off and text from an earlier visit would remain.
    Edit1->clear();
}

// Changes nothing in the window. With a typed PIN each call asks for a fresh salt, so two calls
// can give different PIN texts for the same input.
PracticeOptions SettingsWindow::chosenOptions() const
{
    PracticeOptions o;
    o.speakNames = CheckBox1->isChecked();
    o.feedback = CheckBox2->isChecked();
    // RadioButton2 is not asked: three seconds is also the result if no button is checked.
    o.nameReveal = RadioButton1->isChecked()   ? NameReveal::AfterTwoSeconds
                   : RadioButton3->isChecked() ? NameReveal::OnClick
                                               : NameReveal::AfterThreeSeconds;
    o.waitForSound = CheckBox3->isChecked();
    o.askPlayer = CheckBox4->isChecked();
    // The tick wins over the field and yields an empty PIN text. Otherwise a typed PIN is turned
    // into its stored form, and an empty field keeps the old one.
    if (CheckBox5->isChecked())
        o.overviewPin.clear();
    else if (!Edit1->text().isEmpty() && m_salt)
        o.overviewPin = settings::pinText(Edit1->text(), m_salt());
    else
        o.overviewPin = m_pin;
    return o;
}

// When the callback returns false the window stays open with its entries as they are.
void SettingsWindow::Button1Click()
{
    if (m_save(chosenOptions()))
        accept();
}

void SettingsWindow::Button2Click()
{
    reject();
}

// ---- The main window's side ----

void TForm1::Button20Click()
{
    // Closing only hides the window, so later clicks reuse the same object and its callbacks.
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsWindow(
            m_settings.practice,
            [this](const PracticeOptions& options) {
                // The result is true even if writing the file fails: the options are in force by
                // then, and the user has been told.
                takePracticeOptions(options);
                return true;
            },
            this);
        m_settingsWindow->setSaltSource([this] {
            m_services.random.reseedFromClock();
            QString salt;
            // One draw gives one hexadecimal digit, so 11 adds "b"; sixteen rounds give the length
            // the header states.
            for (int i = 0; i < 16; ++i)
                salt += QString::number(m_services.random.below(16), 16);
            return salt;
        });
        // Nothing else of the program takes input while the options change under it.
        m_settingsWindow->setWindowModality(Qt::ApplicationModal);
    }
    // What was saved, not what a cancelled visit left in the controls.
    m_settingsWindow->showOptions(m_settings.practice);
    setDialogStyle(m_settingsWindow);
    // show() returns at once, unlike exec(); the choice arrives later through the save callback.
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

// The options take effect in memory first and stay there when the file cannot be written.
void TForm1::takePracticeOptions(const PracticeOptions& options)
{
    m_settings.practice = options;
    // Into the file that wins over the others: the user's own, or the portable copy's.
    const QStringList& files = m_exercise->folders().settingsFiles();
    // This text stands when there is no settings file to try, since savePractice is then not
    // called.
    QString error = QStringLiteral("Die Einstellungen können nicht gespeichert werden.");
    // The empty check must come first, because first() needs a non-empty list. The message belongs
    // to the settings window once that exists, as it is the modal one in front.
    if (files.isEmpty() || !settings::savePractice(files.first(), options, &error))
        m_services.dialogs.information(m_settingsWindow ? static_cast<QWidget&>(*m_settingsWindow)
                                                        : static_cast<QWidget&>(*this),
                                       error + QStringLiteral(" Die Einstellungen gelten, bis das Programm endet."));
}

// Null until Button20Click has run for the first time.
SettingsWindow* TForm1::settingsWindow() const
{
    return m_settingsWindow;
}
