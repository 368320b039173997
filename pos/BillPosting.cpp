/*
 * Checks a bill before closing and then stores it in one unit of work. checkBillForClosing needs
 * no database; post runs postOnce under the lock retry, which takes the number, inserts the sales
 * rows, cuts the stock and commits. The per-product sums drive both the negative-quantity check
 * and the stock movements. Only a commit with an unknown outcome leaves a bill in unknown_.
 */
#include "pos/BillPosting.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/ProductByCode.h"
#include "masterdata/StockMovement.h"

#include <algorithm>
#include <map>

namespace qv {

std::vector<BillProductSum> sumBillByProduct(const std::vector<BillLine>& linesInEntryOrder)
{
    std::vector<BillProductSum> list;
    // Entered as A x2, B x1, A x3, the bill is read backwards and gives A 5, then B 1. The
    // no-stock mark of A comes from the line entered last, since later matches add only their
    // quantity.
    for (auto it = linesInEntryOrder.rbegin(); it != linesInEntryOrder.rend(); ++it) {
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const BillProductSum& s) { return s.code == it->code; });
        if (found != list.end())
            found->sold += it->quantity;
        else
            list.push_back(BillProductSum{it->code, it->quantity, it->noStock});
    }
    return list;
}

QString creditLimitNotice()
{
    return QStringLiteral("*** วงเงินไม่พอขายเงินเชื่อ ***");
}

ClosingCheck checkBillForClosing(const BillSnapshot& bill)
{
    ClosingCheck c;
    const BillHeader& h = bill.header;
    // The checks run in a fixed order and the first that fails gives the only notice, so a bill
    // without a terminal code is refused for that even when it is also empty.
    if (h.terminalCode.trimmed().isEmpty()) {
        c.refusal = ClosingRefusal::NoTerminal;
        c.notice = QStringLiteral("*** เครื่องนี้ไม่มีรหัสเครื่องขาย (POS) ปิดบิลไม่ได้ ***");
        return c;
    }
    if (bill.lines.empty()) {
        c.refusal = ClosingRefusal::EmptyBill;
        c.notice = QStringLiteral("*** ยังไม่มีรายการสินค้าในบิล ***");
        return c;
    }
    // A missing balance counts as 0. A total equal to the balance passes, as only a greater one is
    // refused.
    if (h.credit && h.creditBalance.value_or(Money()) < bill.total) {
        c.refusal = ClosingRefusal::CreditLimit;
        c.notice = creditLimitNotice();
        return c;
    }
    if (h.customerCode.isEmpty() && h.customerName.isEmpty()) {
        c.refusal = ClosingRefusal::NoCustomer;
        c.notice = QStringLiteral("*** เลือกรหัสลูกค้า ***");
        return c;
    }
    c.products = sumBillByProduct(bill.lines);
    // Lines are judged by their sum per product: a return of 2 beside a sale of 2 gives 0 and
    // passes. On refusal the notice names the first negative product in list order.
    for (const BillProductSum& p : c.products) {
        if (p.sold.isNegative()) {
            c.refusal = ClosingRefusal::NegativeQuantity;
            c.notice = p.code + QStringLiteral(" (") + p.sold.toText() + QStringLiteral(")");
            return c;
        }
    }
    return c;
}

std::optional<qint64> packsToOpen(qint64 soldHundredths, qint64 packQtyHundredths,
                                  std::optional<qint64> contentHundredths)
{
    if (!contentHundredths || *contentHundredths <= 0)
        return std::nullopt;
    // The comparison below widens to 128 bits so the products cannot overflow. Both sides carry a
    // factor of 10000: content 12.00 with 3.00 packs is 1200 x 300 = 360000, which covers a sale
    // of 25.00, 2500 x 100 = 250000.
    const qint64 content = *contentHundredths;
    // content x packs in stock >= sold, all in hundredths.
    if (__int128(content) * packQtyHundredths < __int128(soldHundredths) * 100)
        return std::nullopt;
    if (soldHundredths <= 0)
        return 0;
    // Adding content - 1 rounds the division up: for 25.00 sold from packs of 12.00, (2500 + 1199)
    // / 1200 gives 3 packs.
    return (soldHundredths + content - 1) / content;
}

BillPosting::BillPosting(Db& db, const Clock& clock, const DateText& dates, QString userCode)
    : db_(db), clock_(clock), dates_(dates), userCode_(std::move(userCode))
{
}

bool BillPosting::isBillStored(Db& db, const QString& number)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM sales WHERE DocNo = ? LIMIT 1"), {number}).isValid();
}

QString BillPosting::noTerminalRowMessage(const QString& terminalCode)
{
    return QStringLiteral("ไม่พบเลขที่บิลของเครื่องขาย \"%1\" ในตารางตั้งค่า บิลนี้ยังไม่ได้บันทึก").arg(terminalCode);
}

std::optional<PostedBill> BillPosting::post(const BillSnapshot& bill)
{
    // Cleared first, so unknownBill() cannot give a bill left over from an earlier post.
    unknown_.reset();
    // A retry runs the whole of postOnce again, so the number, the date and the product sums are
    // worked out afresh and nothing is carried over from the failed run.
    return withLockRetry([&] { return postOnce(bill); }, 4, &lockRetries_);
}

std::optional<PostedBill> BillPosting::postOnce(const BillSnapshot& bill)
{
    UnitOfWork uow(db_);
    // The terminal row is locked first and holds the number until the commit.
    DocumentNumbers numbers(db_, bill.header.terminalCode);
    // Without a number the function leaves before any sales row or stock movement is written, and
    // without committing.
    const auto number = numbers.take(DocumentCounter::BillNumber);
    if (!number)
        return std::nullopt;
    // Should the answer to the COMMIT be lost, the bill is stored exactly
    // when its sales rows are there: the number is this bill's alone.
    uow.setCommitCheck([n = *number](Db& fresh) { return isBillStored(fresh, n); });

    PostedBill posted;
    posted.number = *number;
    // The screen's number is only a proposal; the rows are stored under the number just taken.
    posted.numberChanged = *number != bill.header.billNumber;
    posted.date = clock_.today();
    for (const BillLine& line : bill.lines) {
        ++posted.lineCount;
        posted.quantitySum += line.quantity;
    }
    posted.products = sumBillByProduct(bill.lines);

    insertSalesRows(bill, posted.number, posted.date);
    cutStock(posted.products, posted.number, posted.date);
    try {
        uow.commit();
    } catch (const CommitOutcomeUnknown&) {
        // Kept before rethrowing because the caller gets no return value here, yet needs the
        // number to find out later whether the bill was stored. Other exceptions leave unknown_
        // empty.
        unknown_ = posted;
        throw;
    }
    return posted;
}

void BillPosting::insertSalesRows(const BillSnapshot& bill, const QString& number, const QDate& date)
{
    // Columns, marks and params must stay in step. The 11 common values are followed by 3 for a
    // credit bill or 2 for a cash bill, and the -1 of the flag column is written straight into the
    // marks, so it has no parameter.
    const BillHeader& h = bill.header;
    const QString tdate = dates_.date(date);
    const QString sortable = DateText::sortable(date);
    // One statement for all the lines, in entry order, so the ids follow it.
    QString columns = QStringLiteral(
        "TDate, TDateFormat, DocNo, CustomerCode, productCode, uCost, Price, Qty, NetAmount, Binlocation, CashRegister");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    if (h.credit) {
        columns += QStringLiteral(", CreditFlg, TermDay, DuePaid, DuePaidFormat");
        marks += QStringLiteral(", -1, ?, ?, ?");
    } else {
        columns += QStringLiteral(", CashFlg, Retail, WholeSale");
        marks += QStringLiteral(", -1, ?, ?");
    }
    QStringList tuples;
    QVariantList params;
    for (const BillLine& line : bill.lines) {
        tuples << QLatin1Char('(') + marks + QLatin1Char(')');
        params << tdate << sortable << number << h.customerCode << line.code << line.cost.toSql()
               << line.price.value_or(Money()).toSql() << hundredthsSql(line.quantity.hundredths())
               << line.amount.toSql() << line.binLocation
               << (h.credit ? QStringLiteral("N") : QStringLiteral("Y"));
        if (h.credit)
            params << h.termDays.value_or(0) << (h.dueDate ? dates_.date(*h.dueDate) : QStringLiteral("-"))
                   << (h.dueDate ? DateText::sortable(*h.dueDate) : QStringLiteral("-"));
        else
            params << int(h.retail) << int(h.wholesale);
    }
    // Only column names and question marks go into the statement text; the bill's values are
    // bound. At least one line is needed, or nothing would follow VALUES, and checkBillForClosing
    // refuses an empty bill.
    db_.exec(QStringLiteral("INSERT INTO sales (%1) VALUES %2").arg(columns, tuples.join(QStringLiteral(", "))),
             params);
}

void BillPosting::cutStock(const std::vector<BillProductSum>& products, const QString& number, const QDate& date)
{
    StockMovement movement(db_, clock_, dates_, userCode_);
    QStringList codes;
    for (const BillProductSum& p : products)
        if (!p.noStock)
            codes << p.code;
    if (codes.isEmpty())
        return;
    // The bill's products and their packs locked in one statement, in code
    // order; the movements lock nothing more.
    const LockedProducts locked = movement.lock(codes, StockMovement::Packs::First);
    // What the movements planned so far change, so a product met again (a
    // pack that is also sold on the bill) is judged on its quantity after them.
    std::map<QString, qint64> planned;
    // Reads the locked quantity plus the change planned so far. A code not planned yet starts at 0
    // in the map.
    auto shelf = [&](const LockedProduct& p) { return p.qtyHundredths + planned[productCodeKey(p.code)]; };

    std::vector<StockMove> moves;
    const QString unitChange = QString::fromUtf8(StockMovement::kUnitChange);
    for (const BillProductSum& p : products) {
        if (p.noStock)
            continue;
        const LockedProduct* product = StockMovement::find(locked, p.code);
        if (!product)
            continue; // no product row: no movement at all
        const qint64 sold = p.sold.hundredths();
        // A pack whose row was not found among the locked products is treated like no pack, and
        // the sale is then cut from the product alone.
        const LockedProduct* pack =
            product->packCode.isEmpty() ? nullptr : StockMovement::find(locked, product->packCode);
        // Shelf 5.00, sale 7.00, pack content 12.00, 2.00 packs in stock: one pack goes out, 12.00
        // come in and 7.00 go out, leaving 10.00. When the packs do not cover the sale, none is
        // opened and the sale movement is still planned.
        if (shelf(*product) < sold && pack) {
            if (const auto packs = packsToOpen(sold, shelf(*pack), pack->relationHundredths)) {
                const qint64 contents = *packs * *pack->relationHundredths;
                moves.push_back(StockMove{pack->code, StockDirection::Out, *packs * 100, number, unitChange});
                moves.push_back(StockMove{product->code, StockDirection::In, contents, number, unitChange});
                planned[productCodeKey(pack->code)] -= *packs * 100;
                planned[productCodeKey(product->code)] += contents;
            }
        }
        // Planned after the pack movements, so the opened contents come in before the sale takes
        // them out.
        moves.push_back(StockMove{product->code, StockDirection::Out, sold, number,
                                  QString::fromUtf8(StockMovement::kPosSale), LastMovement::Sale, date});
        planned[productCodeKey(product->code)] -= sold;
    }
    // Posted in one go after the loop, in planned order, against the rows locked above.
    movement.postLocked(moves, locked);
}

} // namespace qv
