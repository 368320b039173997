/*
 * Turns the values of a product card into rows of the product table and its two histories,
 * stockcard and costhistory. A caller passes the card through prepared(), then calls save() for a
 * new product or update() for an existing one; both bring numbers to plain form with plainNumber()
 * and do their writes in one UnitOfWork. update() also compares the card with what it loaded, so
 * that an untouched quantity or cost stays as the database has it. removeProduct() clears all
 * three tables.
 */
#include "masterdata/ProductStore.h"

#include "core/Tis620.h"

#include <QLocale>

namespace qv {

namespace {

// Formats without an exponent, because plainNumber() stops at the first letter and would turn
// "1e+06" into "1".
QString plainOf(double value)
{
    return ProductStore::plainNumber(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

int flag(bool on)
{
    return on ? 1 : 0;
}

// The unit options are stored as -1 when selected, unlike noCut and noPrice, which flag() stores
// as 1.
int option(bool selected)
{
    return selected ? -1 : 0;
}

} // namespace

ProductStore::ProductStore(Db& db, const Clock& clock, const DateText& dates, QString userCode)
    : CardStore(db, table()), clock_(clock), dates_(dates), userCode_(dashIfEmpty(userCode))
{
}

CardTable ProductStore::table()
{
    CardTable t;
    t.table = QStringLiteral("product");
    t.columns = {QStringLiteral("GCode"),  QStringLiteral("Name"),        QStringLiteral("Unit"),
                 QStringLiteral("UCost"),  QStringLiteral("Price"),       QStringLiteral("Price2"),
                 QStringLiteral("Price3"), QStringLiteral("Price4"),      QStringLiteral("Qty"),
                 QStringLiteral("MinQty"), QStringLiteral("MaxQty"),      QStringLiteral("BinLocation"),
                 QStringLiteral("BigUnit"), QStringLiteral("SmallUnit"),  QStringLiteral("Plu"),
                 QStringLiteral("NoCut"),  QStringLiteral("NoPrice")};
    t.widthColumn = QStringLiteral("ProductCode");
    t.defaultWidth = 6;
    // removeProduct() refuses a product that one of these tables names. A new table whose lines
    // hold product codes has to be added here, or products it still names could be deleted.
    t.usedBy = {{QStringLiteral("purchase"), QStringLiteral("productCode")},
                {QStringLiteral("purchaseback"), QStringLiteral("productCode")},
                {QStringLiteral("sales"), QStringLiteral("productCode")},
                {QStringLiteral("salesreturn"), QStringLiteral("productCode")}};
    t.exactWidthOnly = true;
    return t;
}

QString ProductStore::openingText()
{
    return QStringLiteral("เริ่มต้นใช้งาน");
}

QString ProductStore::reopeningText()
{
    return QStringLiteral("เริ่มต้นใช้งานจากการปรับปรุงยอด");
}

QString ProductStore::updateText()
{
    return QStringLiteral("ปรับปรุงข้อมูล");
}

// An empty or unreadable box reaches Money::parse() as "0"; nothing is returned only when the
// plain form itself is refused.
std::optional<qint64> ProductStore::boxHundredths(const QString& text)
{
    const auto m = Money::parse(plainNumber(text));
    if (!m)
        return std::nullopt;
    return m->satang();
}

// Reads as much of the text as forms a number and drops the rest, without ever failing. Blanks and
// commas are skipped anywhere; a second dot or any other character ends the reading. So "1,250.50"
// gives "1250.5", ".5" gives "0.5", "12abc" gives "12", and "abc" or an empty text gives "0".
// update() compares these forms as text, so equal numbers must come out identical.
QString ProductStore::plainNumber(const QString& text)
{
    const auto ignored = [](QChar c) { return c.isSpace() || c == QLatin1Char(','); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && ignored(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    QString whole;
    QString frac;
    bool dot = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (ignored(c))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            (dot ? frac : whole) += c;
            continue;
        }
        if (c == QLatin1Char('.') && !dot) {
            dot = true;
            continue;
        }
        break;
    }
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == QLatin1Char('0'))
        ++lead;
    whole.remove(0, lead);
    while (!frac.isEmpty() && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
    // Zero never carries a sign: "-0.00" comes out as "0".
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

// Emptying comes before the number step, which then turns the emptied texts into "0". save() and
// update() repeat only the number step, so the dashes and the emptying depend on this call.
ProductValues ProductStore::prepared(ProductValues v)
{
    if (v.noCut) {
        v.qty.clear();
        v.minQty.clear();
        v.maxQty.clear();
    }
    if (v.noPrice) {
        v.cost.clear();
        for (QString& p : v.prices)
            p.clear();
    }
    v.unit = dashIfEmpty(v.unit);
    v.binLocation = dashIfEmpty(v.binLocation);
    v.plu = dashIfEmpty(v.plu);
    for (QString* n : {&v.cost, &v.prices[0], &v.prices[1], &v.prices[2], &v.prices[3], &v.qty, &v.minQty, &v.maxQty})
        *n = plainNumber(*n);
    return v;
}

bool ProductStore::isNegative(const QString& text)
{
    return plainNumber(text).startsWith(QLatin1Char('-'));
}

QString ProductStore::shownAmount(double value)
{
    return Money::fromDouble(value).toText();
}

QString ProductStore::lastMovementText(const QString& shown, const QString& sortable, const QDate& today)
{
    const QString text = shown.isEmpty() ? QStringLiteral("-") : shown;
    const QDate d = QDate::fromString(sortable.trimmed(), QStringLiteral("yyyyMMdd"));
    // A "-" label gets no day count even when the sortable date is valid. A movement five days
    // before today adds " (5)"; one dated tomorrow adds " (-1)".
    if (!d.isValid() || text == QLatin1String("-"))
        return text;
    return text + QStringLiteral(" (") + QString::number(d.daysTo(today)) + QLatin1Char(')');
}

std::optional<QString> ProductStore::groupName(const QString& groupCode)
{
    if (!isStorableText(groupCode))
        return std::nullopt;
    const auto row = db().queryOne(QStringLiteral("SELECT Name FROM productgroup WHERE Code = ? LIMIT 1"), {groupCode});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Name"));
}

std::optional<QString> ProductStore::codeByPlu(const QString& plu)
{
    // prepared() stores "-" for every product without a PLU, so searching for it would return some
    // unrelated product.
    if (plu.isEmpty() || plu == QLatin1String("-"))
        return std::nullopt;
    const auto row = db().queryOne(QStringLiteral("SELECT Code FROM product WHERE Plu = ? LIMIT 1"), {plu});
    if (!row)
        return std::nullopt;
    return row->text(QStringLiteral("Code"));
}

// The clock is read once, so the three texts describe the same moment even around midnight. save()
// and update() share one stamp between both histories.
ProductStore::Stamp ProductStore::stamp() const
{
    const QDateTime now = clock_.now();
    return {dates_.date(now.date()), DateText::sortable(now.date()), dates_.dateTime(now)};
}

// Writes a row that starts from 0 instead of the previous balance: a quantity of 12 gives begin 0,
// in 12, out 0, next 12.
void ProductStore::insertStockCard(const QString& code, const QString& desc, const QString& qty, const Stamp& s)
{
    db().exec(QStringLiteral("INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, "
                             "amountbeg, amountin, amountout, amountnext, usercode) "
                             "VALUES (?, ?, ?, ?, '*', ?, 0, ?, 0, ?, ?)"),
              {code, s.date, s.sortable, s.dateTime, desc, qty, qty, userCode_});
}

void ProductStore::insertCostHistory(const QString& code, const QString& desc, const QString& qty,
                                     const QString& cost, const std::array<QString, 4>& prices, const Stamp& s)
{
    db().exec(QStringLiteral("INSERT INTO costhistory (code, tdate, tdateformat, tdatetime, docno, docdesc, "
                             "qty_new, cost_new, price, price2, price3, price4, usercode) "
                             "VALUES (?, ?, ?, ?, '*', ?, ?, ?, ?, ?, ?, ?, ?)"),
              {code, s.date, s.sortable, s.dateTime, desc, qty, cost, prices[0], prices[1], prices[2], prices[3],
               userCode_});
}

void ProductStore::restartStockCard(const QString& code, const QString& qty)
{
    insertStockCard(code, reopeningText(), plainNumber(qty), stamp());
}

void ProductStore::save(const ProductValues& v)
{
    const QString qty = plainNumber(v.qty);
    const QString cost = plainNumber(v.cost);
    std::array<QString, 4> prices;
    for (int i = 0; i < 4; ++i)
        prices[i] = plainNumber(v.prices[i]);
    const Stamp s = stamp();

    UnitOfWork work(db());
    // The insert goes first, so a duplicate code throws before the deletes below can touch the
    // histories of the existing product.
    db().exec(QStringLiteral("INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Price2, Price3, Price4, "
                             "Qty, MinQty, MaxQty, BinLocation, BigUnit, SmallUnit, Plu, NoCut, NoPrice) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {v.groupCode, v.code, v.name, v.unit, cost, prices[0], prices[1], prices[2], prices[3], qty,
               plainNumber(v.minQty), plainNumber(v.maxQty), v.binLocation, option(v.bigUnit),
               option(v.smallUnit), v.plu, flag(v.noCut), flag(v.noPrice)});
    // Rows left under this code would otherwise stand before the opening row.
    db().exec(QStringLiteral("DELETE FROM stockcard WHERE code = ?"), {v.code});
    if (!v.noCut) {
        insertStockCard(v.code, openingText(), qty, s);
        db().exec(QStringLiteral("DELETE FROM costhistory WHERE code = ?"), {v.code});
        insertCostHistory(v.code, openingText(), qty, cost, prices, s);
    }
    work.setCommitCheck(recordAsLeft(v.code));
    work.commit();
}

ProductStore::UpdateOutcome ProductStore::update(const ProductValues& v, const std::optional<LoadedStock>& loaded)
{
    const QString qty = plainNumber(v.qty);
    const QString cost = plainNumber(v.cost);
    std::array<QString, 4> prices;
    for (int i = 0; i < 4; ++i)
        prices[i] = plainNumber(v.prices[i]);
    const Stamp s = stamp();

    UnitOfWork work(db());
    // The row is locked until the end, so no sale or purchase moves it between
    // this read and the history rows.
    const auto current = db().queryOne(
        QStringLiteral("SELECT Code, Qty, UCost FROM product WHERE Code = ? LIMIT 1 FOR UPDATE"), {v.code});
    UpdateOutcome out;
    // The outcome still says NotFound here, and nothing has been written.
    if (!current)
        return out;
    // From here on the stored spelling of the code is used. The comparison with the loaded code is
    // exact, so a mismatch counts as another product and both quantity and cost are written.
    const QString code = current->text(QStringLiteral("Code"));
    const bool sameProduct = loaded && loaded->code == code;
    out.result = UpdateResult::Updated;
    out.code = code;
    // Loaded "10" against a box of "10.00" is no change, so a sale that meanwhile lowered the
    // stock to 8 is kept. A box of "12" overwrites that 8.
    out.wroteQty = !sameProduct || plainNumber(loaded->qty) != qty;
    out.wroteCost = !sameProduct || plainNumber(loaded->cost) != cost;

    // Column names and parameters must be added in the same order, since the statement pairs them
    // by position. The code follows last, for the WHERE clause.
    QStringList written{QStringLiteral("GCode"), QStringLiteral("Name"), QStringLiteral("Unit")};
    QVariantList params{v.groupCode, v.name, v.unit};
    if (out.wroteCost) {
        written << QStringLiteral("UCost");
        params << cost;
    }
    written << QStringLiteral("Price") << QStringLiteral("Price2") << QStringLiteral("Price3")
            << QStringLiteral("Price4");
    params << prices[0] << prices[1] << prices[2] << prices[3];
    if (out.wroteQty) {
        written << QStringLiteral("Qty");
        params << qty;
    }
    written << QStringLiteral("MinQty") << QStringLiteral("MaxQty") << QStringLiteral("BinLocation")
            << QStringLiteral("BigUnit") << QStringLiteral("SmallUnit") << QStringLiteral("Plu")
            << QStringLiteral("NoCut") << QStringLiteral("NoPrice");
    params << plainNumber(v.minQty) << plainNumber(v.maxQty) << v.binLocation << option(v.bigUnit)
           << option(v.smallUnit) << v.plu << flag(v.noCut) << flag(v.noPrice);
    params << code;
    // The join puts " = ?" between the names only; the template supplies it for the last one.
    db().exec(QStringLiteral("UPDATE product SET %1 = ? WHERE Code = ?").arg(written.join(QStringLiteral(" = ?, "))),
              params);

    if (v.noCut) {
        db().exec(QStringLiteral("DELETE FROM stockcard WHERE code = ?"), {code});
        db().exec(QStringLiteral("DELETE FROM costhistory WHERE code = ?"), {code});
    } else {
        if (out.wroteQty)
            insertStockCard(code, reopeningText(), qty, s);
        // The history row holds what the product now stores.
        const QString storedQty = out.wroteQty ? qty : plainOf(current->number(QStringLiteral("Qty")));
        // Values the card left alone come from the row read under the lock, not from the card,
        // which may be out of date.
        const QString storedCost = out.wroteCost ? cost : plainOf(current->number(QStringLiteral("UCost")));
        // Each update of a stock-kept product adds a cost history row, even when only its name
        // changed.
        insertCostHistory(code, updateText(), storedQty, storedCost, prices, s);
    }
    // Only the columns written: a sale may move the stock of a product whose
    // quantity the card left alone.
    work.setCommitCheck(recordAsLeft(code, written));
    work.commit();
    return out;
}

CardStore::Removal ProductStore::removeProduct(const QString& code)
{
    UnitOfWork work(db());
    // Checked before the first delete, so a product in use leaves with all its rows intact.
    if (inUse(code))
        return Removal::InUse;
    db().exec(QStringLiteral("DELETE FROM product WHERE Code = ?"), {code});
    db().exec(QStringLiteral("DELETE FROM stockcard WHERE code = ?"), {code});
    db().exec(QStringLiteral("DELETE FROM costhistory WHERE code = ?"), {code});
    work.setCommitCheck(recordAsLeft(code));
    work.commit();
    return Removal::Deleted;
}

} // namespace qv
