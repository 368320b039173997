#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace qv {

class Clock;
class Db;
class DateText;

enum class StockDirection { In, Out };

// The product's last-movement column pair that a new document line stamps.
enum class LastMovement {
    None,
    Purchase, // Last_purchase, Last_purchase_Format
    SendBack, // Last_SendBack, Last_SendBack_Format
    Sale,     // Last_Sale, Last_Sale_Format
    Return,   // Last_Return, Last_Return_Format
};

// One movement of one product's stock by one document line.
struct StockMove {
    QString productCode;
    StockDirection direction = StockDirection::Out;
    // The quantity as the document holds it, signed, in hundredths (the
    // precision of every quantity column).
    qint64 hundredths = 0;
    QString docNo;
    QString description;                  // the movement text (docdesc)
    LastMovement last = LastMovement::None; // only for the movement of a new line
    QDate lastDate;                       // the date written into that pair
    bool noCut = false;                   // the product keeps no stock: nothing is done
};

// A product row as a posting that decides on its movements reads it, locked.
struct LockedProduct {
    QString code; // as stored
    qint64 qtyHundredths = 0;
    QString relationCode;                    // the smaller unit a pack holds
    std::optional<qint64> relationHundredths; // how many of it; none when NULL
    // The balance of the newest row of its stock card as the lock read it;
    // none when the card has no row.
    std::optional<double> cardBalance;
    // Locked with packs: the code of the first product, in code order, whose
    // RelationCode names this one (the pack it comes in), locked in the same
    // statement; empty when there is none.
    QString packCode;
};

// Locked product rows by productCodeKey() of their codes.
using LockedProducts = std::map<QString, LockedProduct>;

// The stock movement every posting goes through (sales invoices, customer
// returns, purchases, returns to vendors, point-of-sale bills): the product's
// quantity changes relative to what is stored, a new line stamps the date of
// its last movement of that kind, and one stock-card row is appended with the
// balance before (the newest row's balance after), the quantity in or out and
// the balance after, but only when the product's stock card already has a
// row. The stock card and product.Qty are two running balances, never
// compared.
//
// Everything runs inside the caller's UnitOfWork on its connection. Every
// product row a document moves is locked in one statement, in code order,
// before anything is written (SELECT ... FOR UPDATE), and the newest row of
// its stock card is read in the same statement, so two terminals moving one
// product keep both balances whole and never wait on each other in a
// circle. A document's quantities then change in one statement and its
// stock-card rows go in one more, whatever its number of lines. A line's
// code names the product row the server matches it to (productCodeKey()).
// Failures throw DbError; the caller's transaction then rolls back.
class StockMovement {
public:
    StockMovement(Db& db, const Clock& clock, const DateText& dates, QString userCode);

    // Posts the movements in their order: the stock-card rows of one product
    // follow one another, each reading the one before as its newest row.
    void post(const std::vector<StockMove>& moves);
    void post(const StockMove& move) { post(std::vector<StockMove>{move}); }
    // The same for a caller that has locked every product of the moves
    // already (lock()), wrote nothing since and moved none of them.
    void postLocked(const std::vector<StockMove>& moves, const LockedProducts& locked);

    enum class Packs { No, First };
    // Locks the rows of these products in code order, in one statement, and
    // gives what they hold; codes without a row are left out. With
    // Packs::First the first pack of each product is locked with them (a
    // document that may open packs); it is then in the result as well.
    LockedProducts lock(const QStringList& codes, Packs packs = Packs::No);
    // The locked row of a code, or none.
    static const LockedProduct* find(const LockedProducts& locked, const QString& code);

    // The movement texts of the postings, exactly as stored in docdesc.
    static const char* const kPosSale;     // "ขายสินค้า Pos"
    static const char* const kUnitChange;  // "แปลงหน่วย"
    // The sales invoice's lines: a new line, a deleted one, and the two rows
    // of a changed one (the stored quantity back in, the new one out).
    static const char* const kSale;             // "ขายสินค้า"
    static const char* const kSaleDeleted;      // "ยกเลิกขายสินค้าจากการลบ"
    static const char* const kSaleChangeUndone; // "ยกเลิกขายสินค้าจากการปรับปรุง"
    static const char* const kSaleChanged;      // "ขายสินค้าหลังการปรับปรุง"
    // The customer return's lines: the goods come back in, a deletion takes
    // them out again, a change takes the stored quantity out and the new in.
    static const char* const kReturn;             // "รับคืนสินค้า"
    static const char* const kReturnDeleted;      // "ยกเลิกรับคืนสินค้าจากการลบ"
    static const char* const kReturnChangeUndone; // "ยกเลิกรับคืนสินค้าจากการปรับปรุง"
    static const char* const kReturnChanged;      // "รับคืนสินค้าหลังการปรับปรุง"

private:
    void updateQuantities(const std::vector<const StockMove*>& moves, const LockedProducts& locked);
    void appendCardRows(const std::vector<const StockMove*>& moves, const LockedProducts& locked);

    Db& db_;
    const Clock& clock_;
    const DateText& dates_;
    QString userCode_;
};

// A quantity in hundredths as a plain decimal for a DECIMAL column: "-2.50".
QString hundredthsSql(qint64 hundredths);

} // namespace qv
