#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "masterdata/CardStore.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace qv {

// A product as the card writes it, after the card's preparation. Numbers are
// plain decimal texts ("1250.5", "-3", "0").
struct ProductValues {
    QString groupCode;
    QString code;
    QString name;
    QString unit;
    QString cost;
    std::array<QString, 4> prices; // levels A to D
    QString qty;
    QString minQty;
    QString maxQty;
    QString binLocation;
    QString plu;
    bool bigUnit = true;
    bool smallUnit = false;
    bool noCut = false;
    bool noPrice = false;
};

// What the card showed for quantity and cost when it loaded a product. Other
// terminals sell and buy while the card is open: an update writes `Qty` (with
// a new opening stock-card row) and `UCost` only when the card's box differs
// from what it loaded, so a change of the name keeps their movements.
struct LoadedStock {
    QString code;
    QString qty;  // plain decimal text
    QString cost; // plain decimal text
};

// Products (`product`) with their stock card (`stockcard`) and cost history
// (`costhistory`). A new product starts both histories with an opening row at
// the quantity and cost on the card; an update starts the stock card again
// from the quantity on the card; a product without stock keeping has no
// stock card; a deleted product takes both histories with it. Each save,
// update and delete is one transaction. Failures throw DbError.
class ProductStore : public CardStore {
public:
    ProductStore(Db& db, const Clock& clock, const DateText& dates, QString userCode);
    static CardTable table();

    // The card's preparation before a save or update: without stock keeping
    // the quantity, reorder point and maximum are emptied, without a selling
    // price the cost and the four prices; an empty unit, bin location or PLU
    // becomes "-"; every number takes its plain form (so emptied ones are 0).
    static ProductValues prepared(ProductValues values);
    // True when the box's number is below 0.
    static bool isNegative(const QString& text);
    // A stored amount as the card shows it: "###,###,##0.00".
    static QString shownAmount(double value);

    // A last-movement label: the date text as stored and, when its sortable
    // twin (yyyyMMdd) is a date, " (" the whole days from it to `today` ")".
    // An empty text shows "-".
    static QString lastMovementText(const QString& shown, const QString& sortable, const QDate& today);

    // The name of the group with this code, nothing when there is none.
    std::optional<QString> groupName(const QString& groupCode);
    // The code of a product whose `Plu` is `plu` (the first the server
    // gives); an empty box or "-" is no PLU and finds nothing.
    std::optional<QString> codeByPlu(const QString& plu);

    // Inserts a new product with its opening rows; throws DbError with kind
    // Duplicate when the code exists (another terminal saved it first), and
    // then nothing is written.
    void save(const ProductValues& values);

    enum class UpdateResult { Updated, NotFound };
    // What an update wrote.
    struct UpdateOutcome {
        UpdateResult result = UpdateResult::NotFound;
        QString code; // as stored
        bool wroteQty = false;
        bool wroteCost = false;
    };
    // Updates every column but the code and appends the re-opening rows, or
    // with no stock keeping empties both histories. With `loaded` for the
    // same code, `Qty` and the stock-card row are written only when the
    // quantity differs from it and `UCost` only when the cost does; without
    // it both are written. A code that does not exist writes nothing.
    UpdateOutcome update(const ProductValues& values, const std::optional<LoadedStock>& loaded);

    // Deletes the product with its stock card and cost history, unless a
    // purchase, purchase-return, sales or sales-return line names it (checked
    // again inside the transaction).
    Removal removeProduct(const QString& code);

    // Inside the caller's transaction, with the product row locked: starts
    // the product's stock card again at `qty` with the re-opening row, as an
    // update of the quantity does, so the newest balance equals `qty`.
    void restartStockCard(const QString& code, const QString& qty);

    static QString openingText();   // "เริ่มต้นใช้งาน"
    static QString reopeningText(); // "เริ่มต้นใช้งานจากการปรับปรุงยอด"
    static QString updateText();    // "ปรับปรุงข้อมูล"

private:
    struct Stamp {
        QString date;
        QString sortable;
        QString dateTime;
    };
    Stamp stamp() const;
    void insertStockCard(const QString& code, const QString& desc, const QString& qty, const Stamp& s);
    void insertCostHistory(const QString& code, const QString& desc, const QString& qty, const QString& cost,
                           const std::array<QString, 4>& prices, const Stamp& s);

    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
};

} // namespace qv
