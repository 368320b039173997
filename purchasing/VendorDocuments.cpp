/*
 * Looks up and posts the lines of vendor purchases and vendor returns, two kinds of document that
 * share one flow and differ in table, stock direction and checks. The store half answers a
 * screen's questions with plain reads. The posting half saves, changes or deletes one line per
 * unit of work: it locks the product row, checks that the document is unpaid, locks the line,
 * writes line and stock movement, and commits. A commit whose answer is lost leaves the expected
 * result and a check in unsettled_, which settle can use later. Row locks have to be taken in one
 * order, terminal row before product row, so that postings do not block each other.
 */
#include "purchasing/VendorDocuments.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "core/db/LockRetry.h"
#include "masterdata/ProductStore.h"
#include "masterdata/StockMovement.h"
#include "purchasing/MovingAverage.h"

namespace qv {

namespace {

// A table name cannot be bound to a placeholder, so callers put this one into the SQL text with
// arg(). It is one of two constants and carries nothing typed by a user.
QString tableOf(VendorDocument kind)
{
    return kind == VendorDocument::Purchase ? QStringLiteral("purchase") : QStringLiteral("purchaseback");
}

// The movement texts of each document, exactly as the stock card keeps them.
struct MovementTexts {
    // Goes on the stock movement of a saved line and, for a purchase, also into docdesc of its
    // costhistory row.
    const char* newLine;
    // Goes on the movement that undoes a line when removeOnce deletes it.
    const char* deleted;
    // The first of the two movements of a change: it takes back the quantity stored so far.
    const char* reversal;
    // The second movement of a change: it posts the new quantity.
    const char* changed;
};

// The literals are UTF-8 bytes, so users of these pointers convert them with QString::fromUtf8;
// another conversion would garble the Thai text.
MovementTexts textsOf(VendorDocument kind)
{
    if (kind == VendorDocument::Purchase)
        return {"ซื้อสินค้าเข้า", "ยกเลิกซื้อสินค้าเข้าจากการลบ", "ยกเลิกซื้อสินค้าเข้าจากการปรับปรุง",
                "ซื้อสินค้าเข้าหลังการปรับปรุง"};
    return {"ส่งคืนสินค้า", "ยกเลิกส่งคืนสินค้าจากการลบ", "ยกเลิกส่งคืนสินค้าจากการปรับปรุง",
            "ส่งคืนสินค้าหลังการปรับปรุง"};
}

// Goods come in with a purchase and go out with a return.
StockDirection newLineDirection(VendorDocument kind)
{
    return kind == VendorDocument::Purchase ? StockDirection::In : StockDirection::Out;
}

// Undoing a line moves its quantity the other way: a deleted purchase goes out, a deleted return
// comes back in.
StockDirection opposite(StockDirection d)
{
    return d == StockDirection::In ? StockDirection::Out : StockDirection::In;
}

// On is stored as -1, not 1. paid() and header() compare CreditFlg with -1, so a line written with
// 1 would never count as paid.
int flag(bool on)
{
    return on ? -1 : 0;
}

// The stored line of a product on a document; `lock` for a posting, which
// must see a line committed meanwhile and hold it until it ends.
std::optional<StoredLine> readLine(Db& db, const QString& table, const QString& docNo, const QString& vendorCode,
                                   const QString& productCode, bool lock)
{
    // Should several rows share the key, the one with the lowest id is taken. The lock clause is a
    // second arg() because it has to stand at the very end of the statement, after LIMIT.
    const auto row = db.queryOne(QStringLiteral("SELECT Price, Qty FROM %1 WHERE DocNo = ? AND venderCode = ?"
                                                " AND productCode = ? ORDER BY id LIMIT 1%2")
                                     .arg(table, lock ? QStringLiteral(" FOR UPDATE") : QString()),
                                 {docNo, vendorCode, productCode});
    if (!row)
        return std::nullopt;
    // Qty is read through the money type because both keep two decimals: a stored 12.50 reads as
    // 1250 satang and becomes 1250 hundredths, with no floating point in between.
    return StoredLine{row->money(QStringLiteral("Price")),
                      Quantity::fromHundredths(row->money(QStringLiteral("Qty")).satang())};
}

// What a posting runs once it has written its line: should the COMMIT
// answer be lost, whether the line stands as the posting left it. A saved
// line is there (a save refuses a line that exists), a deleted one is gone,
// a changed one holds the new price and quantity.
CommitCheck lineCheck(Db& db, const QString& table, const QString& docNo, const QString& vendorCode,
                      const QString& productCode)
{
    // There is no LIMIT here, unlike in readLine, so the check covers each row stored under the
    // key.
    return rowsAsLeft(db,
                      QStringLiteral("SELECT Price, Qty FROM %1 WHERE DocNo = ? AND venderCode = ? AND productCode = ?"
                                     " ORDER BY id")
                          .arg(table),
                      {docNo, vendorCode, productCode});
}

} // namespace

VendorDocumentStore::VendorDocumentStore(Db& db, VendorDocument kind)
    : db_(db), kind_(kind), table_(tableOf(kind))
{
}

// No value means there is no such vendor, which callers can tell from a vendor whose name is
// empty.
std::optional<QString> VendorDocumentStore::vendorName(const QString& code)
{
    const auto row = db_.queryOne(QStringLiteral("SELECT Name FROM vender WHERE Code = ? LIMIT 1"), {code});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

// The typed text is bound three times: twice to match and once to sort, where the comparison gives
// 1 for a match on Code and DESC puts that row first. A Plu of '-' is left out of the match, so
// typing "-" finds a product by its Code or not at all.
std::optional<FoundProduct> VendorDocumentStore::findProduct(const QString& codeOrPlu)
{
    // The code first, so a code that is also another product's PLU finds itself.
    const auto row = db_.queryOne(
        QStringLiteral("SELECT Code, Name, Unit, NoCut, NoPrice FROM product"
                       " WHERE Code = ? OR (Plu = ? AND Plu <> '-') ORDER BY Code = ? DESC LIMIT 1"),
        {codeOrPlu, codeOrPlu, codeOrPlu});
    if (!row)
        return std::nullopt;
    // NoCut and NoPrice count as on when they are exactly 1, unlike the document flags, which are
    // stored as -1.
    return FoundProduct{row->text(QStringLiteral("Code")), row->text(QStringLiteral("Name")),
                        row->text(QStringLiteral("Unit")), row->integer(QStringLiteral("NoCut")) == 1,
                        row->integer(QStringLiteral("NoPrice")) == 1};
}

// No value means no price is on record for this vendor and product, which differs from a recorded
// price of 0.
std::optional<Money> VendorDocumentStore::vendorPrice(const QString& vendorCode, const QString& productCode)
{
    const auto row = db_.queryOne(QStringLiteral("SELECT Price FROM vndcosthistory WHERE productCode = ?"
                                                 " AND venderCode = ? ORDER BY id LIMIT 1"),
                                  {productCode, vendorCode});
    if (!row)
        return std::nullopt;
    return row->money(QStringLiteral("Price"));
}

// Takes no lock, so the answer can be out of date by the time a posting runs; the posting reads
// the line again through lockLine.
std::optional<StoredLine> VendorDocumentStore::line(const QString& docNo, const QString& vendorCode,
                                                    const QString& productCode)
{
    return readLine(db_, table_, docNo, vendorCode, productCode, false);
}

std::optional<DocumentHeader> VendorDocumentStore::header(const QString& docNo, const QString& preferredVendor)
{
    // The terms are asked for on a purchase alone, since only that branch reads them back below.
    // The fragment brings its own leading comma so that the SELECT stays valid when it is empty.
    const QString terms = kind_ == VendorDocument::Purchase ? QStringLiteral(", TermDay, DuePaid") : QString();
    // One number can stand under several vendors. The preferred vendor's row sorts first; if that
    // vendor has none, the row with the lowest id answers, so callers must look at vendorCode in
    // the result to know whose document they got.
    const auto row = db_.queryOne(
        QStringLiteral("SELECT TDate, venderCode, CashFlg, CreditFlg, PaidFlg%1 FROM %2 WHERE DocNo = ?"
                       " ORDER BY venderCode = ? DESC, id LIMIT 1")
            .arg(terms, table_),
        {docNo, preferredVendor});
    if (!row)
        return std::nullopt;
    DocumentHeader h;
    h.date = row->text(QStringLiteral("TDate"));
    h.vendorCode = row->text(QStringLiteral("venderCode"));
    h.cash = row->integer(QStringLiteral("CashFlg")) != 0;
    h.credit = row->integer(QStringLiteral("CreditFlg")) != 0;
    // The same test as VendorDocumentPosting::paid, so screen and posting agree: PaidFlg is the
    // text "1" and CreditFlg exactly -1. A PaidFlg of "1" on a row without the credit flag does
    // not count as paid.
    h.paid = row->text(QStringLiteral("PaidFlg")) == QLatin1String("1") && row->integer(QStringLiteral("CreditFlg")) == -1;
    if (kind_ == VendorDocument::Purchase) {
        h.termDays = row->text(QStringLiteral("TermDay"));
        h.duePaid = row->text(QStringLiteral("DuePaid"));
    }
    return h;
}

std::vector<ListedLine> VendorDocumentStore::lines(const QString& docNo, const QString& vendorCode)
{
    std::vector<ListedLine> out;
    // Name and unit come from the product's present row, not from the time of the posting.
    // Ordering by id gives the lines in the order they were inserted.
    const auto rows = db_.query(QStringLiteral("SELECT d.productCode, p.Name, p.Unit, d.Price, d.Qty, d.NetAmount"
                                               " FROM %1 d INNER JOIN product p ON d.productCode = p.Code"
                                               " WHERE d.DocNo = ? AND d.venderCode = ? ORDER BY d.id")
                                    .arg(table_),
                                {docNo, vendorCode});
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(ListedLine{r.text(QStringLiteral("productCode")), r.text(QStringLiteral("Name")),
                                 r.text(QStringLiteral("Unit")), r.money(QStringLiteral("Price")),
                                 Quantity::fromHundredths(r.money(QStringLiteral("Qty")).satang()),
                                 r.money(QStringLiteral("NetAmount"))});
    return out;
}

// Each kind of document has its own summary table, and the look-up goes by number alone, whichever
// vendor the document belongs to.
bool VendorDocumentStore::hasSummary(const QString& docNo)
{
    const QString summary = kind_ == VendorDocument::Purchase ? QStringLiteral("purcsummary") : QStringLiteral("backsummary");
    return db_.queryOne(QStringLiteral("SELECT 1 FROM %1 WHERE DocNo = ? LIMIT 1").arg(summary), {docNo}).has_value();
}

// ---------------------------------------------------------------------------

struct VendorDocumentPosting::Product {
    QString code;
    // Stock before the posting, in hundredths of a unit. It may be below 0, which movingAverage
    // counts as 0.
    qint64 qtyHundredths = 0;
    // The purchase cost before the posting, the starting point of the new average.
    Money cost;
    // Price, Price2, Price3 and Price4 in that order, carried along to be copied into the
    // costhistory row.
    Money prices[4];
    bool noCut = false;
    bool noPrice = false;
};

VendorDocumentPosting::VendorDocumentPosting(Db& db, VendorDocument kind, const Clock& clock, const DateText& dates,
                                             QString userCode, QString terminalCode)
    : db_(db), kind_(kind), clock_(clock), dates_(dates), userCode_(std::move(userCode)),
      terminalCode_(std::move(terminalCode)), table_(tableOf(kind))
{
}

// No value is what saveOnce and updateOnce report as TooLarge, before they open a unit of work or
// lock a row.
std::optional<Money> VendorDocumentPosting::amountOf(Money price, Quantity qty)
{
    return lineAmount(price, qty);
}

// Must run inside a unit of work: the row lock lasts until that ends, so the quantity and cost
// read here cannot be changed by another posting before this one has used them. The code is taken
// from the row, and saveOnce and updateOnce write that spelling instead of the typed one.
std::optional<VendorDocumentPosting::Product> VendorDocumentPosting::lockProduct(const QString& code)
{
    const auto row = db_.queryOne(QStringLiteral("SELECT Code, Qty, UCost, Price, Price2, Price3, Price4, NoCut, NoPrice"
                                                 " FROM product WHERE Code = ? FOR UPDATE"),
                                  {code});
    if (!row)
        return std::nullopt;
    Product p;
    p.code = row->text(QStringLiteral("Code"));
    p.qtyHundredths = row->money(QStringLiteral("Qty")).satang();
    p.cost = row->money(QStringLiteral("UCost"));
    p.prices[0] = row->money(QStringLiteral("Price"));
    p.prices[1] = row->money(QStringLiteral("Price2"));
    p.prices[2] = row->money(QStringLiteral("Price3"));
    p.prices[3] = row->money(QStringLiteral("Price4"));
    p.noCut = row->integer(QStringLiteral("NoCut")) == 1;
    p.noPrice = row->integer(QStringLiteral("NoPrice")) == 1;
    return p;
}

bool VendorDocumentPosting::vendorExists(const QString& code)
{
    return db_.queryOne(QStringLiteral("SELECT 1 FROM vender WHERE Code = ? LIMIT 1"), {code}).has_value();
}

bool VendorDocumentPosting::paid(const QString& docNo, const QString& vendorCode)
{
    // A payment settles every row of the document; the locking read sees one
    // committed meanwhile and holds it off until this unit of work ends.
    return db_
        .queryOne(QStringLiteral("SELECT 1 FROM %1 WHERE DocNo = ? AND venderCode = ? AND PaidFlg = '1'"
                                 " AND CreditFlg = -1 LIMIT 1 FOR UPDATE")
                      .arg(table_),
                  {docNo, vendorCode})
        .has_value();
}

std::optional<StoredLine> VendorDocumentPosting::lockLine(const QString& docNo, const QString& vendorCode,
                                                          const QString& productCode)
{
    return readLine(db_, table_, docNo, vendorCode, productCode, true);
}

// With a price of -5.00 a purchase passes and a return is refused; at 0.00 both are refused. A
// product marked noPrice passes with whatever price it has.
bool VendorDocumentPosting::priceRefused(Money price, bool noPrice) const
{
    if (noPrice)
        return false;
    // A purchase refuses only a price of 0; a return any price not above 0.
    return kind_ == VendorDocument::Purchase ? price.isZero() : price <= Money();
}

// Decides under which number a return line is saved. saveOnce calls it inside its unit of work,
// after locking the terminal row, and must use the returned number from then on.
QString VendorDocumentPosting::settleNumber(const LineValues& v, bool* changed)
{
    *changed = false;
    DocumentNumbers numbers(db_, terminalCode_);
    // Lists the vendors of the rows under a number, with a locking read so that rows committed
    // since the unit of work began are seen too.
    const auto vendorsOf = [this](const QString& number) {
        QStringList vendors;
        for (const Row& r : db_.query(QStringLiteral("SELECT venderCode FROM purchaseback WHERE DocNo = ? FOR UPDATE"),
                                      {number}))
            vendors << r.text(QStringLiteral("venderCode"));
        return vendors;
    };
    const QStringList vendors = vendorsOf(v.docNo);
    if (vendors.isEmpty()) {
        // The number is unused and stays as typed; the counter is told of it because it did not
        // come from take().
        numbers.raiseTo(DocumentCounter::DiscVender, v.docNo);
        return v.docNo;
    }
    // A line joins this vendor's document, whichever vendor's row comes first.
    if (!v.newDocument && vendors.contains(v.vendorCode))
        return v.docNo;
    // Another vendor's number, or one used meanwhile: a fresh number that no
    // document uses. Without a terminal row there is none to draw.
    for (int i = 0; i < kMaxFreshNumbers; ++i) {
        // Drawn numbers may already be in use, so each is tested: if 101 has rows and 102 has
        // none, 101 is passed over and 102 is returned.
        const auto fresh = numbers.take(DocumentCounter::DiscVender);
        if (!fresh)
            return v.docNo;
        // The number must be free for all vendors, not just this one, so the new document shares
        // it with nobody.
        if (vendorsOf(*fresh).isEmpty()) {
            *changed = *fresh != v.docNo;
            return *fresh;
        }
    }
    // The exception leaves saveOnce before its commit is reached, and the bounded loop keeps the
    // locks from being held endlessly.
    throw DbError(DbError::Kind::Statement, QString(), 0,
                  QStringLiteral("no free return number after %1 tries").arg(kMaxFreshNumbers));
}

// The WHERE names no product on purpose: terms belong to the whole document but are stored on each
// row. header() reads a single row, so rows that differed would make the terms depend on which row
// it met.
void VendorDocumentPosting::writeTerms(const LineValues& v)
{
    db_.exec(QStringLiteral("UPDATE purchase SET CashFlg = ?, CreditFlg = ?, TermDay = ?, DuePaid = ?"
                            " WHERE DocNo = ? AND venderCode = ?"),
             {flag(v.cash), flag(v.credit), v.termDays, v.duePaid, v.docNo, v.vendorCode});
}

// Works from the quantity and cost read by lockProduct, which do not yet include this purchase.
// With 10.00 in stock at 5.00 and 5.00 bought at 8.00, the values are 5000 and 4000 satang, and
// 9000 over 15.00 units gives a new cost of 6.00.
void VendorDocumentPosting::writeCost(const Product& p, const LineValues& v)
{
    const MovingAverage a = movingAverage(p.cost, p.qtyHundredths, v.price, v.qty.hundredths());
    // The clock is read once, so the date and date-time columns of the row cannot fall on
    // different days around midnight. It is the time of posting, not the document's date.
    const QDateTime now = clock_.now();
    // qty_old is the stock as stored, while qty_new starts from 0 when that stock is negative:
    // with -3.00 in stock and 5.00 bought, the row holds -3.00 and 5.00.
    db_.exec(QStringLiteral("INSERT INTO costhistory (code, tdate, tdateformat, tdatetime, docno, docdesc,"
                            " qty_old, cost_old, qty_purc, cost_purc, qty_new, cost_new,"
                            " price, price2, price3, price4, usercode)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {p.code, dates_.date(now.date()), DateText::sortable(now.date()), dates_.dateTime(now), v.docNo,
              QString::fromUtf8(textsOf(kind_).newLine), hundredthsSql(p.qtyHundredths), p.cost.toSql(),
              v.qty.toText(), v.price.toSql(), hundredthsSql(a.newQtyHundredths), a.newCost.toSql(),
              p.prices[0].toSql(), p.prices[1].toSql(), p.prices[2].toSql(), p.prices[3].toSql(), userCode_});
    // Writes the cost alone; the stock quantity is left to the movement that saveOnce posts
    // afterwards.
    db_.exec(QStringLiteral("UPDATE product SET UCost = ? WHERE Code = ?"), {a.newCost.toSql(), p.code});
}

// unsettled_ is cleared first so that it can only describe the latest call. Each attempt starts
// again from the caller's untouched values and opens its own unit of work, so a return number
// drawn in a failed attempt is not carried into the next.
PostResult VendorDocumentPosting::save(const LineValues& values)
{
    unsettled_.reset();
    return withLockRetry([&] { return saveOnce(values); });
}

PostResult VendorDocumentPosting::update(const LineValues& values)
{
    unsettled_.reset();
    return withLockRetry([&] { return updateOnce(values); });
}

PostResult VendorDocumentPosting::remove(const QString& docNo, const QString& vendorCode, const QString& productCode)
{
    unsettled_.reset();
    return withLockRetry([&] { return removeOnce(docNo, vendorCode, productCode); });
}

// Hands out the result recorded at the commit, but only once the check confirms that the line
// stands as the posting left it. Without a value the caller must not report the posting as done.
std::optional<PostResult> VendorDocumentPosting::settle(Db& db, const UnsettledPosting& posting)
{
    if (!db.resolveUnknownCommit(posting.check))
        return std::nullopt;
    return posting.result;
}

// The shared last step of the three postings. The check must describe the line after the writes,
// so callers build it when those are done.
PostResult VendorDocumentPosting::commitLine(UnitOfWork& work, const QString& productCode, CommitCheck check,
                                             PostResult result)
{
    work.setCommitCheck(check);
    try {
        work.commit();
    } catch (const CommitOutcomeUnknown&) {
        // Keeps what is needed to settle the posting later, then throws on, so the caller still
        // learns that the outcome is open. Other exceptions pass without a record.
        unsettled_ = UnsettledPosting{result, productCode, std::move(check)};
        throw;
    }
    return result;
}

PostResult VendorDocumentPosting::saveOnce(const LineValues& values)
{
    // A copy, because a return may end up under another number than the one typed.
    LineValues v = values;
    PostResult result{PostOutcome::Saved, v.docNo, false};
    const auto amount = amountOf(v.price, v.qty);
    if (!amount)
        return {PostOutcome::TooLarge, v.docNo, false};

    // From here on each refusal returns without reaching commitLine, so the unit of work is left
    // uncommitted.
    UnitOfWork work(db_);
    // Lock order of every posting: the terminal row, then the product row.
    if (kind_ == VendorDocument::Return && !terminalCode_.isEmpty())
        db_.query(QStringLiteral("SELECT id FROM digitset WHERE ClientPos = ? ORDER BY id FOR UPDATE"), {terminalCode_});
    const auto product = lockProduct(v.productCode);
    if (!product)
        return {PostOutcome::NoProduct, v.docNo, false};
    if (!vendorExists(v.vendorCode))
        return {PostOutcome::NoVendor, v.docNo, false};
    if (priceRefused(v.price, product->noPrice))
        return {PostOutcome::NoPrice, v.docNo, false};
    // The number has to be final before the next two checks, since both look up rows by it;
    // checking the typed number first could refuse a line for another document's sake.
    if (kind_ == VendorDocument::Return) {
        v.docNo = settleNumber(v, &result.numberChanged);
        result.docNo = v.docNo;
    }
    if (paid(v.docNo, v.vendorCode))
        return {PostOutcome::Paid, v.docNo, false};
    // Updates and deletes find a line by number, vendor and product, not by id, so a second row
    // with the same three would be changed or deleted together with the first.
    if (lockLine(v.docNo, v.vendorCode, product->code))
        return {PostOutcome::LineExists, v.docNo, false};

    const QString sortable = DateText::sortable(v.date);
    if (kind_ == VendorDocument::Purchase) {
        db_.exec(QStringLiteral("INSERT INTO purchase (TDate, TDateFormat, DocNo, venderCode, productCode, Price, Qty,"
                                " NetAmount, CashFlg, CreditFlg, TermDay, DuePaid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {v.dateText, sortable, v.docNo, v.vendorCode, product->code, v.price.toSql(), v.qty.toText(),
                  amount->toSql(), flag(v.cash), flag(v.credit), v.termDays, v.duePaid});
        // The new row already holds these terms; this brings the document's earlier lines to the
        // same ones.
        writeTerms(v);
        // A product marked noCut keeps its cost and gets no costhistory row.
        if (!product->noCut)
            writeCost(*product, v);
    } else {
        // A return writes no terms and leaves the product's purchase cost as it is.
        db_.exec(QStringLiteral("INSERT INTO purchaseback (TDate, TDateFormat, DocNo, venderCode, productCode, Price,"
                                " Qty, NetAmount, CashFlg, CreditFlg) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {v.dateText, sortable, v.docNo, v.vendorCode, product->code, v.price.toSql(), v.qty.toText(),
                  amount->toSql(), flag(v.cash), flag(v.credit)});
    }

    StockMove move;
    move.productCode = product->code;
    move.direction = newLineDirection(kind_);
    move.hundredths = v.qty.hundredths();
    move.docNo = v.docNo;
    move.description = QString::fromUtf8(textsOf(kind_).newLine);
    // The last-movement kind and date are set for new lines; the movements of a change or a
    // deletion leave both at their defaults.
    move.last = kind_ == VendorDocument::Purchase ? LastMovement::Purchase : LastMovement::SendBack;
    move.lastDate = v.date;
    move.noCut = product->noCut;
    StockMovement(db_, clock_, dates_, userCode_).post(move);
    // The arguments are evaluated before commitLine starts, so the check is made after the writes
    // and before the commit.
    return commitLine(work, product->code, lineCheck(db_, table_, v.docNo, v.vendorCode, product->code), result);
}

// Changes price, quantity and terms of a line that exists; number, vendor, product and date stay
// as stored. The terminal row is not locked because no number is drawn, and the cost is not
// averaged anew, which happens on saving only.
PostResult VendorDocumentPosting::updateOnce(const LineValues& v)
{
    const auto amount = amountOf(v.price, v.qty);
    if (!amount)
        return {PostOutcome::TooLarge, v.docNo, false};
    UnitOfWork work(db_);
    const auto product = lockProduct(v.productCode);
    if (!product)
        return {PostOutcome::NoProduct, v.docNo, false};
    if (!vendorExists(v.vendorCode))
        return {PostOutcome::NoVendor, v.docNo, false};
    if (priceRefused(v.price, product->noPrice))
        return {PostOutcome::NoPrice, v.docNo, false};
    if (paid(v.docNo, v.vendorCode))
        return {PostOutcome::Paid, v.docNo, false};
    // Read before the UPDATE overwrites it, because the reversal needs the old quantity.
    const auto stored = lockLine(v.docNo, v.vendorCode, product->code);
    if (!stored)
        return {PostOutcome::Gone, v.docNo, false};

    // The reversal of the stored quantity, then the new one, in the line's direction.
    const MovementTexts texts = textsOf(kind_);
    // A purchase line changed from 10.00 to 7.00 gives 1000 hundredths out and 700 in, so the
    // stock falls by 3.00 while the stock card shows both steps.
    const StockDirection direction = newLineDirection(kind_);
    StockMove reversal;
    reversal.productCode = product->code;
    reversal.direction = opposite(direction);
    reversal.hundredths = stored->qty.hundredths();
    reversal.docNo = v.docNo;
    reversal.description = QString::fromUtf8(texts.reversal);
    reversal.noCut = product->noCut;
    // Starts as a copy so that product, document number and noCut are the same on both movements;
    // direction, quantity and text are then replaced.
    StockMove changed = reversal;
    changed.direction = direction;
    changed.hundredths = v.qty.hundredths();
    changed.description = QString::fromUtf8(texts.changed);
    StockMovement(db_, clock_, dates_, userCode_).post({reversal, changed});

    if (kind_ == VendorDocument::Purchase) {
        db_.exec(QStringLiteral("UPDATE purchase SET Price = ?, Qty = ?, NetAmount = ?"
                                " WHERE DocNo = ? AND venderCode = ? AND productCode = ?"),
                 {v.price.toSql(), v.qty.toText(), amount->toSql(), v.docNo, v.vendorCode, product->code});
        writeTerms(v);
    } else {
        db_.exec(QStringLiteral("UPDATE purchaseback SET Price = ?, Qty = ?, NetAmount = ?, CashFlg = ?, CreditFlg = ?"
                                " WHERE DocNo = ? AND venderCode = ? AND productCode = ?"),
                 {v.price.toSql(), v.qty.toText(), amount->toSql(), flag(v.cash), flag(v.credit), v.docNo,
                  v.vendorCode, product->code});
    }
    // Unchanged price and quantity read as stored either way: the stock then
    // nets to the same.
    return commitLine(work, product->code, lineCheck(db_, table_, v.docNo, v.vendorCode, product->code),
                      {PostOutcome::Updated, v.docNo, false});
}

// Neither the vendor nor the product has to exist any more, so a line can still be deleted after
// its master data is gone.
PostResult VendorDocumentPosting::removeOnce(const QString& docNo, const QString& vendorCode,
                                             const QString& productCode)
{
    UnitOfWork work(db_);
    const auto product = lockProduct(productCode);
    if (paid(docNo, vendorCode))
        return {PostOutcome::Paid, docNo, false};
    const auto stored = lockLine(docNo, vendorCode, productCode);
    if (!stored)
        return {PostOutcome::Gone, docNo, false};
    StockMove move;
    // Without a product row the typed code stands in, and noCut below counts as off.
    move.productCode = product ? product->code : productCode;
    move.direction = opposite(newLineDirection(kind_));
    move.hundredths = stored->qty.hundredths();
    move.docNo = docNo;
    move.description = QString::fromUtf8(textsOf(kind_).deleted);
    move.noCut = product && product->noCut;
    StockMovement(db_, clock_, dates_, userCode_).post(move);
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE DocNo = ? AND venderCode = ? AND productCode = ?").arg(table_),
             {docNo, vendorCode, productCode});
    // Made after the DELETE, so what the check expects to find is no row under this key.
    return commitLine(work, productCode, lineCheck(db_, table_, docNo, vendorCode, productCode),
                      {PostOutcome::Deleted, docNo, false});
}

} // namespace qv
