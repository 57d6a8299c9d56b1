// "Übersicht": what every child has learnt, over the data folder's score files and learning
// records, for the teacher; players × topics, or for one topic players × entries in colours of
// their hit rate, saved as CSV or printed.
#pragma once

#include "scores/overview.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
struct Services;

class OverviewWindow : public QDialog
{
    Q_OBJECT
public:
    OverviewWindow(Services& services, QWidget* parent);

    // Reads the records anew below `scoresFolder` and shows them; `userPart` is taken off the
    // topics' file names.
    void load(const QString& scoresFolder, const QString& userPart);
    const overview::Overview& model() const { return m_overview; }

    // What is shown, for the file and the printer.
    QByteArray shownCsv() const;
    QString shownHtml() const;
    // The colour of a hit rate: red for none right, through yellow, to green for all.
    static QColor rateColour(int rate);

    QComboBox* ComboBox1; // "Alle Themen", then one topic after the other
    QTableWidget* StringGrid1;
    QLabel* Label1;       // the files that could not be counted
    QPushButton* Button1; // "Als CSV speichern"
    QPushButton* Button2; // "Drucken"
    QPushButton* Button3; // "Schließen"

public slots:
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();

private:
    void showAllTopics();
    void showTopic(int topic);

    Services& m_services;
    overview::Overview m_overview;
    overview::EntryTable m_entries; // of the topic shown
    QString m_lastFolder;
};
