#pragma once

#include "accounts/VoucherStore.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Db;

struct NoteHeader {
    QString date;
    QString customer;
};

struct NoteEntry {
    QString date;         // as shown
    QString dateSortable; // "yyyyMMdd"
    QString number;
    QString customer;
    QString billNumber;
    QString sign;
    bool adding = false; // the window shows this customer's saved note
};

struct NoteSave {
    enum class Result {
        Saved,
        AlreadyOnNote, // nothing written
        NotOpen,       // the document is on a note already, or not this customer's: nothing written
        NoTerminalRow, // the number is taken and there is no counter for a fresh one
    };
    Result result = Result::Saved;
    QString number;
};

// The data work of the billing note: one transaction per save and per
// removal, the note row, the document's mark and the counter together.
class BillingNoteStore {
public:
    BillingNoteStore(Db& db, QString terminalCode);

    std::optional<QString> proposeNumber() const;
    std::optional<NoteHeader> header(const QString& number);
    std::vector<VoucherLine> lines(const QString& number, const QString& customer);
    std::optional<QString> customerName(const QString& code);
    // The note that lists a bill of this number, if any.
    std::optional<QString> findNoteByBill(const QString& billNumber);

    NoteSave save(const NoteEntry& entry);

    enum class Removal { Removed, NotOnNote };
    Removal remove(const QString& number, const QString& customer, const QString& billNumber, const QString& sign);

private:
    NoteSave saveOnce(const NoteEntry& entry);
    Removal removeOnce(const QString& number, const QString& customer, const QString& billNumber,
                       const QString& sign);

    Db& db_;
    QString terminalCode_;
};

} // namespace qv
