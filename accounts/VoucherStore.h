#pragma once

#include "accounts/Settlement.h"
#include "core/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Db;

// The header of a saved voucher, from its first row.
struct VoucherHeader {
    QString date;
    QString party;
    bool cash = false;
    bool cheque = false;
    QString bankName, bankAccNo, chqNo, chqDate;
    bool stamped = false; // taken over by the cash-collection station
};

// One row of a voucher or billing note as its grid shows it.
struct VoucherLine {
    QString billNumber;
    QString billDate;
    QString amountText; // as stored, unformatted
    QString due;
    QString sign;       // "+" bill, "-" credit note
    Money amount;
};

// The total of the lines: bills add, credit notes take away.
Money linesTotal(const std::vector<VoucherLine>& lines);

// The rows of one voucher or note (`table`) of one party, in saved order;
// `signColumn` is the column holding "+" or "-".
std::vector<VoucherLine> readLines(Db& db, const QString& table, const QString& signColumn,
                                   const QString& partyColumn, const QString& number, const QString& party);

// One bill row of a voucher as the window holds it when saving.
struct VoucherEntry {
    QString date;         // as shown
    QString dateSortable; // "yyyyMMdd"
    QString number;       // the voucher number in the box
    QString party;
    QString billNumber;
    QString sign;
    bool cash = false;
    bool cheque = false;
    QString bankName, bankAccNo, chqNo, chqDate; // "-" when empty
    bool adding = false;  // the window shows this party's saved voucher
};

struct VoucherSave {
    enum class Result {
        Saved,
        AlreadyOnVoucher, // nothing written
        NotOpen,          // the document is not open for this party (settled meanwhile): nothing written
        Stamped,          // the cash-collection station took the voucher over: nothing written
        NoTerminalRow,    // the number is taken and there is no counter for a fresh one
    };
    Result result = Result::Saved;
    QString number; // the number the voucher now has
};

// The data work of the receipt and payment vouchers. Every save and removal
// runs in one transaction: the voucher rows, the manner of payment, the mark
// on the document and the counter, all or nothing.
class VoucherStore {
public:
    VoucherStore(Db& db, const VoucherSide& side, QString terminalCode);

    const VoucherSide& side() const { return side_; }

    std::optional<QString> proposeNumber() const;
    std::optional<VoucherHeader> header(const QString& number);
    std::vector<VoucherLine> lines(const QString& number, const QString& party);
    // The party's name, nothing when the code names no record.
    std::optional<QString> partyName(const QString& code);

    VoucherSave save(const VoucherEntry& entry);

    enum class Removal { Removed, NotOnVoucher, Stamped };
    Removal remove(const QString& number, const QString& party, const QString& billNumber, const QString& sign);

private:
    bool stampedLocked(const QString& number);
    VoucherSave saveOnce(const VoucherEntry& entry);
    Removal removeOnce(const QString& number, const QString& party, const QString& billNumber,
                       const QString& sign);

    Db& db_;
    const VoucherSide& side_;
    QString terminalCode_;
};

} // namespace qv
