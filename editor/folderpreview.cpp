// The preview window of a folder import.
#include "folderpreview.h"

#include "exercise/exercise.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Shows one table row per candidate and lets the user tick and rename entries, but copies nothing
// itself. Table edits pass through ticked(), which enforces the limit, and updatePlaces(), which
// refreshes the label and the button. Taking and cancelling are only signalled: the receiver reads
// chosen() and clashChoice(), then drives the window with setRunning(), setProgress() and
// closeAfterRun(). Between the first and the last of these, m_running turns each attempt to close
// the window into a cancel request.
enum Column { NameColumn, PictureColumn, SoundColumn };
}

FolderPreview::FolderPreview(QWidget* parent, const QString& topic, const folderimport::Content& content, int places,
                             int clashes)
    : QDialog(parent), m_content(content), m_places(places)
{
    setObjectName(QStringLiteral("FolderPreview"));
    setWindowTitle(QStringLiteral("Ordner laden"));
    setWindowModality(Qt::WindowModal);
    resize(820, 600);
    auto* layout = new QVBoxLayout(this);

    Intro = new QLabel(this);
    Intro->setObjectName(QStringLiteral("Intro"));
    Intro->setTextFormat(Qt::PlainText);
    Intro->setWordWrap(true);
    Intro->setText(QStringLiteral("Diese Bilder werden Einträge des Themas „%1“. Die Namen lassen sich hier noch "
                                  "ändern; ein Bild ohne Haken bleibt weg.")
                       .arg(topic));
    layout->addWidget(Intro);

    Entries = new QTableWidget(int(content.candidates.size()), 3, this);
    Entries->setObjectName(QStringLiteral("Entries"));
    Entries->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Bild"), QStringLiteral("Sound")});
    Entries->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    Entries->horizontalHeader()->setSectionResizeMode(PictureColumn, QHeaderView::ResizeToContents);
    Entries->horizontalHeader()->setSectionResizeMode(SoundColumn, QHeaderView::ResizeToContents);
    for (int row = 0; row < content.candidates.size(); ++row) {
        const folderimport::Candidate& c = content.candidates.at(row);
        // The name item also carries the tick, so one item per row holds all that chosen() reads
        // back. Its row number is the index of its candidate in m_content.
        auto* name = new QTableWidgetItem(c.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        // The first entries that fit are ticked; the rest wait for a place freed by another.
        name->setCheckState(row < places ? Qt::Checked : Qt::Unchecked);
        Entries->setItem(row, NameColumn, name);
        for (const auto& [column, path] : {std::pair{PictureColumn, c.picture}, std::pair{SoundColumn, c.sound}}) {
            auto* item = new QTableWidgetItem(path.isEmpty() ? QString() : QFileInfo(path).fileName());
            // Without ItemIsEditable the two file columns stay read-only; only the name can be
            // changed.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setToolTip(QDir::toNativeSeparators(path));
            Entries->setItem(row, column, item);
        }
    }
    // Connected after the rows are filled: each setItem() could otherwise reach ticked() and
    // updatePlaces() before Places and TakeButton exist.
    connect(Entries, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == NameColumn)
            ticked(item->row());
    });
    layout->addWidget(Entries, 1);

    Places = new QLabel(this);
    Places->setObjectName(QStringLiteral("Places"));
    Places->setTextFormat(Qt::PlainText);
    Places->setWordWrap(true);
    layout->addWidget(Places);

    ClashBox = new QGroupBox(this);
    ClashBox->setObjectName(QStringLiteral("ClashBox"));
    ClashBox->setTitle(QStringLiteral("%1 der Dateien gibt es im Ordner des Themas schon:").arg(clashes));
    auto* clashLayout = new QHBoxLayout(ClashBox);
    KeepBoth = new QRadioButton(QStringLiteral("beide behalten (die neue bekommt einen neuen Namen)"), ClashBox);
    KeepBoth->setObjectName(QStringLiteral("KeepBoth"));
    // This is also the answer when no file clashes: the box is then hidden, and clashChoice()
    // returns KeepBoth.
    KeepBoth->setChecked(true);
    Replace = new QRadioButton(QStringLiteral("ersetzen"), ClashBox);
    Replace->setObjectName(QStringLiteral("Replace"));
    clashLayout->addWidget(KeepBoth);
    clashLayout->addWidget(Replace);
    ClashBox->setVisible(clashes > 0);
    layout->addWidget(ClashBox);

    SkippedLabel = new QLabel(QStringLiteral("Nicht übernommen:"), this);
    SkippedLabel->setObjectName(QStringLiteral("SkippedLabel"));
    Skipped = new QPlainTextEdit(this);
    Skipped->setObjectName(QStringLiteral("Skipped"));
    Skipped->setReadOnly(true);
    QStringList lines;
    // Both values go into a single arg() call, so a file name that itself contains "%2" is not
    // filled in with the reason.
    for (const folderimport::Skipped& s : content.skipped)
        lines << QStringLiteral("%1 – %2").arg(s.file, s.reason);
    Skipped->setPlainText(lines.join(QLatin1Char('\n')));
    Skipped->setMaximumHeight(110);
    SkippedLabel->setVisible(!lines.isEmpty());
    Skipped->setVisible(!lines.isEmpty());
    layout->addWidget(SkippedLabel);
    layout->addWidget(Skipped);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->hide();
    layout->addWidget(Progress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    TakeButton = new QPushButton(QStringLiteral("Übernehmen"), this);
    TakeButton->setObjectName(QStringLiteral("TakeButton"));
    TakeButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(TakeButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(TakeButton, &QPushButton::clicked, this, [this] {
        if (tickedCount() > 0)
            emit takeRequested();
    });
    connect(CancelButton, &QPushButton::clicked, this, &FolderPreview::reject);
    // Runs last because it writes to Places and TakeButton and counts the ticks set above.
    updatePlaces();
}

// Counted afresh from the table at each call, so there is no separate counter to keep in step.
// Relies on a name item in every row, which the constructor provides.
int FolderPreview::tickedCount() const
{
    int n = 0;
    for (int row = 0; row < Entries->rowCount(); ++row)
        n += Entries->item(row, NameColumn)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

// Called after any change to a name item, a rename as well as a tick. The count already includes
// the new tick: with 5 places and 5 rows ticked, a sixth makes 6 > 5 and is cleared again.
void FolderPreview::ticked(int row)
{
    // More than the places left are not taken: the tick that would exceed them is taken back.
    QTableWidgetItem* item = Entries->item(row, NameColumn);
    if (item && item->checkState() == Qt::Checked && tickedCount() > m_places) {
        // Clearing the tick would raise itemChanged again and re-enter this method; the label is
        // refreshed once, below.
        const QSignalBlocker quiet(Entries);
        item->setCheckState(Qt::Unchecked);
    }
    updatePlaces();
}

// m_places is the number free before the import and does not shrink with the ticks. With 20 places
// and 30 candidates the label says 20 free and 20 selected at first, and the second sentence is
// added because 30 > 20.
void FolderPreview::updatePlaces()
{
    QString text = QStringLiteral("Noch %1 von %2 Plätzen frei, %3 ausgewählt.")
                       .arg(m_places)
                       .arg(Exercise::maxEntries)
                       .arg(tickedCount());
    if (m_content.candidates.size() > m_places)
        text += QStringLiteral(" Mehr als %1 Einträge nimmt die Übung nicht auf.").arg(m_places);
    Places->setText(text);
    TakeButton->setEnabled(tickedCount() > 0);
}

// Rows are matched to candidates by index, so the table must keep its order; sorting it would pair
// names with the wrong files. The file paths come from the stored candidate, only the name from
// the cell. The final mid() caps the result at the places left, whatever the ticks say.
QList<folderimport::Candidate> FolderPreview::chosen() const
{
    QList<folderimport::Candidate> out;
    for (int row = 0; row < Entries->rowCount(); ++row) {
        const QTableWidgetItem* item = Entries->item(row, NameColumn);
        if (item->checkState() != Qt::Checked)
            continue;
        folderimport::Candidate c = m_content.candidates.at(row);
        c.name = item->text();
        out << c;
    }
    return out.mid(0, m_places);
}

folderimport::Clashes FolderPreview::clashChoice() const
{
    return Replace->isChecked() ? folderimport::Clashes::Replace : folderimport::Clashes::KeepBoth;
}

// Table and clash choice are locked so that the window keeps showing what was taken. CancelButton
// stays usable, as it is now the way to stop the run.
void FolderPreview::setRunning(int total)
{
    m_running = true;
    Entries->setEnabled(false);
    ClashBox->setEnabled(false);
    TakeButton->hide();
    Progress->setRange(0, total);
    Progress->setValue(0);
    Progress->show();
}

void FolderPreview::setProgress(int done, int total)
{
    // The range is set again with each report, so the bar follows the total passed here.
    Progress->setRange(0, total);
    Progress->setValue(done);
}

void FolderPreview::closeAfterRun()
{
    // Cleared before accept(), so that a close event caused by closing is not refused and turned
    // into a cancel request.
    m_running = false;
    accept();
}

void FolderPreview::reject()
{
    // While copies run, the window stays until they are settled; the cancel is the run's to finish.
    if (m_running) {
        // Disabled to show that the request was made; the window itself goes only with
        // closeAfterRun().
        CancelButton->setEnabled(false);
        emit cancelRequested();
        return;
    }
    QDialog::reject();
}

// Closing by the title bar takes the same path as the cancel button. The event is ignored first,
// since accepting it would close the window while copies are still running.
void FolderPreview::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}
