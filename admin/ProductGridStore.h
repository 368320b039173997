#pragma once

#include "masterdata/PagedTableModel.h"

#include <QString>
#include <QVector>

namespace qv {

class Clock;
class Db;
class DateText;

// The three numbers of a product the data grid edits, as texts.
struct GridNumbers {
    QString cost;
    QString price;
    QString qty;
};

// The product data grid: every product's code, name, unit, cost, level-A
// price and stock, ordered by name ("ByName") or code (anything else), and
// the store of one row's three numbers. Failures throw DbError.
class ProductGridStore {
public:
    ProductGridStore(Db& db, const Clock& clock, const DateText& dates, QString userCode);

    static QVector<ListColumn> columns();
    // A grid number as the grid shows it: "######0.00".
    static QString gridNumber(double value);
    // A grid cell as the edit boxes show it: no trailing zeros, no point
    // for a whole number ("12.50" gives "12.5", "30.00" gives "30").
    static QString boxNumber(const QString& cell);

    // Reads the grid page by page. The order is total (code after name), so
    // pages neither repeat nor skip a row; an empty table gives one empty
    // row under the headings. The reader keeps a reference to the connection.
    PageReader reader(const QString& order);

    enum class StoreResult { Stored, Unchanged, NoCode, Vanished };
    struct StoreOutcome {
        StoreResult result = StoreResult::NoCode;
        GridNumbers stored; // the three numbers as plain texts, when stored
        bool wroteCost = false;
        bool wrotePrice = false;
        bool wroteQty = false;
    };
    // Stores the boxes of one row. `shown` is what the grid showed for the
    // row, `typed` what the boxes hold; each is read as a plain number
    // ("1,500" is 1500). Only numbers that differ from what was shown are
    // written, with the product row locked, so a sale posted meanwhile
    // stays in a stock the user did not change. A changed stock of a
    // product that keeps stock starts its stock card again at the new
    // quantity, as the product card does. A code without a product (deleted
    // meanwhile) writes nothing.
    StoreOutcome store(const QString& code, const GridNumbers& shown, const GridNumbers& typed);

private:
    Db& db_;
    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
};

} // namespace qv
