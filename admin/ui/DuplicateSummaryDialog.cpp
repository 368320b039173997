/*
 * Fills a list with bill numbers that have several summary rows, then works through that list to
 * delete the surplus. The delete step runs no search of its own: it reads the bill numbers back
 * from the rows on screen, so showDuplicates has to fill the list first, and both need the
 * connection that load opens. While deletion runs, busy_ blocks the buttons and closing, because
 * events are still processed between bills.
 */
#include "admin/ui/DuplicateSummaryDialog.h"

#include "admin/DuplicateSummaries.h"
#include "core/db/Db.h"
#include "core/ui/Fonts.h"
#include "masterdata/ui/ListViews.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// The list's columns: heading, share of the width, right-aligned.
struct Column {
    const char* heading;
    // The five shares add up to 0.95, not to 1.
    double share;
    bool right;
};
// The order is a contract: showDuplicates writes cells by these positions, and deleteDuplicates
// reads the bill number from 0, the date from 1, the amount from 2 and the lowest ID from 4, and
// rewrites the row count in 3.
const Column kColumns[5] = {
    {"เลขที่ #", 0.25, false}, {"วันที่", 0.2, false}, {"ยอดเงิน", 0.2, true}, {"จำนวน", 0.1, true}, {"ID", 0.2, true},
};

} // namespace

DuplicateSummaryDialog::DuplicateSummaryDialog(AppState& state, Messenger& messenger, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state),
      messenger_(messenger)
{
    setObjectName(QStringLiteral("FrmClearDup"));
    setWindowTitle(QStringLiteral("Duplicate Delete -> SaleSummary"));
    setModal(true);
    setFont(tahoma(9.75));

    auto* frame = new QGroupBox(QStringLiteral("Duplicate Information"), this);
    list_ = new QTreeWidget(frame);
    list_->setObjectName(QStringLiteral("ListView1"));
    list_->setRootIsDecorated(false);
    list_->setColumnCount(5);
    QStringList headings;
    for (const Column& c : kColumns)
        headings << QString::fromUtf8(c.heading);
    list_->setHeaderLabels(headings);
    for (int i = 0; i < 5; ++i)
        if (kColumns[i].right)
            list_->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    // Qt would otherwise stretch the last column over the spare width and override its share.
    list_->header()->setStretchLastSection(false);
    QVector<double> shares;
    for (const Column& c : kColumns)
        shares << c.share;
    keepColumnShares(list_, shares);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(list_);

    show_ = new QPushButton(QStringLiteral("แสดงทั้งหมด"), this);
    show_->setObjectName(QStringLiteral("CommandLine0"));
    close_ = new QPushButton(QStringLiteral("จบ"), this);
    close_->setObjectName(QStringLiteral("Command1"));

    frame2_ = new QGroupBox(this);
    // Holds the delete button and the progress labels. It stays hidden until a search finds
    // something, so nothing can be deleted from a list that was never filled.
    frame2_->setObjectName(QStringLiteral("Frame2"));
    delete_ = new QPushButton(QStringLiteral("ลบข้อมูลซ้ำซ้อน"), frame2_);
    delete_->setObjectName(QStringLiteral("CommandLine1"));
    auto* grid = new QGridLayout(frame2_);
    grid->addWidget(delete_, 0, 0, 1, 2);
    const char* captions[5] = {"Number # ", "DocNo # ", "Min ID # ", "Date # ", "Amount # "};
    for (int i = 0; i < 5; ++i) {
        labels_[i] = new QLabel(QStringLiteral("-"), frame2_);
        labels_[i]->setObjectName(QStringLiteral("LabelData%1").arg(i));
        grid->addWidget(new QLabel(QLatin1String(captions[i]), frame2_), i + 1, 0);
        grid->addWidget(labels_[i], i + 1, 1);
    }
    frame2_->hide();
    // In a dialog, push buttons are auto-default, and Enter would press one of them. Deleting
    // should take a deliberate click.
    for (QPushButton* b : {show_, close_, delete_})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    layout->addWidget(frame2_);
    resize(640, 480);

    connect(show_, &QPushButton::clicked, this, &DuplicateSummaryDialog::showDuplicates);
    connect(delete_, &QPushButton::clicked, this, &DuplicateSummaryDialog::deleteDuplicates);
    // Goes through the overridden reject, so the busy check holds for this button as well as for
    // Esc.
    connect(close_, &QPushButton::clicked, this, &DuplicateSummaryDialog::reject);
}

// Defined here because the header only forward-declares Db, and unique_ptr needs the full type to
// destroy it.
DuplicateSummaryDialog::~DuplicateSummaryDialog() = default;

// Until this has succeeded db_ is null, and both click handlers return without doing anything.
bool DuplicateSummaryDialog::load()
{
    try {
        db_ = Db::open(state_.connectionString);
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
        return false;
    }
    return true;
}

// Esc and the window's close request arrive here too. Ignoring them while busy keeps the dialog
// and its connection alive under the running delete loop.
void DuplicateSummaryDialog::reject()
{
    if (!busy_)
        QDialog::reject();
}

void DuplicateSummaryDialog::setBusy(bool busy)
{
    busy_ = busy;
    for (QPushButton* b : {show_, close_, delete_})
        b->setEnabled(!busy);
}

void DuplicateSummaryDialog::showDuplicates()
{
    if (busy_ || !db_)
        return;
    // Cleared before the query, so after a database error no rows of an earlier search remain to
    // be deleted.
    list_->clear();
    std::vector<DuplicateSummary> found;
    try {
        found = DuplicateSummaries(*db_).list();
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
        return;
    }
    if (found.empty()) {
        // No duplicates: the delete button goes out of reach along with the empty list.
        frame2_->hide();
        return;
    }
    for (QLabel* l : labels_)
        l->clear();
    for (const DuplicateSummary& d : found) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, d.docNo);
        item->setText(1, d.date);
        item->setText(2, d.netAmount.toText());
        // A bill stored three times appears as one row with 3 here.
        item->setText(3, QString::number(d.rowCount));
        item->setText(4, QString::number(d.minId));
        for (int i = 0; i < 5; ++i)
            if (kColumns[i].right)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    frame2_->show();
}

void DuplicateSummaryDialog::deleteDuplicates()
{
    if (busy_ || !db_)
        return;
    if (!messenger_.ask(state_.appTitle, QStringLiteral("ต้องการลบข้อมูลซ้ำซ้อนทั้งหมดหรือไม่ ?")))
        return;
    // Set only after the question, so a refusal leaves the buttons as they were.
    setBusy(true);
    DuplicateSummaries summaries(*db_);
    try {
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list_->topLevelItem(i);
            // Counts from 1 for the reader: the row at index 0 shows as number 1.
            labels_[0]->setText(QString::number(i + 1));
            labels_[1]->setText(item->text(0));
            labels_[2]->setText(item->text(4));
            labels_[3]->setText(item->text(1));
            labels_[4]->setText(item->text(2));
            // Repaints the labels between bills. It also delivers clicks and keys, which is why
            // busy_ must already be set.
            QApplication::processEvents();
            summaries.keepLowest(item->text(0));
        }
        frame2_->hide();
        // The rows stay in the list, and their count is read again from the database, so the
        // column shows what is really left of each bill.
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list_->topLevelItem(i);
            item->setText(3, QString::number(summaries.count(item->text(0))));
        }
    } catch (const DbError& e) {
        messenger_.critical(state_.appTitle, e.userMessage());
    }
    // Reached after success and after a DbError alike, so the dialog can be used and closed again.
    setBusy(false);
}

} // namespace qv
