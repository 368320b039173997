/*
 * Prints a posted bill as a cash slip or a delivery note. Both copy the bill's stored sales rows
 * into scratch tables named after the terminal, fill a report request made by frame, and hand it
 * to the caller's runner. The bill must therefore be stored before printing, since the lines come
 * from the sales table while totals, tender and customer texts come from the BillPrint. The page
 * length file decides whether the note is printed as one report or as one report per page.
 */
#include "pos/PosPrints.h"

#include "core/AppState.h"
#include "core/BahtText.h"
#include "core/db/Db.h"
#include "core/report/Formula.h"
#include "core/report/ReportRun.h"
#include "core/Quantity.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace qv {

namespace {

using report::numberFormula;
using report::textFormula;

const QString kBillName = QStringLiteral("ใบส่งของชั่วคราว");

QString plain(Money m)
{
    return plainNumber(m.satang());
}

// The columns of the delivery note that its templates read.
const QStringList kNoteColumns = {
    QStringLiteral("TDate"),   QStringLiteral("DocNo"),    QStringLiteral("CusName"), QStringLiteral("Address"),
    QStringLiteral("Telephone"), QStringLiteral("productCode"), QStringLiteral("Name"), QStringLiteral("Unit"),
    QStringLiteral("Price"),   QStringLiteral("Qty"),      QStringLiteral("NetAmount"), QStringLiteral("CreditFlg")};

} // namespace

PosPrints::PosPrints(Db& db, const AppState& state, QString programFolder)
    : db_(db), state_(state), programFolder_(std::move(programFolder))
{
}

QString PosPrints::rawTable() const
{
    // The terminal code in the name keeps terminals with different codes from dropping each
    // other's tables.
    return QStringLiteral("zz_raw") + state_.terminalCode;
}

QString PosPrints::slipTable() const
{
    return QStringLiteral("zz_slip") + state_.terminalCode;
}

QString PosPrints::noteTable() const
{
    return report::scratchTableName(QLatin1String(report::kBillTemp), state_.terminalCode);
}

QString PosPrints::pageTable() const
{
    return report::scratchTableName(QStringLiteral("zz_billrep_"), state_.terminalCode);
}

// Gives nothing when the file cannot be opened, does not start with a whole number, or holds 0, a
// negative number or one too large for int. printDeliveryNote then uses the single-report form,
// and a value it does get can be divided by.
std::optional<int> PosPrints::linesPerPage() const
{
    QFile f(QDir(programFolder_).filePath(QLatin1String(kPageLengthFile)));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The first item of the file, read as a number.
    static const QRegularExpression first(QStringLiteral("^\\s*([+-]?\\d+)"));
    // Only the first 4096 bytes are looked at. The match ends at the first character that is not a
    // digit, so "24 lines" gives 24 and "12.5" gives 12.
    const auto m = first.match(QString::fromLatin1(f.read(4096)));
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int lines = m.captured(1).toInt(&ok);
    if (!ok || lines <= 0)
        return std::nullopt;
    return lines;
}

// Fills what the prints have in common; the caller adds the formulas and the query. Formulas are
// set by position, 0 to 11, so a new one must fit within the twelve slots and match the order used
// for that template.
report::ReportRequest PosPrints::frame(const QString& title, int windowState, const QString& templateFile) const
{
    report::ReportRequest r;
    r.destination = report::destinationByMarker(programFolder_);
    r.windowState = windowState;
    r.windowLeft = 0;
    r.windowTop = 0;
    r.windowTitle = title;
    r.connect = report::reportConnectText(state_, true);
    r.reportFileName = QDir(programFolder_).filePath(templateFile);
    // Every print sets all twelve formulas; those it does not need stay empty.
    r.formulas = QStringList(12, QString());
    return r;
}

void PosPrints::printCashSlip(const BillPrint& bill, const ReportRunner& run)
{
    report::Staging staging(db_);
    // Tables of the same name may remain from an earlier print, so both are dropped before they
    // are created again.
    staging.drop(rawTable());
    staging.drop(slipTable());
    // The bill's rows are copied first, and the product names are then joined to that small copy
    // instead of to the sales table. The id is carried along because both steps sort by it, which
    // keeps the lines in entry order.
    staging.create(rawTable(),
                   QStringLiteral("id, docno, productcode, price, qty, netamount FROM sales WHERE docno = ? ORDER BY id"),
                   {bill.posted.number});
    staging.create(slipTable(),
                   QStringLiteral("r.id, r.docno, r.productcode, p.name, p.unit, r.price, r.qty, r.netamount FROM %1 r"
                                  " INNER JOIN product p ON r.productcode = p.code ORDER BY r.id")
                       .arg(quoteIdentifier(rawTable())));

    report::ReportRequest r = frame(QStringLiteral("พิมพ์ใบเสร็จรับเงิน"), 0, QLatin1String(kSlipTemplate));
    const QString words = QLatin1Char('=') + bahtText(bill.total) + QLatin1Char('=');
    // A bill without cash tender prints 0 for both the money received and the change.
    const Money received = bill.cash ? bill.cash->received : Money();
    const Money change = bill.cash ? bill.cash->change : Money();
    r.formulas[0] = textFormula(QStringLiteral("xShopName"), state_.shopDisplayName);
    r.formulas[1] = textFormula(QStringLiteral("xBaht"), words);
    r.formulas[2] = textFormula(QStringLiteral("xMember"),
                                bill.header.customerCode + QStringLiteral(" - ") + bill.header.customerName);
    r.formulas[3] = textFormula(QStringLiteral("xDate"), state_.dateText.date(bill.at.date()) + QStringLiteral(" (")
                                                             + DateText::time(bill.at.time()) + QLatin1Char(')'));
    r.formulas[4] = numberFormula(QStringLiteral("CashReceive"), plain(received));
    r.formulas[5] = numberFormula(QStringLiteral("CashChange"), plain(change));
    r.formulas[6] = numberFormula(QStringLiteral("xCount"), QString::number(bill.posted.lineCount));
    // The exact sum of the quantities, not a sum rounded line by line.
    r.formulas[7] = numberFormula(QStringLiteral("xQty"), bill.posted.quantitySum.toText());
    r.formulas[8] = numberFormula(QStringLiteral("xBillAmount"), plain(bill.total));
    r.sqlQuery = report::stagedQuery(state_.dbName, slipTable(), QStringLiteral("zz_slip1"),
                                     {QStringLiteral("id"), QStringLiteral("docno"), QStringLiteral("name"),
                                      QStringLiteral("qty"), QStringLiteral("netamount")});
    run(r);
}

void PosPrints::printDeliveryNote(const BillPrint& bill, const ReportRunner& run)
{
    report::Staging staging(db_);
    const QString note = noteTable();
    staging.drop(note);
    // The inner joins keep only lines whose customer and product rows exist, and a row must match
    // both the bill number and the header's customer code. Sorting by s.id gives the order in
    // which the lines are numbered below.
    staging.create(note,
                   QStringLiteral("s.TDate, s.DocNo, s.CustomerCode, c.Name AS CusName, c.Address, c.Telephone,"
                                  " s.productCode, p.Name, p.Unit, s.Price, s.Qty, s.NetAmount, s.TermDay, s.DuePaid,"
                                  " s.CashFlg, s.CreditFlg FROM sales s"
                                  " INNER JOIN customer c ON s.CustomerCode = c.Code"
                                  " INNER JOIN product p ON s.productCode = p.Code"
                                  " WHERE s.DocNo = ? AND s.CustomerCode = ? ORDER BY s.id"),
                   {bill.posted.number, bill.header.customerCode});
    // Numbers the lines 1, 2, 3... in the table's order.
    staging.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN `id` int(11) NOT NULL AUTO_INCREMENT FIRST,"
                                " ADD PRIMARY KEY (`id`)")
                     .arg(quoteIdentifier(note)));

    const QString time = bill.at.time().toString(QStringLiteral("HH:mm"));
    const QString words = bahtText(bill.total);
    const QString dueDate = bill.header.dueDate ? state_.dateText.date(*bill.header.dueDate) : QString();
    const QString orgName = report::orgNameFormula(state_);
    const QString orgAddress = report::orgAddressFormula(state_);
    const QString billName = textFormula(QStringLiteral("xBillName"), kBillName);

    // This choice also selects the template, and the two templates take their formulas in
    // different slots.
    const auto lines = linesPerPage();
    if (!lines) {
        report::ReportRequest r = frame(QStringLiteral("พิมพ์ใบส่งของชั่วคราว"), 2, QLatin1String(kNoteTemplate));
        r.formulas[0] = textFormula(QStringLiteral("xTime"), time, false);
        r.formulas[1] = report::bahtFormula(words);
        r.formulas[2] = orgName;
        r.formulas[3] = orgAddress;
        // This formula is put together by hand, so an apostrophe in the date is doubled to keep it
        // from ending the quoted text. A bill without a due date prints the label with nothing
        // after it.
        QString due = dueDate;
        due.replace(QLatin1Char('\''), QStringLiteral("''"));
        r.formulas[5] = QStringLiteral("xCash='ครบกำหนด : ' + '") + due + QStringLiteral("';");
        r.formulas[6] = billName;
        r.formulas[7] = textFormula(QStringLiteral("xRemark"), QStringLiteral("รับสินค้าเอง"));
        r.sqlQuery = report::stagedQuery(state_.dbName, note, QStringLiteral("zz_billtemp1"), kNoteColumns);
        run(r);
        return;
    }

    // Counts the rows of the note table rather than the bill's lines, since the joins decide which
    // rows are there to be paged.
    const int count = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(note))).toInt();
    // Rounds up to whole pages: 25 rows at 10 a page give (25 + 9) / 10 = 3. With no rows there
    // are 0 pages and the runner is not called.
    const int pages = (count + *lines - 1) / *lines;
    const QString page = pageTable();
    for (int p = 1; p <= pages; ++p) {
        // The same table name serves each page in turn, so the runner must be done reading it when
        // it returns.
        staging.drop(page);
        // The ids run from 1 without regard to the sales ids, so page 2 at 10 lines takes 11 to
        // 20. The last page may ask past the end and simply gets fewer rows.
        staging.create(page, QStringLiteral("* FROM %1 WHERE id BETWEEN ? AND ?").arg(quoteIdentifier(note)),
                       {(p - 1) * *lines + 1, p * *lines});
        report::ReportRequest r = frame(QStringLiteral("พิมพ์ใบส่งของ (PRINT FORM)"), 2, QLatin1String(kPagedNoteTemplate));
        r.formulas[0] = textFormula(QStringLiteral("xTime"), time, false);
        r.formulas[1] = textFormula(QStringLiteral("xCusAddress"), bill.header.customerAddress);
        r.formulas[2] = numberFormula(QStringLiteral("xPageNo"), QString::number(p));
        r.formulas[3] = numberFormula(QStringLiteral("xPageAll"), QString::number(pages));
        // Pages before the last carry no totals and have the shop's name, address and bill name in
        // slots 4 to 6. On the last page the amounts take slots 4 to 8 and these three move to 9
        // to 11, filling all twelve.
        if (p < pages) {
            r.formulas[4] = orgName;
            r.formulas[5] = orgAddress;
            r.formulas[6] = billName;
        } else {
            r.formulas[4] = report::bahtFormula(words);
            r.formulas[5] = numberFormula(QStringLiteral("ValueNoVat"), plain(bill.noVatGoods));
            r.formulas[6] = numberFormula(QStringLiteral("ValueVat"), plain(bill.vatGoods));
            // No VAT rate is set anywhere, so the VAT part is 0.
            r.formulas[7] = numberFormula(QStringLiteral("Vat"), QStringLiteral("0"));
            r.formulas[8] = numberFormula(QStringLiteral("NetAmount"), plain(bill.total));
            r.formulas[9] = orgName;
            r.formulas[10] = orgAddress;
            r.formulas[11] = billName;
        }
        // The page table is given the same alias and columns as the full note in the single-report
        // form.
        r.sqlQuery = report::stagedQuery(state_.dbName, page, QStringLiteral("zz_billtemp1"), kNoteColumns);
        run(r);
    }
}

} // namespace qv
