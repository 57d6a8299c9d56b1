// The overview window.
#include "overviewwindow.h"

#include "platform/services.h"
#include "ui/fonts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Shows the scanned score records as a coloured table and passes the current view on as CSV or
// HTML. load() fills m_overview and the topic list, then ComboBox1Change() picks the view: all
// topics, or one topic through m_entries. The list's first row stands for all topics, so topic t
// sits at row t + 1, and the list and m_overview.topics must keep the same order. The CSV is made
// from the data behind the view, while the printed HTML is read back from the table's cells, so a
// change to the cells changes the print but not the CSV.
QString percent(int rate)
{
    return rate < 0 ? QString() : QStringLiteral("%1 %").arg(rate);
}

QTableWidgetItem* item(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

} // namespace

// Builds the widgets and their connections but reads no records; the table has no rows or columns
// until load() is called.
OverviewWindow::OverviewWindow(Services& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("Uebersicht"));
    setWindowTitle(QStringLiteral("Übersicht"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 600);

    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Thema:"), this);
    label->setFont(arialFont(16));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFont(arialFont(16));
    ComboBox1->setMinimumWidth(280);
    label->setBuddy(ComboBox1);
    top->addWidget(label);
    top->addWidget(ComboBox1);
    top->addStretch();
    column->addLayout(top);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(true);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(170);
    column->addWidget(StringGrid1, 1);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label lists file names, which must appear literally and not be read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->hide();
    column->addWidget(Label1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("Als CSV speichern"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Drucken"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Schließen"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    for (QPushButton* b : {Button1, Button2, Button3}) {
        b->setFont(arialFont(16));
        b->setMinimumSize(140, 34);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &OverviewWindow::ComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &OverviewWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &OverviewWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
}

// Can be called again on the same window: the model and the topic list are replaced together, and
// the view returns to "Alle Themen", because the first row added to an emptied list becomes the
// current one.
void OverviewWindow::load(const QString& scoresFolder, const QString& userPart)
{
    m_overview = overview::scan(scoresFolder, userPart);
    // Clearing and refilling the list changes its current row, which would run ComboBox1Change()
    // while the list is half built. With the signal blocked, the view has to be refreshed by hand
    // at the end.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("Alle Themen"));
    for (const overview::Topic& topic : std::as_const(m_overview.topics))
        ComboBox1->addItem(topic.name);
    Label1->setText(m_overview.damaged.isEmpty()
                        ? QString()
                        : QStringLiteral("Nicht gezählt:\n") + m_overview.damaged.join(QLatin1Char('\n')));
    Label1->setVisible(!m_overview.damaged.isEmpty());
    ComboBox1Change();
}

void OverviewWindow::ComboBox1Change()
{
    // Row 0 gives -1 and an empty list gives -2; both show all topics. Row 1 gives topic 0.
    const int topic = ComboBox1->currentIndex() - 1;
    if (topic < 0)
        showAllTopics();
    else
        showTopic(topic);
}

void OverviewWindow::showAllTopics()
{
    // Lets go of the last topic's table; shownCsv() does not read it while all topics are shown.
    m_entries = {};
    // clear() removes cells and header texts but keeps the dimensions, so the counts are set anew
    // before the labels. Each row and column must get a label, since shownHtml() reads the header
    // items without checking for null.
    StringGrid1->clear();
    StringGrid1->setRowCount(int(m_overview.players.size()));
    StringGrid1->setColumnCount(int(m_overview.topics.size()));
    QStringList topics;
    for (const overview::Topic& topic : std::as_const(m_overview.topics))
        topics << topic.name;
    StringGrid1->setHorizontalHeaderLabels(topics);
    StringGrid1->setVerticalHeaderLabels(m_overview.players);
    for (int p = 0; p < m_overview.players.size(); ++p)
        for (int t = 0; t < m_overview.topics.size(); ++t) {
            const overview::Cell cell = m_overview.cell(m_overview.players[p], t);
            // A topic the child has not played gets no item at all, which shownHtml() turns into
            // an empty table cell.
            if (!cell.played)
                continue;
            // A negative rate means there is none to show: the cell then has a dash in place of
            // the percentage and no colour.
            const int rate = overview::hitRate(cell.right, cell.answered);
            auto* shown =
                item(QStringLiteral("%1\n%2 · %3")
                         .arg(cell.lastResult)
                         .arg(cell.games == 1 ? QStringLiteral("1 Spiel") : QStringLiteral("%1 Spiele").arg(cell.games))
                         .arg(rate < 0 ? QStringLiteral("–") : percent(rate) + QStringLiteral(" richtig")));
            if (rate >= 0)
                shown->setBackground(rateColour(rate));
            StringGrid1->setItem(p, t, shown);
        }
    // Wider and taller than in the view of one topic, because each cell here holds two lines of
    // text.
    StringGrid1->horizontalHeader()->setDefaultSectionSize(220);
    StringGrid1->verticalHeader()->setDefaultSectionSize(48);
}

// `topic` indexes m_overview.topics and must be in range. The entry table is kept in m_entries
// because shownCsv() writes it out later.
void OverviewWindow::showTopic(int topic)
{
    m_entries = overview::entryTable(m_overview.topics[topic]);
    StringGrid1->clear();
    StringGrid1->setRowCount(int(m_entries.players.size()));
    StringGrid1->setColumnCount(int(m_entries.entries.size()));
    StringGrid1->setHorizontalHeaderLabels(m_entries.entries);
    StringGrid1->setVerticalHeaderLabels(m_entries.players);
    for (int p = 0; p < m_entries.players.size(); ++p)
        for (int e = 0; e < m_entries.entries.size(); ++e) {
            // Rates are indexed by player, then by entry, matching the row and column labels. A
            // negative rate leaves the cell without an item.
            const int rate = m_entries.rates[p][e];
            if (rate < 0)
                continue;
            auto* shown = item(percent(rate));
            shown->setBackground(rateColour(rate));
            shown->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(p, e, shown);
        }
    StringGrid1->horizontalHeader()->setDefaultSectionSize(110);
    StringGrid1->verticalHeader()->setDefaultSectionSize(28);
}

// Maps the rate onto the hue circle from 0 to 120 degrees: 0 gives 0 (red), 50 gives 60 (yellow),
// 75 gives 90 and 100 gives 120 (green). The clamp keeps the hue within that arc, and multiplying
// before dividing keeps the whole-number division from dropping every rate below 100 to 0.
QColor OverviewWindow::rateColour(int rate)
{
    // Light shades, so the black text stays readable on every one of them.
    return QColor::fromHsv(std::clamp(rate, 0, 100) * 120 / 100, 90, 255);
}

// Uses the same test on the list's row as ComboBox1Change(), so the data chosen is the data on
// view. m_entries is current here because selecting a topic has already filled it.
QByteArray OverviewWindow::shownCsv() const
{
    return ComboBox1->currentIndex() <= 0 ? overview::csv(m_overview) : overview::csv(m_entries);
}

QString OverviewWindow::shownHtml() const
{
    // The empty first header cell stands above the column of player names.
    QString html = QStringLiteral("<h2>%1</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th></th>")
                       .arg(QStringLiteral("Übersicht – ") + ComboBox1->currentText().toHtmlEscaped());
    for (int c = 0; c < StringGrid1->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(StringGrid1->horizontalHeaderItem(c)->text().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        html += QStringLiteral("<tr><th>%1</th>").arg(StringGrid1->verticalHeaderItem(r)->text().toHtmlEscaped());
        for (int c = 0; c < StringGrid1->columnCount(); ++c) {
            const QTableWidgetItem* cell = StringGrid1->item(r, c);
            if (!cell) {
                html += QStringLiteral("<td></td>");
                continue;
            }
            // The text is escaped before its line breaks become <br>; the other way round, the
            // tags themselves would be escaped and printed as text.
            html += QStringLiteral("<td bgcolor=\"%1\">%2</td>")
                        .arg(cell->background().color().name(),
                             cell->text().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void OverviewWindow::Button1Click()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Übersicht als CSV speichern");
    o.initialFolder = m_lastFolder;
    // A backslash in a topic's name would act as a folder separator on Windows, so "Tiere\Zoo" is
    // offered as "Tiere-Zoo.csv".
    o.fileName = ComboBox1->currentIndex() <= 0
                     ? QStringLiteral("Uebersicht.csv")
                     : ComboBox1->currentText().replace(QLatin1Char('\\'), QLatin1Char('-')) + QStringLiteral(".csv");
    o.filters = {QStringLiteral("CSV-Datei (*.csv)")};
    o.defaultSuffix = QStringLiteral("csv");
    o.mustExist = false;
    const QString target = m_services.dialogs.saveFile(*this, o);
    // An empty path means no file was chosen; the remembered folder stays as it was.
    if (target.isEmpty())
        return;
    // Remembered before writing, so the next dialog opens in this folder even if the save fails.
    m_lastFolder = QFileInfo(target).absolutePath();
    const QByteArray bytes = shownCsv();
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure at any
    // of the three steps leaves an existing file as it was. A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_services.dialogs.information(
            *this,
            QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.").arg(QDir::toNativeSeparators(target)));
        return;
    }
    m_services.dialogs.information(
        *this, QStringLiteral("Die Übersicht ist als „%1“ gespeichert.").arg(QDir::toNativeSeparators(target)));
}

void OverviewWindow::Button2Click()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Übersicht"));
    // The HTML is made once, before the preview opens, and copied into the callback. Each call of
    // the callback lays out a new document for the printer it is given, so it depends neither on
    // the table nor on an earlier call.
    const QString html = shownHtml();
    m_services.dialogs.printPreview(*this, printer, [html](QPrinter& p) {
        QTextDocument document;
        document.setHtml(html);
        document.print(&p);
    });
}
