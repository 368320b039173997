/*
 * Purges one prepared database once and then checks the result from several sides. initTestCase()
 * loads the demo data, adds dated documents and billing notes, takes a text of what must not
 * change and runs the purge; the tests after it only read. They share that one database, so a test
 * that wrote to it would change what the others see. The rollback test needs a missing table and
 * therefore builds a database of its own.
 */
#include "admin/OldDataPurge.h"
#include "accounts/BillingNoteStore.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

using namespace qv;

namespace {

// Rows carry their date as yyyymmdd text, so this day is 20240115 there. A row of that day still
// goes; 20240116 is the first that stays by its date.
const QDate kCutOff(2024, 1, 15);
// Steps are numbered from 1, so step 4 is the fourth name, sales. The names go into the SQL text
// through arg(), because a table name cannot be a bound parameter.
const char* const kTables[] = {"purchase", "purchaseback", "paidvender", "sales", "salesreturn", "paidcustomer", "debitnote"};
// The tables whose rows get CreditFlg and PaidFlg here, and so the ones where an open credit
// document can outlive the cut-off.
const char* const kDocumentTables[] = {"purchase", "purchaseback", "sales", "salesreturn"};

bool isDocumentTable(const QString& t)
{
    for (const char* d : kDocumentTables)
        if (t == QLatin1String(d))
            return true;
    return false;
}

// Everything the purge must leave alone, as one text.
QString untouched(Db& db)
{
    // Each GROUP_CONCAT has its own ORDER BY, so unchanged rows give the same text on both reads
    // and a plain comparison is enough.
    return db
        .scalar(QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(Code, '=', Qty, '=', UCost ORDER BY Code) FROM product),"
            " (SELECT GROUP_CONCAT(id, code, amountnext ORDER BY id) FROM stockcard),"
            " (SELECT COUNT(*) FROM salesummary), (SELECT COUNT(*) FROM costhistory),"
            " (SELECT GROUP_CONCAT(BillNumber ORDER BY id) FROM digitset))"))
        .toString();
}

} // namespace

// The purge of old documents over the seven tables, in one transaction.
class TestOldDataPurge : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;
    std::unique_ptr<Db> db_;
    // Taken after the cases and notes are inserted and before the purge, so a difference can only
    // come from the purge.
    QString untouchedBefore_;
    QList<int> steps_;

    // One row per case in each table that has the case's columns; DocNo
    // names the case.
    void insertCases()
    {
        struct Case {
            const char* name;
            const char* date;
            int credit;
            const char* paid; // nullptr: NULL
        };
        // The dates 20231231, 20240115 and 20240116 lie before, on and after the cut-off. A credit
        // of -1 is the set flag; a paid value of "-" or NULL leaves the document open, and "1"
        // settles it. So "open-credit" and "settled-credit" differ in PaidFlg alone.
        const Case cases[] = {
            {"before", "20231231", 0, "-"},     {"on", "20240115", 0, "-"},
            {"after", "20240116", 0, "-"},      {"dash", "-", 0, "-"},
            {"empty", "", 0, "-"},              {"open-credit", "20231231", -1, "-"},
            {"settled-credit", "20231231", -1, "1"}, {"open-null-paid", "20231231", -1, nullptr},
            {"open-credit-after", "20240116", -1, "-"},
        };
        for (const char* t : kTables) {
            const QString table = QLatin1String(t);
            for (const Case& c : cases) {
                // Vouchers and billing notes get only a date and a name. In those tables
                // "open-credit" is just a row of 20231231, and it goes.
                if (isDocumentTable(table))
                    db_->exec(QStringLiteral("INSERT INTO %1 (TDateFormat, DocNo, CreditFlg, PaidFlg) VALUES (?, ?, ?, ?)")
                                  .arg(table),
                              {QString::fromLatin1(c.date), QString::fromLatin1(c.name), c.credit,
                               c.paid ? QVariant(QString::fromLatin1(c.paid)) : QVariant()});
                else
                    db_->exec(QStringLiteral("INSERT INTO %1 (TDateFormat, DocNo) VALUES (?, ?)").arg(table),
                              {QString::fromLatin1(c.date), QString::fromLatin1(c.name)});
            }
        }
    }

    // Billing notes dated before the cut-off, each listing documents of
    // customer 0010 (and one row another customer's) on credit; a document
    // names its note.
    void insertNotes()
    {
        // One entry becomes two rows: the document, and the line of the note that lists it.
        struct Listed {
            const char* note;
            const char* table; // the document's
            const char* docNo;
            const char* date;
            const char* paid;
            const char* docType; // on the note's row
            const char* customer; // on the note's row
        };
        // BN-MIXED appears twice, which gives one note with two lines, of which only the open
        // bill's may stay. The last two entries are open bills whose note line does not match
        // them, by sign or by customer.
        const Listed listed[] = {
            {"BN-OPEN", "sales", "nb-open", "20231210", "-", "+", "0010"},
            {"BN-SETTLED", "sales", "nb-settled", "20231210", "1", "+", "0010"},
            {"BN-MIXED", "sales", "nb-mixed-open", "20231210", "-", "+", "0010"},
            {"BN-MIXED", "sales", "nb-mixed-settled", "20231210", "1", "+", "0010"},
            {"BN-RETURN", "salesreturn", "nr-open", "20231210", "-", "-", "0010"},
            {"BN-LATE", "sales", "nb-late", "20240116", "1", "+", "0010"},
            {"BN-WRONG-SIGN", "sales", "nb-wrong-sign", "20231210", "-", "-", "0010"},
            {"BN-OTHER", "sales", "nb-other", "20231210", "-", "+", "0020"},
        };
        for (const Listed& l : listed) {
            // The document belongs to customer 0010 in each entry, so BN-OTHER disagrees with its
            // note line, which says 0020.
            db_->exec(QStringLiteral("INSERT INTO %1 (TDateFormat, DocNo, customerCode, CreditFlg, PaidFlg, DebitNoteCode)"
                                     " VALUES (?, ?, '0010', -1, ?, ?)")
                          .arg(QLatin1String(l.table)),
                      {QString::fromLatin1(l.date), QString::fromLatin1(l.docNo), QString::fromLatin1(l.paid),
                       QString::fromLatin1(l.note)});
            // Every line is dated 20231220, before the cut-off. By its own date it would go, so a
            // line that stays does so because of its document.
            db_->exec(QStringLiteral("INSERT INTO debitnote (TDateFormat, DocNo, customerCode, BillNumber, DocType)"
                                     " VALUES ('20231220', ?, ?, ?, ?)"),
                      {QString::fromLatin1(l.note), QString::fromLatin1(l.customer), QString::fromLatin1(l.docNo),
                       QString::fromLatin1(l.docType)});
        }
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
        db_ = tdb_->open();
        test::upgradeSchema(*db_);
        insertCases();
        insertNotes();
        untouchedBefore_ = untouched(*db_);
        OldDataPurge(*db_).purge(kCutOff, [&](int step) { steps_ << step; });
    }
    void cleanupTestCase()
    {
        db_.reset();
        tdb_.reset();
    }

    void everyStepReported()
    {
        QCOMPARE(steps_, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(OldDataPurge::table(4), QStringLiteral("sales"));
    }

    // Which rows stay, table by table: rows on or before the cut-off go
    // ("-" and empty dates compare lower), open credit documents stay in the
    // four document tables; vouchers and billing notes go by their own date.
    void rowsThatStay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("docNo");
        QTest::addColumn<bool>("stays");
        for (const char* t : kTables) {
            // Decides the two cases that differ by table: "open-credit" and "open-null-paid" stay
            // in sales, for example, but go in paidvender.
            const bool document = isDocumentTable(QLatin1String(t));
            auto row = [&](const char* name, bool stays) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(t), QLatin1String(name))))
                    << QString::fromLatin1(t) << QString::fromLatin1(name) << stays;
            };
            row("before", false);
            row("on", false);
            row("after", true);
            row("dash", false);
            row("empty", false);
            row("open-credit", document);
            row("settled-credit", false);
            row("open-null-paid", document);
            row("open-credit-after", true);
        }
    }
    void rowsThatStay()
    {
        QFETCH(QString, table);
        QFETCH(QString, docNo);
        QFETCH(bool, stays);
        // Each table holds one row per case name, so the count is 1 or 0.
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DocNo = ?").arg(table), {docNo}).toInt(),
                 stays ? 1 : 0);
    }

    // A billing note dated before the cut-off still lists every document
    // the purge keeps, and the document still names it; a note whose
    // documents all went is gone. A row that names no kept document of its
    // customer and sign goes.
    void billingNotesKeepTheirKeptDocuments_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("open bill") << "BN-OPEN" << "0010" << "sales" << QStringList{"nb-open"};
        QTest::newRow("settled bill") << "BN-SETTLED" << "0010" << "sales" << QStringList{};
        QTest::newRow("open and settled bill") << "BN-MIXED" << "0010" << "sales" << QStringList{"nb-mixed-open"};
        QTest::newRow("open credit note") << "BN-RETURN" << "0010" << "salesreturn" << QStringList{"nr-open"};
        // The bill is settled, but its date of 20240116 keeps it, and that in turn keeps the older
        // note line.
        QTest::newRow("settled bill after the cut-off") << "BN-LATE" << "0010" << "sales" << QStringList{"nb-late"};
        // The open bill itself stays. Its line has the sign "-", while a sale is listed with "+",
        // so the line does not count as naming it.
        QTest::newRow("row of the other sign") << "BN-WRONG-SIGN" << "0010" << "sales" << QStringList{};
        QTest::newRow("row of another customer") << "BN-OTHER" << "0020" << "sales" << QStringList{};
    }
    void billingNotesKeepTheirKeptDocuments()
    {
        QFETCH(QString, note);
        QFETCH(QString, customer);
        QFETCH(QString, table);
        QFETCH(QStringList, listed);
        BillingNoteStore notes(*db_, QStringLiteral("P01"));
        QStringList bills;
        for (const VoucherLine& l : notes.lines(note, customer))
            bills << l.billNumber;
        QCOMPARE(bills, listed);
        // A note has a header exactly as long as one of its lines is left.
        QCOMPARE(notes.header(note).has_value(), !listed.isEmpty());
        // Checks the link in both directions, from bill to note and from the document's own
        // DebitNoteCode. For a note that is gone the list is empty and the loop does nothing.
        for (const QString& bill : listed) {
            QCOMPARE(notes.findNoteByBill(bill), std::optional<QString>(note));
            QCOMPARE(db_->scalar(QStringLiteral("SELECT DebitNoteCode FROM %1 WHERE DocNo = ?").arg(table), {bill})
                         .toString(),
                     note);
        }
    }

    void stockCardProductsAndSummariesUnchanged() { QCOMPARE(untouched(*db_), untouchedBefore_); }

    // A step that fails rolls the earlier steps back: nothing is half-done.
    void aFailingStepUndoesTheEarlierOnes()
    {
        test::TestDatabase tdb;
        auto db = tdb.open();
        db->exec(QStringLiteral("INSERT INTO purchase (TDateFormat, DocNo) VALUES ('20200101', 'old')"));
        db->exec(QStringLiteral("INSERT INTO sales (TDateFormat, DocNo) VALUES ('20200101', 'old')"));
        // debitnote belongs to the last step, so six steps have done their work when the purge
        // fails.
        db->exec(QStringLiteral("DROP TABLE debitnote"));
        QList<int> steps;
        QVERIFY_THROWS_EXCEPTION(DbError, OldDataPurge(*db).purge(kCutOff, [&](int s) { steps << s; }));
        // Steps 1 to 6 were reported and 7 was not, so a report alone does not mean that the
        // step's deletes will last.
        QCOMPARE(steps.size(), 6);
        // purchase and sales are steps 1 and 4; both had been reported, and both old rows are
        // back.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM purchase")).toInt(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOldDataPurge)
#include "tst_olddatapurge.moc"
