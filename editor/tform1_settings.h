// "Einstellungen": the window in which a teacher chooses how the games help a child who cannot
// read yet. It opens above the main window, which takes the options when they are saved.
#pragma once

#include "exercise/settings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SettingsWindow : public QDialog
{
    Q_OBJECT
public:
    // `save` keeps the chosen options and tells whether the window may close.
    SettingsWindow(const PracticeOptions& options, std::function<bool(const PracticeOptions&)> save, QWidget* parent);

    // Shows `options` in the controls, as the window opens.
    void showOptions(const PracticeOptions& options);
    PracticeOptions chosenOptions() const;
    // Where the salt of a new PIN comes from: 16 hexadecimal digits.
    void setSaltSource(std::function<QString()> salt) { m_salt = std::move(salt); }

    QCheckBox* CheckBox1;       // "Namen vorsprechen"
    QCheckBox* CheckBox2;       // "Rückmeldung"
    QGroupBox* RadioGroup1;     // "Name zeigen"
    QRadioButton* RadioButton1; // "nach 2 Sek."
    QRadioButton* RadioButton2; // "nach 3 Sek."
    QRadioButton* RadioButton3; // "beim Klicken"
    QCheckBox* CheckBox3;       // "Ton abwarten"
    QCheckBox* CheckBox4;       // "Wer spielt?"
    QCheckBox* CheckBox5;       // "Übersicht ohne PIN"
    QLineEdit* Edit1;           // a new PIN for "Übersicht"
    QPushButton* Button1;       // "Speichern"
    QPushButton* Button2;       // "Abbrechen"

public slots:
    void Button1Click();
    void Button2Click();

private:
    std::function<bool(const PracticeOptions&)> m_save;
    std::function<QString()> m_salt;
    QString m_pin; // as stored when the window opened
};
