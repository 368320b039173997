/*
 * Posts sales document lines: adds, changes and deletes them, and sets a document's payment terms.
 * Each public method hands runConfirmed a lambda that may run more than once; a run opens a unit
 * of work, reads the document's rows locked, goes through its checks, and returns kAskFirst if the
 * user has yet to agree. The confirmed run starts again from the top, because nothing read before
 * the question is still locked. The line and stock writes follow the checks, and a return before
 * commit() leaves nothing stored, a number taken from the counter included.
 */
#include "sales/SalesPosting.h"

#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/TypedNumber.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/ListFormat.h"
#include "masterdata/OpenCredit.h"
#include "masterdata/StockMovement.h"
#include "sales/PostingSteps.h"
#include "sales/SalesDocumentRows.h"

#include <vector>

namespace qv {

using namespace postingsteps;

namespace {

const QString kTransactionClose = QStringLiteral("Transaction Close");
const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบถ้วน");

bool sameCode(const QString& a, const QString& b)
{
    return sameSalesCode(a, b);
}

// The checks of the boxes, in the order the window reports them.
std::optional<SalesPostingResult> checkInput(const SalesLineEntry& e, const DateText& dates)
{
    if (e.date.trimmed().isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่วันที่ในเอกสาร"), SalesFocus::Date);
    // saveOnce dereferences a second read of this text without a test, so this check must stay
    // ahead of the insert.
    if (!dates.read(e.date))
        return refusal(kIncomplete, QStringLiteral("วันที่ในเอกสารไม่ถูกต้อง กรุณาใส่วันที่ให้ถูกต้อง"), SalesFocus::Date);
    if (e.docNo.trimmed().isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่เลขที่เอกสาร"), SalesFocus::Number);
    if (!e.terms.cash && !e.terms.credit)
        return refusal(QStringLiteral("เลือกประเภท"), QStringLiteral("กรุณาเลือกขายสด หรือขายเชื่อ"));
    if (e.customerCode.isEmpty() || e.customerName.isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่รหัสลูกค้า"), SalesFocus::Customer);
    if (e.productCode.isEmpty() || e.productName.isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่รหัสสินค้า"), SalesFocus::Product);
    // noPrice lets a zero price through; a zero quantity has no such exception.
    if (typedHundredths(e.price) == 0 && !e.noPrice)
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่ราคาขาย/หน่วย"), SalesFocus::Price);
    if (typedHundredths(e.quantity) == 0)
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่จำนวนขาย"), SalesFocus::Quantity);
    return std::nullopt;
}

// Text that is no whole number counts as 0 days, which saveOnce refuses for a credit sale.
int wholeDays(const QString& text)
{
    long long days = 0;
    if (!typedWholeNumber(text, days))
        return 0;
    return int(days);
}

} // namespace

// The document's rows under its number, read locked at the start of a posting.
struct SalesPosting::Document {
    // A copy of the stored values, so it stays usable after its row is updated or deleted.
    struct Line {
        qint64 id = 0;
        QString productCode;
        qint64 quantity = 0; // hundredths
        Money amount;
        bool openCredit = false; // a credit line not yet settled
    };
    std::vector<Line> lines;     // this customer's
    bool otherCustomer = false;  // the number belongs to another customer's document
    bool collected = false;      // taken at the cash-collection station
    bool settled = false;        // a credit document settled by a receipt

    // The pointer leads into `lines`: it is valid while this Document lives and its lines are not
    // changed. Null means the product is not on the document.
    const Line* line(const QString& productCode) const
    {
        for (const Line& l : lines)
            if (sameCode(l.productCode, productCode))
                return &l;
        return nullptr;
    }
};

std::optional<int> salesFocusBox(SalesFocus focus)
{
    switch (focus) {
    case SalesFocus::Date: return 0;
    case SalesFocus::Number: return 1;
    case SalesFocus::Customer: return 2;
    case SalesFocus::Product: return 3;
    case SalesFocus::Price: return 4;
    case SalesFocus::Quantity: return 5;
    case SalesFocus::Days: return 6;
    case SalesFocus::Remembered: break;
    }
    return std::nullopt;
}

SalesTerms storedTerms(const SalesTerms& terms)
{
    SalesTerms t = terms;
    if (t.cash && !t.credit) {
        t.termDays.clear();
        t.dueDate.clear();
    }
    // Runs after the clearing above, so a cash sale ends with "-" too: cash with 30 days typed is
    // stored with empty days and the due date "-".
    if (t.dueDate.trimmed().isEmpty())
        t.dueDate = QStringLiteral("-");
    return t;
}

SalesPosting::SalesPosting(Db& db, const Clock& clock, const DateText& dates, QString userCode,
                           QString terminalCode, bool stockControl)
    : db_(db), clock_(clock), dates_(dates), userCode_(std::move(userCode)),
      terminalCode_(std::move(terminalCode)), stockControl_(stockControl)
{
}

QString SalesPosting::noTerminalRowMessage(const QString& terminalCode)
{
    return QStringLiteral("เครื่องนี้ไม่มีแถวเลขที่บิลในตารางตั้งค่า (รหัสเครื่อง \"%1\") จึงออกเลขที่เอกสารใหม่ไม่ได้"
                          " รายการนี้ยังไม่ได้บันทึก")
        .arg(terminalCode);
}

// Splits the rows under the number by customer: this customer's become lines, others only count
// towards otherCustomer. That flag is set when the number is in use and none of its rows is this
// customer's; with rows of both it stays false.
SalesPosting::Document SalesPosting::readDocument(const QString& docNo, const QString& customerCode)
{
    Document doc;
    bool othersOnly = false;
    for (const LockedSalesRow& r : lockDocumentRows(db_, SalesLineTable::Sales, docNo)) {
        if (!sameCode(r.customerCode, customerCode)) {
            othersOnly = true;
            continue;
        }
        Document::Line l;
        l.id = r.id;
        l.productCode = r.productCode;
        l.quantity = r.quantity;
        l.amount = r.amount;
        l.openCredit = r.openCredit();
        // One marked line closes the whole document; marks on another customer's rows are passed
        // over by the continue above.
        if (r.collected())
            doc.collected = true;
        if (r.settled())
            doc.settled = true;
        doc.lines.push_back(l);
    }
    doc.otherCustomer = othersOnly && doc.lines.empty();
    return doc;
}

// Works out the customer's open credit as it would be after the save. Take a limit of 1000 and 900
// open, 300 of it from this document's lines of 100 and 200: raising the second line to 350 gives
// 900 - 300 + (350 + 100) = 1050, which is refused. Without the subtraction the document would
// count twice. Reaching the limit exactly is allowed.
std::optional<SalesPostingResult> SalesPosting::checkCredit(const Document& doc, const QString& customerCode,
                                                            const QString& productCode, Money amount,
                                                            const QString& text)
{
    // The customer row is locked, so two postings for one customer count
    // each other's credit.
    const auto limitRow =
        db_.queryOne(QStringLiteral("SELECT CreditLimit FROM customer WHERE Code = ? FOR UPDATE"), {customerCode});
    // A missing customer row gives a limit of zero, not unlimited credit.
    const Money limit = limitRow ? limitRow->money(QStringLiteral("CreditLimit")) : Money();
    const Money open = openCredit(db_, customerCode).used();
    // This document after the save: every line on credit, the line of the
    // product at its new amount; what it holds open now is already in `open`.
    Money openNow;
    Money after = amount;
    for (const Document::Line& l : doc.lines) {
        if (l.openCredit)
            openNow += l.amount;
        // An empty productCode, as termsOnce passes with a zero amount, adds each line at its
        // stored amount. Lines not yet on credit count as well, since the terms cover the whole
        // document.
        if (productCode.isEmpty() || !sameCode(l.productCode, productCode))
            after += l.amount;
    }
    if (open - openNow + after > limit)
        return refusal(QString(), text);
    return std::nullopt;
}

// Updates all rows of the document at once, so its lines carry the same terms. The terms must
// already have been through storedTerms, as dueDate is written unchanged. The cash and credit
// marks are stored as -1 for true, delivery as 1.
void SalesPosting::writeTerms(const SalesDocKey& doc, const SalesTerms& terms)
{
    // The collection mark follows the terms: the station takes the money of
    // a cash document only.
    db_.exec(QStringLiteral("UPDATE sales SET CashFlg = ?, CreditFlg = ?, TermDay = ?, DuePaid = ?, Delivery = ?,"
                            " CashRegister = ? WHERE DocNo = ? AND customerCode = ?"),
             {terms.cash ? -1 : 0, terms.credit ? -1 : 0, terms.credit ? wholeDays(terms.termDays) : 0,
              terms.dueDate, terms.delivery ? 1 : 0, terms.cash ? QStringLiteral("Y") : QStringLiteral("N"),
              doc.docNo, doc.customerCode});
}

// A new line is stored in the first run without a question; only a change to a line already on the
// document asks.
SalesPostingResult SalesPosting::save(const SalesLineEntry& entry, const Confirm& ask)
{
    return runConfirmed([&](bool confirmed) { return saveOnce(entry, confirmed); }, kAttempts, ask,
                        QStringLiteral("ยืนยันการปรับปรุงข้อมูล"), QStringLiteral("คุณแน่ใจที่จะปรับปรุงข้อมูลนี้"));
}

// The number is settled first, as the document is read under it; then stock, boxes and credit are
// checked, and the line is written last. The stock check runs on boxes not yet validated, so it
// has to cope with an empty product code itself.
SalesPostingResult SalesPosting::saveOnce(const SalesLineEntry& e, bool confirmed)
{
    UnitOfWork uow(db_);
    // The number: a new document under the number the window proposed takes
    // it from the terminal row, locked first (as the cashier screen does), so
    // a number another terminal took meanwhile is never shared.
    DocumentNumbers numbers(db_, terminalCode_);
    QString number = e.docNo;
    if (e.numberAsProposed) {
        const auto taken = numbers.take(DocumentCounter::BillNumber);
        if (!taken)
            return refusal(QString(), noTerminalRowMessage(terminalCode_), SalesFocus::Number);
        number = *taken;
    }
    // Read under the number just taken, not the proposed one: the two differ when another terminal
    // saved first.
    const Document doc = readDocument(number, e.customerCode);
    if (doc.collected)
        return refusal(kTransactionClose,
                       QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถเพิ่มเติมข้อมูลได้"));

    // The stock check reads the product locked: what it allows is still
    // there when the movement runs.
    const qint64 quantity = typedHundredths(e.quantity).value_or(0);
    const Document::Line* stored = doc.line(e.productCode);
    StockMovement movement(db_, clock_, dates_, userCode_);
    if (!e.noCut && stockControl_ && !e.productCode.isEmpty()) {
        const auto locked = movement.lock({e.productCode});
        if (!locked.empty()) {
            const qint64 onHand = locked.begin()->second.qtyHundredths;
            if (!stored && quantity > onHand)
                return refusal(QString(), QStringLiteral("สินค้าไม่พอจำหน่าย"), SalesFocus::Quantity);
            // Only the increase must be in stock, as the stored quantity counts as already taken
            // out. With 5.00 stored and 2.00 on hand, 7.00 passes (200 needed, 200 there) and 7.01
            // is refused, with the stored 5 put back in the box. The first comparison lets a
            // reduction through even when the stock is below zero.
            if (stored && quantity > stored->quantity && quantity - stored->quantity > onHand) {
                SalesPostingResult r = refusal(QString(), QStringLiteral("สินค้าไม่พอจำหน่าย"), SalesFocus::Quantity);
                r.restoreQuantity = listfmt::plain(double(stored->quantity) / 100.0);
                return r;
            }
        }
    }
    if (doc.settled)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!"));
    if (auto r = checkInput(e, dates_))
        return *r;

    const SalesTerms terms = storedTerms(e.terms);
    // Tests the credit mark alone, so terms marked both cash and credit have to meet the credit
    // rules as well.
    if (terms.credit) {
        if (wholeDays(terms.termDays) <= 0)
            return refusal(kIncomplete, QStringLiteral("ขายสินค้าเป็นเงินเชื่อ โปรดกำหนดจำนวนวัน"), SalesFocus::Days);
        if (auto r = checkCredit(doc, e.customerCode, e.productCode, e.amount,
                                 QStringLiteral("วงเงินเชื่อคงเหลือไม่พอทำรายการนี้")))
            return *r;
    }

    // A typed number at the first line: another customer's gets a fresh one
    // from the terminal row; one of its own only raises the counter.
    if (!e.numberAsProposed && doc.lines.empty()) {
        if (doc.otherCustomer) {
            const auto taken = numbers.take(DocumentCounter::BillNumber);
            if (!taken)
                return refusal(QString(), noTerminalRowMessage(terminalCode_), SalesFocus::Number);
            // doc is not read again under the new number. It has no lines here, so `stored` is
            // null and the insert below follows.
            number = *taken;
        } else {
            numbers.raiseTo(DocumentCounter::BillNumber, number);
        }
    }
    const SalesDocKey key{number, e.customerCode};
    const Money price = typedMoney(e.price);

    SalesPostingResult done;
    done.docNo = number;
    done.numberChanged = number != e.docNo;
    done.terms = terms;
    if (stored) {
        // The checks have passed by now, so the user is not asked about a change that would be
        // refused.
        if (!confirmed)
            return outcome(kAskFirst);
        // Takes the old quantity back in and the new one out rather than posting the difference:
        // 5.00 changed to 7.00 gives 500 in and 700 out, 200 less on hand.
        if (!e.noCut)
            movement.post({StockMove{stored->productCode, StockDirection::In, stored->quantity, number,
                                     QString::fromUtf8(StockMovement::kSaleChangeUndone)},
                           StockMove{stored->productCode, StockDirection::Out, quantity, number,
                                     QString::fromUtf8(StockMovement::kSaleChanged)}});
        db_.exec(QStringLiteral("UPDATE sales SET Price = ?, uCost = ?, Qty = ?, NetAmount = ? WHERE id = ?"),
                 {price.toSql(), e.cost.toSql(), hundredthsSql(quantity), e.amount.toSql(), stored->id});
        writeTerms(key, terms);
        uow.setCommitCheck(lineRowCheck(db_, SalesLineTable::Sales, stored->id));
        uow.commit();
        done.kind = Kind::Changed;
        return done;
    }

    const QDate date = *dates_.read(e.date);
    // Retail and WholeSale are opposites: this type stores 0 and 1, any other text 1 and 0.
    const bool trade = e.customerType == QStringLiteral("ค้าช่วง");
    db_.exec(QStringLiteral("INSERT INTO sales (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty,"
                            " NetAmount, CashFlg, CreditFlg, TermDay, DuePaid, uCost, CashRegister, Retail, WholeSale,"
                            " PA, PB, PC, PD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {e.date.trimmed(), DateText::sortable(date), number, e.customerCode, e.productCode, price.toSql(),
              hundredthsSql(quantity), e.amount.toSql(), terms.cash ? -1 : 0, terms.credit ? -1 : 0,
              terms.credit ? wholeDays(terms.termDays) : 0, terms.dueDate, e.cost.toSql(),
              terms.cash ? QStringLiteral("Y") : QStringLiteral("N"), trade ? 0 : 1, trade ? 1 : 0,
              e.levelPrices[0], e.levelPrices[1], e.levelPrices[2], e.levelPrices[3]});
    // The id is taken right after the INSERT, because a later insert on the same connection could
    // replace it.
    uow.setCommitCheck(lineRowCheck(db_, SalesLineTable::Sales, db_.lastInsertId()));
    // The INSERT leaves Delivery out, so this sets it, and it gives the document's earlier lines
    // the terms of the new one.
    writeTerms(key, terms);
    if (!e.noCut)
        movement.post(StockMove{e.productCode, StockDirection::Out, quantity, number,
                                QString::fromUtf8(StockMovement::kSale), LastMovement::Sale, date});
    uow.commit();
    done.kind = Kind::Saved;
    return done;
}

SalesPostingResult SalesPosting::remove(const SalesDocKey& doc, const QString& productCode, bool noCut,
                                        const Confirm& ask)
{
    return runConfirmed([&](bool confirmed) { return removeOnce(doc, productCode, noCut, confirmed); }, kAttempts,
                        ask, QStringLiteral("ยืนยันการลบข้อมูล"), QStringLiteral("คุณแน่ใจที่จะลบข้อมูลนี้"));
}

SalesPostingResult SalesPosting::removeOnce(const SalesDocKey& key, const QString& productCode, bool noCut,
                                            bool confirmed)
{
    UnitOfWork uow(db_);
    const Document doc = readDocument(key.docNo, key.customerCode);
    if (doc.collected)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถลบข้อมูลได้"));
    if (doc.settled)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ไม่สามารถลบข้อมูลได้ !!"));
    const Document::Line* line = doc.line(productCode);
    if (!line)
        return outcome(Kind::NotFound);
    if (!confirmed)
        return outcome(kAskFirst);
    // Puts back the quantity stored in the row, not what the window shows. The row saveOnce
    // inserts does not record noCut, so the caller has to pass the setting that fits the sale.
    if (!noCut)
        StockMovement(db_, clock_, dates_, userCode_)
            .post(StockMove{line->productCode, StockDirection::In, line->quantity, key.docNo,
                            QString::fromUtf8(StockMovement::kSaleDeleted)});
    db_.exec(QStringLiteral("DELETE FROM sales WHERE id = ?"), {line->id});
    uow.setCommitCheck(lineRowCheck(db_, SalesLineTable::Sales, line->id));
    uow.commit();
    SalesPostingResult done = outcome(Kind::Deleted);
    done.docNo = key.docNo;
    return done;
}

SalesPostingResult SalesPosting::changeTerms(const SalesDocKey& doc, const SalesTerms& terms, const Confirm& ask)
{
    return runConfirmed([&](bool confirmed) { return termsOnce(doc, terms, confirmed); }, kAttempts, ask, QString(),
                        QStringLiteral("ต้องการปรับประเภทบิลหรือไม่ ?"));
}

SalesPostingResult SalesPosting::termsOnce(const SalesDocKey& key, const SalesTerms& wanted, bool confirmed)
{
    UnitOfWork uow(db_);
    const Document doc = readDocument(key.docNo, key.customerCode);
    if (doc.lines.empty())
        return outcome(Kind::NotFound);
    if (doc.collected)
        return refusal(kTransactionClose,
                       QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถปรับปรุงข้อมูลได้"));
    if (doc.settled)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ไม่สามารถปรับปรุงข้อมูลได้ !!"));
    const SalesTerms terms = storedTerms(wanted);
    // Switching a cash document to credit adds its full total to the open credit: three lines of
    // 100 not yet open raise it by 300.
    if (terms.credit)
        if (auto r = checkCredit(doc, key.customerCode, QString(), Money(),
                                 QStringLiteral("ลูกค้ารายนี้ ไม่สามารถขายเป็นเงินเชื่อได้")))
            return *r;
    if (!confirmed)
        return outcome(kAskFirst);
    writeTerms(key, terms);
    // Should the COMMIT answer be lost: the document's lines hold the new
    // terms, and only those (a line another terminal adds meanwhile takes
    // the same).
    uow.setCommitCheck(rowsAsLeft(db_,
                                  QStringLiteral("SELECT DISTINCT CashFlg, CreditFlg, TermDay, DuePaid, Delivery,"
                                                 " CashRegister FROM sales WHERE DocNo = ? AND customerCode = ?"
                                                 " ORDER BY CashFlg, CreditFlg, TermDay, DuePaid, Delivery, CashRegister"),
                                  {key.docNo, key.customerCode}));
    uow.commit();
    SalesPostingResult done = outcome(Kind::TermsChanged);
    done.docNo = key.docNo;
    done.terms = terms;
    return done;
}

} // namespace qv
