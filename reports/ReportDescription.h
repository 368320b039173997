#pragma once

#include "reports/ReportJob.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace qv {

namespace report {
class Staging;
}

// The boxes a report dialog has beyond the shared frame.
struct ReportDialogSpec {
    // How the code box is named and behaves.
    enum class CodeBox {
        Text3,     // Text3 with LabelCusName beside it
        TextArray, // Text(0) with LabelText(0) under it
        PickOnly,  // Text1, locked: filled only from the pick-list, LabelText(0) beside it
    };

    QString objectName;      // e.g. "FrmCustomerRep"
    QString heading;         // the strip's caption (Label10) and the window title
    bool captionOnly = false; // no strip: the heading is the window caption only
    bool dateRange = false;  // Text1, Text2
    int codeKind = 0;        // the code box: 0 none, 1 product groups, 3 vendors, 4 customers
    QString codeCaption;     // the caption in front of the code box
    CodeBox codeBox = CodeBox::Text3;
    bool stationBox = false; // Text3 "จุดขาย : ", free text with no look-up
    QString daysCaption;     // non-empty: the number-of-days box Text(0), "30" at start
    QString checkCaption;    // non-empty: the check box Check1
    QStringList options;     // the captions of Option1, Option2 (Option1 chosen at start)
    // Framed groups of check boxes, all ticked at start, numbered Check1,
    // Check2, ... across the groups: each a frame caption and its boxes.
    QList<QPair<QString, QStringList>> checkGroups;
};

// What a report's own step works with: the run's bound values and
// formulas, and the statements it may add.
struct ReportStep {
    Db& db;
    report::Staging& staging;
    const AppState& state;
    const ReportInputs& in;
    QHash<QString, QString> values;   // more {name} values for the statements
    QHash<QString, QString> formulas; // formula texts by name, for names the frame does not know
    QHash<QString, QString> tables;   // the scratch marks and their quoted names

    // Runs one statement written as a report's statements are (below).
    void exec(const QString& statement);
};

// One template choice of a report: the template, the query's columns, and
// the statements this choice adds after the report's own.
struct ReportLayout {
    QString templateFile;
    QStringList columns;
    QStringList staging;
};

// One report of the report menu, as data: its dialog, its scratch tables,
// statements, formulas and templates. Statements are SQL with these marks:
//   {reptemp} {repraw} {repraw1} {repraw2} {repraw3}  the scratch tables
//   {beg} {end} {code} {station} and a step's own values  bound parameters
//   {salesindex}  how the range of sales lines is read (salesLines())
//   [[ ... ]]  a part kept only when every value in it is non-empty
struct ReportDescription {
    QString menuItem;           // the main menu's item that opens it
    ReportDialogSpec dialog;
    QString windowTitle;        // the report window's title
    QStringList drops;          // scratch prefixes, dropped in this order
    QStringList staging;        // the statements after the drops
    bool hideCost = false;      // users who are not administrators see a cost of 0
    QString discount;           // the discount total's statement; empty: none
    // By index from 0: xDateBeg, xDateEnd, OrgName, OrgAddress, xDiscount,
    // xStation, "" (sets nothing), or a name a step sets in `formulas`.
    QStringList formulas;
    // [0] with Check1 clear or Option1 chosen, [1] with Check1 ticked or Option2.
    QList<ReportLayout> layouts;
    QList<int> silentErrors;
    std::function<void(ReportStep&)> before; // the report's own step before the staging
    std::function<void(ReportStep&)> after;  // and after it
};

// "a b c" as the list of columns a, b, c.
inline QStringList columnList(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The range of the sales side: "TDateFormat" within the bounds, and no
// document whose number begins with "*"; columns of `alias` when given.
QString salesRange(const QString& alias = QString());
// The sales lines as the first table of a statement that reads a range,
// under `alias`, marked {salesindex}: never read by an index that would walk
// every line the shop ever sold. The mark stands for salesIndexHint().
QString salesLines(const QString& alias);
// How a run reads the range of sales lines. Through the date index each line
// costs an index entry and a look-up of its row, so a range that is a small
// part of the table is read through it (forced: the server's statistics may
// prefer the whole table for a month); where the range covers a large part
// of the table the server chooses between the date index (or the customer
// and date index) and reading the whole table, which is then cheaper.
QString salesIndexHint(Db& db, const QString& beg, const QString& end);
// Each line's bill summary as `b`, joined to the lines `lines` by the bill's
// number whatever date the summary holds (a print writes the date it was
// printed with there). A bill with two summary rows takes the first, the one
// its print reads, so its lines count once: the statement's WHERE adds
// billSummaryOnce().
QString billSummaryJoin(const QString& lines);
QString billSummaryOnce();
// The discount total of the bills in range with the filter added (marks as
// in the statements); each bill counts once, however many summary rows it has.
QString salesDiscountTotal(const QString& filter = QString());

// Every report dialog of the report menu.
const QList<ReportDescription>& reportDescriptions();
// The report of a dialog's object name; null when there is none.
const ReportDescription* findReport(const QString& objectName);

// The groups of the table, one source file each.
QList<ReportDescription> salesReports();     // sales and profit
QList<ReportDescription> purchaseReports();  // purchases, payments and receipts
QList<ReportDescription> stockReports();     // stock on hand, catalogue, reorder, no movement
QList<ReportDescription> balanceReports();   // customer and vendor lists, open balances
QList<ReportDescription> specialReports();

// The job every description runs: the drops, the statements, the cost
// hiding, the discount total, then the engine's request in the frame's
// order. The print holds the server lock of the report table throughout.
class DescribedReport : public ReportJob {
public:
    explicit DescribedReport(const ReportDescription& description) : d_(description) {}
    const ReportDescription& description() const { return d_; }

    report::ReportRequest prepare(Db& db, const AppState& state, const ReportInputs& inputs,
                                  const QString& programFolder) override;
    QList<int> silentErrors() const override { return d_.silentErrors; }
    std::unique_ptr<report::ScratchLock> lockScratch(Db& db, const AppState& state) override;

    // The layout the inputs choose.
    const ReportLayout& layout(const ReportInputs& inputs) const;

    // The report's staging statements and the discount total's for these
    // inputs, as the server gets them (the report's own steps left out).
    // `db` is asked how the range of sales lines is best read.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    QList<Statement> statements(Db& db, const AppState& state, const ReportInputs& inputs) const;

private:
    const ReportDescription& d_;
};

} // namespace qv
