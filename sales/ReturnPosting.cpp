/*
 * Writes, changes and deletes the lines of a customer return in salesreturn, together with their
 * stock movements and the document counter. The two public methods pass a run function to
 * runConfirmed with a confirmed flag: an unconfirmed run that needs the user's consent returns
 * kAskFirst and commits nothing, and the confirmed run starts over from the database. Each run
 * opens a UnitOfWork, locks the number's rows, tests their marks, writes, and commits last. Any
 * return or exception before commit() has to leave the tables as they were.
 */
#include "sales/ReturnPosting.h"

#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/StockMovement.h"
#include "sales/PostingSteps.h"
#include "core/TypedNumber.h"
#include "sales/SalesDocumentRows.h"

#include <vector>

namespace qv {

using namespace postingsteps;

namespace {

const QString kTransactionClose = QStringLiteral("Transaction Close");
const QString kIncomplete = QStringLiteral("ข้อมูลไม่ครบ");

// The number's rows split: this customer's document, and whether another
// customer has rows under it.
struct ReturnDocument {
    // In id order, as lockDocumentRows delivers them, so line() picks the oldest row when a
    // product is stored twice.
    std::vector<LockedSalesRow> lines; // this customer's
    // Once set, a new line of this customer can't go under the number and needs a fresh one.
    bool others = false;
    // One marked row is enough to close the whole document for this customer.
    bool collected = false; // of this customer's rows
    bool settled = false;

    // The result points into lines, so it stays valid as long as this object lives unchanged; null
    // means the product has no row yet.
    const LockedSalesRow* line(const QString& productCode) const
    {
        for (const LockedSalesRow& l : lines)
            if (sameSalesCode(l.productCode, productCode))
                return &l;
        return nullptr;
    }
};

// Rows of customers A, B, A read for A give two lines and others = true. The marks on B's row are
// passed over, so B's collected document doesn't close A's.
ReturnDocument readDocument(Db& db, const QString& docNo, const QString& customerCode)
{
    ReturnDocument doc;
    for (const LockedSalesRow& r : lockDocumentRows(db, SalesLineTable::Returns, docNo)) {
        if (!sameSalesCode(r.customerCode, customerCode)) {
            doc.others = true;
            continue;
        }
        doc.collected = doc.collected || r.collected();
        doc.settled = doc.settled || r.settled();
        doc.lines.push_back(r);
    }
    return doc;
}

// The number has rows of any customer (read locked).
bool numberUsed(Db& db, const QString& docNo)
{
    return !lockDocumentRows(db, SalesLineTable::Returns, docNo).empty();
}

// The refusal for a document that must have a fresh number while the counter gives none.
QString noTerminalRow(const QString& terminalCode)
{
    return QStringLiteral("เลขที่เอกสารนี้เป็นของลูกค้ารายอื่น และเครื่องนี้ไม่มีแถวเลขที่เอกสารในตารางตั้งค่า"
                          " (รหัสเครื่อง \"%1\") จึงออกเลขที่ใหม่ไม่ได้ รายการนี้ยังไม่ได้บันทึก")
        .arg(terminalCode);
}

} // namespace

ReturnPosting::ReturnPosting(Db& db, const Clock& clock, const DateText& dates, QString userCode,
                             QString terminalCode)
    : db_(db), clock_(clock), dates_(dates), userCode_(std::move(userCode)), terminalCode_(std::move(terminalCode))
{
}

SalesPostingResult ReturnPosting::save(const SalesLineEntry& entry, const Confirm& ask)
{
    // The entry stays unaltered across runs: a fresh number is kept in a local of saveOnce, so
    // every run starts again from the number as typed.
    return runConfirmed([&](bool confirmed) { return saveOnce(entry, confirmed); }, kAttempts, ask,
                        QStringLiteral("ยืนยันการปรับปรุงข้อมูล"), QStringLiteral("คุณแน่ใจที่จะปรับปรุงข้อมูลนี้"));
}

SalesPostingResult ReturnPosting::saveOnce(const SalesLineEntry& e, bool confirmed)
{
    // Opened before the first read, because FOR UPDATE holds its locks only for the length of a
    // transaction.
    UnitOfWork uow(db_);
    QString number = e.docNo;
    // Read ahead of the completeness checks, so a closed document is reported before a missing
    // field is.
    ReturnDocument doc = readDocument(db_, number, e.customerCode);

    // Locks of this number and customer, as stored now.
    if (doc.collected)
        return refusal(kTransactionClose,
                       QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถเพิ่มเติมข้อมูลได้"));
    if (doc.settled)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ไม่สามารถเพิ่มเติมข้อมูลได้ !!"));

    // Completeness, in the order the window reports it.
    if (e.date.trimmed().isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่วันที่ในเอกสาร"), SalesFocus::Date);
    // Kept in parsed form, as the sortable date column and the stock movement of a new line both
    // need it.
    const auto date = dates_.read(e.date);
    if (!date)
        return refusal(kIncomplete, QStringLiteral("วันที่ในเอกสารไม่ถูกต้อง กรุณาใส่วันที่ให้ถูกต้อง"), SalesFocus::Date);
    if (e.docNo.trimmed().isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่เลขที่เอกสาร"), SalesFocus::Number);
    if (e.customerCode.isEmpty() || e.customerName.isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่รหัสลูกค้า"), SalesFocus::Customer);
    if (e.productCode.isEmpty() || e.productName.isEmpty())
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่รหัสสินค้า"), SalesFocus::Product);
    const Money price = typedMoney(e.price);
    if (price.satang() <= 0 && !e.noPrice)
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่ราคารับคืน/หน่วย"), SalesFocus::Price);
    // Text that can't be read counts as 0 and meets the same refusal as a missing quantity. The
    // unit is hundredths: 2.5 pieces are 250, and 0.01 is the least accepted.
    const qint64 quantity = typedHundredths(e.quantity).value_or(0);
    if (quantity <= 0)
        return refusal(kIncomplete, QStringLiteral("กรุณาใส่จำนวนรับคืน"), SalesFocus::Quantity);
    // A product without a price (NoPrice) may come back at none.
    const Money stored = price;
    // At 12.50 a piece (1250 satang) and 2.5 pieces (250), the amount is 1250 x 250 / 100 = 3125
    // satang, or 31.25.
    const Money amount = lineAmount(stored, quantity);

    // The number. A new document of this customer under the proposed number
    // takes its number from the terminal row; one under another customer's
    // number gets a fresh one; one under a free typed number raises the counter.
    DocumentNumbers numbers(db_, terminalCode_);
    // With a line of this customer already stored, the document keeps its number and the counter
    // isn't touched.
    if (doc.lines.empty()) {
        if (doc.others || e.numberAsProposed) {
            bool found = false;
            // A counter value may already be in use by a typed document, so each one is looked up
            // and skipped if it has rows. The bound keeps a long run of used numbers from looping
            // without end.
            for (int i = 0; i < kMaxFreshNumbers && !found; ++i) {
                const auto fresh = numbers.take(DocumentCounter::DiscCustomer);
                if (!fresh) {
                    if (doc.others)
                        return refusal(QString(), noTerminalRow(terminalCode_), SalesFocus::Number);
                    break; // the proposal without a terminal row: the number as it stands
                }
                if (!numberUsed(db_, *fresh)) {
                    number = *fresh;
                    found = true;
                }
            }
            // Falling back to the typed number here would put two customers under it, so the run
            // fails instead.
            if (!found && doc.others)
                throw DbError(DbError::Kind::Statement, QString(), 0,
                              QStringLiteral("no free return number after %1 tries").arg(kMaxFreshNumbers));
            // No customer has rows under the typed number at this point, so it can stay; the
            // counter is raised to it as for a free typed number.
            if (!found)
                numbers.raiseTo(DocumentCounter::DiscCustomer, number);
        } else {
            numbers.raiseTo(DocumentCounter::DiscCustomer, number);
        }
    }

    SalesPostingResult done;
    done.docNo = number;
    // Tells the caller that the line went under another number than the one entered.
    done.numberChanged = number != e.docNo;
    done.terms = e.terms;
    // Yes is stored as -1, the value settledMark() and openCredit() compare the credit flag with.
    const int cashFlg = e.terms.cash ? -1 : 0;
    const int creditFlg = e.terms.credit ? -1 : 0;
    StockMovement movement(db_, clock_, dates_, userCode_);

    // Finding a line here implies that the numbering above was skipped, so number is still the
    // typed one.
    if (const LockedSalesRow* line = doc.line(e.productCode)) {
        // A change: the stored line is read locked in this run, so its
        // quantity is taken out exactly once.
        if (!confirmed)
            return outcome(kAskFirst);
        // The old quantity goes out and the new one comes in: a line changed from 3 to 5 pieces
        // posts Out 300 and In 500, a net gain of 2 pieces. The stored product code is used for
        // both, since the typed one may differ in case.
        if (!e.noCut)
            movement.post({StockMove{line->productCode, StockDirection::Out, line->quantity, number,
                                     QString::fromUtf8(StockMovement::kReturnChangeUndone)},
                           StockMove{line->productCode, StockDirection::In, quantity, number,
                                     QString::fromUtf8(StockMovement::kReturnChanged)}});
        // Addressed by id, so a second row of the same product keeps its values. The date,
        // customer and product code stay as stored.
        db_.exec(QStringLiteral("UPDATE salesreturn SET uCost = ?, Price = ?, Qty = ?, NetAmount = ?, CashFlg = ?,"
                                " CreditFlg = ? WHERE id = ?"),
                 {e.cost.toSql(), stored.toSql(), hundredthsSql(quantity), amount.toSql(), cashFlg, creditFlg,
                  line->id});
        uow.setCommitCheck(lineRowCheck(db_, SalesLineTable::Returns, line->id));
        uow.commit();
        done.kind = Kind::Changed;
        return done;
    }

    // A new line; its collection mark follows its own kind.
    db_.exec(QStringLiteral("INSERT INTO salesreturn (TDate, TDateFormat, DocNo, customerCode, productCode, Price, Qty,"
                            " NetAmount, uCost, CashFlg, CreditFlg, CashRegister) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {e.date.trimmed(), DateText::sortable(*date), number, e.customerCode, e.productCode, stored.toSql(),
              hundredthsSql(quantity), amount.toSql(), e.cost.toSql(), cashFlg, creditFlg,
              e.terms.cash ? QStringLiteral("Y") : QStringLiteral("N")});
    // The new id is read before movement.post() runs, as a further insert on the connection could
    // replace it.
    uow.setCommitCheck(lineRowCheck(db_, SalesLineTable::Returns, db_.lastInsertId()));
    // Unlike the movements of a change, this one also carries the return's date and
    // LastMovement::Return.
    if (!e.noCut)
        movement.post(StockMove{e.productCode, StockDirection::In, quantity, number,
                                QString::fromUtf8(StockMovement::kReturn), LastMovement::Return, *date});
    uow.commit();
    done.kind = Kind::Saved;
    return done;
}

SalesPostingResult ReturnPosting::remove(const SalesDocKey& doc, const QString& productCode, bool noCut,
                                         const Confirm& ask)
{
    // An incomplete key is answered at once, without a question or a transaction.
    if (doc.docNo.isEmpty() || doc.customerCode.isEmpty() || productCode.isEmpty())
        return outcome(Kind::NotFound);
    return runConfirmed([&](bool confirmed) { return removeOnce(doc, productCode, noCut, confirmed); }, kAttempts,
                        ask, QStringLiteral("ยินยันการลบข้อมูล"), QStringLiteral("คุณแน่ใจที่จะลบข้อมูลนี้"));
}

SalesPostingResult ReturnPosting::removeOnce(const SalesDocKey& key, const QString& productCode, bool noCut,
                                             bool confirmed)
{
    UnitOfWork uow(db_);
    // Read anew in the confirmed run too, as the document may have been collected or settled while
    // the question was open.
    const ReturnDocument doc = readDocument(db_, key.docNo, key.customerCode);
    if (doc.collected)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ได้รับเงินผ่านจุดเก็บเงินแล้ว ไม่สามารถลบข้อมูลได้"));
    if (doc.settled)
        return refusal(kTransactionClose, QStringLiteral("เอกสารนี้ไม่สามารถลบข้อมูลได้ !!"));
    // The question comes before the line is looked for.
    if (!confirmed)
        return outcome(kAskFirst);
    // Another terminal may have deleted the line while the user was answering; that ends as
    // NotFound with no stock moved.
    const LockedSalesRow* line = doc.line(productCode);
    if (!line)
        return outcome(Kind::NotFound);
    // Takes out the quantity stored in the locked row, which is what the return had brought in.
    if (!noCut)
        StockMovement(db_, clock_, dates_, userCode_)
            .post(StockMove{line->productCode, StockDirection::Out, line->quantity, key.docNo,
                            QString::fromUtf8(StockMovement::kReturnDeleted)});
    db_.exec(QStringLiteral("DELETE FROM salesreturn WHERE id = ?"), {line->id});
    uow.setCommitCheck(lineRowCheck(db_, SalesLineTable::Returns, line->id));
    uow.commit();
    SalesPostingResult done = outcome(Kind::Deleted);
    done.docNo = key.docNo;
    return done;
}

} // namespace qv
