// The saves of the cards, the vouchers, the billing notes, the sales terms
// and the administrator's windows when the answer to their COMMIT is lost:
// each learns on a fresh connection what became of its rows.
#include "../accounts/AccountsShop.h"

#include "accounts/BillingNoteStore.h"
#include "accounts/VoucherStore.h"
#include "admin/DuplicateSummaries.h"
#include "admin/ProductGridStore.h"
#include "admin/ShopSettingsStore.h"
#include "admin/TerminalBindingStore.h"
#include "admin/UserStore.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Passwords.h"
#include "masterdata/CustomerStore.h"
#include "masterdata/GroupStore.h"
#include "masterdata/ProductStore.h"
#include "masterdata/VendorPriceStore.h"
#include "sales/Quotation.h"
#include "sales/SalesPosting.h"
#include "support/LostCommit.h"
#include "support/TableSnapshot.h"

#include <QTest>
#include <functional>
#include <map>

using namespace qv;
using qv::test::AccountsShop;

namespace {

// The moment at which the shared clock stands, so a save that is run again writes the same dates
// and times.
const QDateTime kNow(QDate(2024, 1, 10), QTime(9, 30, 0));

// One save: what it does on a connection, as a text of its outcome.
using Save = std::function<QString(Db&)>;

// Outcomes are compared as text; result enumerations are cast to their number first.
QString text(int value)
{
    return QString::number(value);
}

// The shop row's boxes: each text its box's number, the receipt name given.
ShopSettingsValues shopValues(const QString& receiptName)
{
    // Each text is its own index, so two boxes that were mixed up would show in the table text.
    // Text 10 is then replaced by the receipt name.
    ShopSettingsValues v;
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i)
        v.texts[std::size_t(i)] = QString::number(i);
    v.texts[10] = receiptName;
    v.switches = {true, false, true, false, true};
    return v;
}

// One product card, N01 in group G01. Only the name and the quantity differ between the new card
// and the changed one.
ProductValues productValues(const QString& name, const QString& qty)
{
    ProductValues v;
    v.groupCode = QStringLiteral("G01");
    v.code = QStringLiteral("N01");
    v.name = name;
    v.unit = QStringLiteral("ชิ้น");
    v.cost = QStringLiteral("8");
    v.prices = {QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("9")};
    v.qty = qty;
    v.minQty = QStringLiteral("1");
    v.maxQty = QStringLiteral("50");
    v.binLocation = QStringLiteral("A1");
    v.plu = QStringLiteral("8850099");
    return v;
}

QVariantMap groupValues(const QString& name)
{
    return {{QStringLiteral("Name"), name}};
}

// Only the address and the credit limit vary; the other fields are the same for each call.
QVariantMap customerValues(const QString& address, const QString& limit)
{
    return {{QStringLiteral("Name"), QStringLiteral("ร้านสมใจ")},   {QStringLiteral("Address"), address},
            {QStringLiteral("Telephone"), QStringLiteral("-")},    {QStringLiteral("Price"), QStringLiteral("A")},
            {QStringLiteral("CreditLimit"), limit},                 {QStringLiteral("Retail"), 0},
            {QStringLiteral("WholeSale"), 0},                       {QStringLiteral("Days"), 30},
            {QStringLiteral("DefaultPos"), 0}};
}

// The last amount is what the price lies below 12: quote("11") gives 1 and quote("10.5") gives
// 1.5. The parsed amounts are used without a check, so the argument must be a valid amount.
QuoteValues quote(const char* price)
{
    return {QStringLiteral("C001"), QStringLiteral("T01"), *Money::parse(QString::fromLatin1(price)),
            *Money::parse(QStringLiteral("12")), *Money::parse(QStringLiteral("12")) - *Money::parse(QString::fromLatin1(price))};
}

// Answers yes to whatever a save asks, so that no save stops at a question.
bool yes(const QString&, const QString&)
{
    return true;
}

} // namespace

// Runs each save in the table built by saves() twice, once for each point at which the link can
// break. A run starts from the kept tables, does the preparing step if there is one, and hands the
// save under test to checkLostCommit() together with everything(), which turns the whole database
// into one text. To cover a new save, add an entry to saves(); both data rows follow from it.
class TestSaveLostCommits : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountsShop> shop_;
    // The names are read before keepTables() is called, so they are the shop's own tables.
    // Restoring and comparing both work from this list, and a table missing from it would be
    // neither put back nor checked.
    QStringList tables_;
    FixedClock clock_{kNow};
    DateText dates_;

    // The shop's own connection, used for preparing and for reading the tables. The saves use the
    // connection they are given instead, so that the check can pass them one whose link breaks.
    Db& db() { return shop_->db(); }

    // Every table's rows as one text. Left out: row order and auto-numbered
    // ids (a run that is rolled back still uses up ids); a password hash,
    // salted anew by each save, shows as the test password it verifies.
    QString everything()
    {
        QStringList out;
        for (const QString& t : tables_) {
            QStringList rows;
            // A table name cannot be a bound parameter, so it is quoted into the statement.
            for (const Row& r : db().query(QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(t)))) {
                QStringList cells;
                for (int c = 0; c < r.size(); ++c) {
                    const QString& column = r.names().at(c);
                    // NULL is spelled out, because toString() would make it look the same as an
                    // empty text.
                    const QString value = r.value(c).isNull() ? QStringLiteral("NULL") : r.value(c).toString();
                    if (column.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                        continue;
                    // Two hashes of one password differ in their salt and would never compare
                    // equal. A hash of "secret1" shows as secret1 and one of another password as
                    // other, so the change to "secret2" is still visible. A value that is not a
                    // hash is shown as it stands.
                    if (column.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 && isHash(value))
                        cells << (verifyPassword(QStringLiteral("secret1"), value) ? QStringLiteral("secret1")
                                                                                  : QStringLiteral("other"));
                    else
                        cells << value;
                }
                rows << cells.join(QLatin1Char('|'));
            }
            // The SELECT has no ORDER BY, so the rows may arrive in any order; sorting makes equal
            // contents give equal text.
            rows.sort();
            out << t + QLatin1Char(':') + rows.join(QLatin1Char(';'));
        }
        return out.join(QLatin1Char('\n'));
    }

    // The saves by name: the first writes, the second (when there is one)
    // is the save under test and runs after the first on the clean link.
    std::map<QString, std::pair<Save, Save>> saves()
    {
        // Builds a save from its arguments. The side is held by reference and the texts as
        // pointers, and the save runs only after saves() has returned, so all of them must outlive
        // it, as string literals do.
        const auto voucher = [](const VoucherSide& side, const char* number, const char* party, const char* bill) {
            return [&side, number, party, bill](Db& d) {
                VoucherStore store(d, side, QStringLiteral("P1"));
                const VoucherSave s = store.save(test::voucherEntry(QString::fromLatin1(number), QString::fromLatin1(party),
                                                                    QString::fromLatin1(bill), QStringLiteral("+")));
                // The voucher number is part of the outcome, so a save that reported success under
                // a different number would not match.
                return text(int(s.result)) + QLatin1Char('/') + s.number;
            };
        };
        // Takes the same four arguments as the voucher above, so an entry can remove exactly the
        // bill it has added.
        const auto unvoucher = [](const VoucherSide& side, const char* number, const char* party, const char* bill) {
            return [&side, number, party, bill](Db& d) {
                return text(int(VoucherStore(d, side, QStringLiteral("P1"))
                                    .remove(QString::fromLatin1(number), QString::fromLatin1(party),
                                            QString::fromLatin1(bill), QStringLiteral("+"))));
            };
        };
        const Save note = [](Db& d) {
            const NoteSave s = BillingNoteStore(d, QStringLiteral("P1"))
                                   .save(test::noteEntry(QStringLiteral("P10000021"), QStringLiteral("C001"), QStringLiteral("S1"),
                                                         QStringLiteral("+")));
            return text(int(s.result)) + QLatin1Char('/') + s.number;
        };
        // The outcome is a fixed text, so a save that does not go through can show only as an
        // exception or in the tables.
        const Save product = [this](Db& d) {
            ProductStore(d, clock_, dates_, QStringLiteral("U01")).save(productValues(QStringLiteral("น้ำดื่ม"), "20"));
            return QStringLiteral("saved");
        };
        const Save group = [](Db& d) {
            GroupStore(d).insert(QStringLiteral("G09"), groupValues(QStringLiteral("ขนม")));
            return QStringLiteral("inserted");
        };
        const Save price = [](Db& d) {
            return text(int(VendorPriceStore(d).insertPrice(QStringLiteral("V001"), QStringLiteral("T01"), 7.5)));
        };
        const Save quoted = [](Db& d) { return text(int(Quotations(d).save(quote("11"), yes))); };
        // The last argument is false for a user who is new and true in the entry that changes the
        // same user.
        const Save user = [](Db& d) {
            return text(int(UserStore(d, QStringLiteral("QEMBR"))
                                .save({QStringLiteral("U05"), QStringLiteral("สมศรี"), QStringLiteral("ขาย"),
                                       QStringLiteral("พนักงาน")},
                                      QStringLiteral("secret1"), false)));
        };
        const Save shopRow = [](Db& d) {
            return text(ShopSettingsStore(d).insert(shopValues(QStringLiteral("ร้านสุขใจ"))));
        };
        // Right 02.05 is given or withheld, while 02.02.01 is granted either way. Going from true
        // to false therefore takes one right away and has to leave the other in place.
        const auto rights = [](bool granted) {
            return [granted](Db& d) {
                return text(UserStore(d, QStringLiteral("QEMBR"))
                                .saveRights(QStringLiteral("U05"), {{QStringLiteral("02.05"), QString(), granted},
                                                                    {QStringLiteral("02.02.01"), QString(), true}}));
            };
        };
        // Two saves in a row, the user first and then the rights. It serves only as a preparing
        // step, never as the save under test. The helpers are copied in, because the local ones
        // are gone when it runs.
        const Save withRights = [=](Db& d) {
            const QString saved = user(d);
            return saved + rights(true)(d);
        };

        std::map<QString, std::pair<Save, Save>> m;
        // An empty second step means that the first one is itself the save under test.
        m["receipt voucher: bill added"] = {voucher(receiptSide(), "P10000005", "C001", "S1"), {}};
        // The bill is added over the unbroken link, and only taking it off is tested.
        m["receipt voucher: bill taken off"] = {voucher(receiptSide(), "P10000005", "C001", "S1"),
                                                unvoucher(receiptSide(), "P10000005", "C001", "S1")};
        m["payment voucher: bill added"] = {voucher(paymentSide(), "P10000011", "V001", "INV1"), {}};
        m["payment voucher: bill taken off"] = {voucher(paymentSide(), "P10000011", "V001", "INV1"),
                                                unvoucher(paymentSide(), "P10000011", "V001", "INV1")};
        m["billing note: bill added"] = {note, {}};
        m["billing note: bill taken off"] = {note, [](Db& d) {
            return text(int(BillingNoteStore(d, QStringLiteral("P1"))
                                .remove(QStringLiteral("P10000021"), QStringLiteral("C001"), QStringLiteral("S1"),
                                        QStringLiteral("+"))));
        }};
        // S9 was set to 30 days' credit in initTestCase(), so there are terms to change. The due
        // date "-" stands for none.
        m["sales document: terms changed to cash"] = {[this](Db& d) {
            SalesTerms cash;
            cash.dueDate = QStringLiteral("-");
            return text(int(SalesPosting(d, clock_, dates_, QStringLiteral("U01"), QStringLiteral("P1"), false)
                                .changeTerms({QStringLiteral("S9"), QStringLiteral("C002")}, cash, yes)
                                .kind));
        }, {}};
        m["group card: new"] = {group, {}};
        m["group card: changed"] = {group, [](Db& d) {
            return text(int(GroupStore(d).update(QStringLiteral("G09"), groupValues(QStringLiteral("ขนมปัง")))));
        }};
        m["group card: deleted"] = {group, [](Db& d) { return text(int(GroupStore(d).remove(QStringLiteral("G09")))); }};
        m["customer card: changed"] = {[](Db& d) {
            return text(int(CustomerStore(d).update(QStringLiteral("C001"),
                                                     customerValues(QStringLiteral("7 ถนนใหม่"), QStringLiteral("5000")))));
        }, {}};
        m["product card: new"] = {product, {}};
        // The loaded stock repeats what the first step saved, quantity 20 and cost 8, so the card
        // looks as if nobody has touched it since. The new quantity of 25 is then a real change of
        // 5.
        m["product card: changed"] = {product, [this](Db& d) {
            const auto out = ProductStore(d, clock_, dates_, QStringLiteral("U01"))
                                 .update(productValues(QStringLiteral("น้ำดื่มเย็น"), "25"),
                                         LoadedStock{QStringLiteral("N01"), QStringLiteral("20"), QStringLiteral("8")});
            return text(int(out.result));
        }};
        m["product card: deleted"] = {product, [this](Db& d) {
            return text(int(ProductStore(d, clock_, dates_, QStringLiteral("U01")).removeProduct(QStringLiteral("N01"))));
        }};
        m["vendor price: new"] = {price, {}};
        m["vendor price: changed"] = {price, [](Db& d) {
            return text(int(VendorPriceStore(d).updatePrice(QStringLiteral("V001"), QStringLiteral("T01"), 8.25)));
        }};
        m["vendor price: deleted"] = {price, [](Db& d) {
            return text(int(VendorPriceStore(d).deletePrice(QStringLiteral("V001"), QStringLiteral("T01"))));
        }};
        m["customer price: new"] = {quoted, {}};
        m["customer price: changed"] = {quoted, [](Db& d) { return text(int(Quotations(d).save(quote("10.5"), yes))); }};
        m["customer price: deleted"] = {quoted, [](Db& d) {
            return text(int(Quotations(d).remove(QStringLiteral("C001"), QStringLiteral("T01"), yes)));
        }};
        // The shown numbers 10, 12 and 5 are those that product T01 was inserted with. The price
        // goes to 13.5 and the quantity to 7, so the product row and its stock card are both
        // written in this save.
        m["product grid: numbers stored"] = {[this](Db& d) {
            const auto out = ProductGridStore(d, clock_, dates_, QStringLiteral("U01"))
                                 .store(QStringLiteral("T01"), {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("5")},
                                        {QStringLiteral("10"), QStringLiteral("13.5"), QStringLiteral("7")});
            return text(int(out.result));
        }, {}};
        m["user: new"] = {user, {}};
        // The password changes along with the name, so the row reads "other" in the table text
        // once the save has gone through.
        m["user: changed"] = {user, [](Db& d) {
            return text(int(UserStore(d, QStringLiteral("QEMBR"))
                                .save({QStringLiteral("U05"), QStringLiteral("สมศรี ใจดี"), QStringLiteral("บัญชี"),
                                       QStringLiteral("หัวหน้า")},
                                      QStringLiteral("secret2"), true)));
        }};
        // The user has rights by then, so the delete meets a user with rows in more than one
        // place.
        m["user: deleted"] = {withRights,
                              [](Db& d) { return text(int(UserStore(d, QStringLiteral("QEMBR")).remove(QStringLiteral("U05")))); }};
        // The old password has to be the one that the first step stored, or nothing would be
        // changed.
        m["user: password changed"] = {user, [](Db& d) {
            return text(UserStore(d, QStringLiteral("QEMBR"))
                            .changePassword(QStringLiteral("U05"), QStringLiteral("secret1"), QStringLiteral("secret2")));
        }};
        // The preparing step creates only the user, so no rights are stored before this save.
        m["user rights: first saved"] = {user, rights(true)};
        m["user rights: all revoked"] = {withRights, [](Db& d) {
            UserStore(d, QStringLiteral("QEMBR")).revokeAllRights(QStringLiteral("U05"));
            return QStringLiteral("revoked");
        }};
        m["user rights: changed"] = {withRights, rights(false)};
        m["terminal: bound"] = {[](Db& d) {
            return text(int(TerminalBindingStore(d).bind(QStringLiteral("P1"), QStringLiteral("00:11:22:33:44:55"),
                                                         QStringLiteral("10.0.0.9"), QStringLiteral("till-2"))));
        }, {}};
        // Here the preparing step is no save: it deletes the localhost row from initTestCase(), so
        // that the insert under test finds none.
        m["shop settings: first saved"] = {[](Db& d) {
            d.exec(QStringLiteral("DELETE FROM digitset WHERE ClientIP = 'localhost'"));
            return QString();
        }, shopRow};
        // The values as loaded are kept beside the changed copy, and update() gets both. Text 10
        // and switch 1 are changed, and shopValues() leaves that switch off. load() must find a
        // row, because its result is used without a check.
        m["shop settings: changed"] = {shopRow, [](Db& d) {
            ShopSettingsStore store(d);
            const ShopSettingsValues loaded = *store.load();
            ShopSettingsValues v = loaded;
            v.texts[10] = QStringLiteral("ร้านใหม่");
            v.switches[1] = true;
            return text(store.update(v, loaded));
        }};
        // B0001 has three summaries from initTestCase(). The number that keepLowest() returns is
        // the outcome, so both the answer and the remaining row are compared.
        m["duplicate bill summaries: lowest kept"] = {[](Db& d) {
            return QString::number(DuplicateSummaries(d).keepLowest(QStringLiteral("B0001")));
        }, {}};
        return m;
    }

private slots:
    void initTestCase()
    {
        shop_ = std::make_unique<AccountsShop>();
        Db& d = db();
        // A sales bill and a purchase bill open for their vouchers and the
        // note, a credit document to be turned to cash, a product and its
        // group, and a bill number with three summaries.
        shop_->line(QStringLiteral("sales"), QStringLiteral("S1"), QStringLiteral("C001"), QStringLiteral("150.00"));
        shop_->line(QStringLiteral("purchase"), QStringLiteral("INV1"), QStringLiteral("V001"), QStringLiteral("80.00"));
        shop_->line(QStringLiteral("sales"), QStringLiteral("S9"), QStringLiteral("C002"), QStringLiteral("40.00"));
        // Turns the line into an unpaid credit document of 30 days, which the entry for the sales
        // terms then changes to cash.
        d.exec(QStringLiteral("UPDATE sales SET CashFlg = 0, TermDay = 30, CashRegister = 'N' WHERE DocNo = 'S9'"));
        d.exec(QStringLiteral("INSERT INTO productgroup (Code, Name) VALUES ('G01', 'เครื่องดื่ม')"));
        d.exec(QStringLiteral("INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Qty) VALUES"
                              " ('G01', 'T01', 'ชาเขียว', 'ขวด', 10, 12, 5)"));
        d.exec(QStringLiteral("INSERT INTO digitset (ClientIP, BillNumber) VALUES ('localhost', '0000000')"));
        // The user whose code is passed to each UserStore here.
        d.exec(QStringLiteral("INSERT INTO userfile (Code, Name, Password, AdminFlg) VALUES ('QEMBR', 'built-in', 'x', 1)"));
        // The rows have no id of their own and are numbered by the table, so the three differ in
        // nothing but their id.
        for (int i = 0; i < 3; ++i)
            d.exec(QStringLiteral("INSERT INTO salesummary (TDate, DocNo, customerCode, NetAmount) VALUES"
                                  " ('10/01/2024', 'B0001', 'C001', 99)"));
        for (const Row& r : d.query(QStringLiteral("SHOW TABLES")))
            tables_ << r.value(0).toString();
        // Comes after all the inserts, so each restore brings these rows back as well.
        test::keepTables(d, tables_);
    }
    void cleanupTestCase() { shop_.reset(); }

    // Each save with its link broken at the COMMIT, before the server has it
    // or after the server committed: the save learns which on a fresh
    // connection, fails with the link lost and leaves everything as it was,
    // or reports what a clean save reports and leaves what it leaves; it is
    // never written twice and never reported as of unknown outcome.
    void lostCommitAnswer_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("committed");
        // Only the name goes into the data row, and the test looks the steps up again by it. Each
        // name gives two rows, one for each side of the commit.
        for (const auto& [name, steps] : saves()) {
            QTest::newRow(qPrintable(name + QStringLiteral(", dropped before the server"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", dropped after the server committed"))) << name << true;
        }
    }
    void lostCommitAnswer()
    {
        QFETCH(QString, save);
        QFETCH(bool, committed);
        // The steps are copies held until the end of the test, because the map they come from is
        // gone after this line.
        const auto [first, second] = saves().at(save);
        // Starts by restoring all the tables, so it can be called again and gives the same
        // starting point each time, whatever the run before it left behind.
        auto prepare = [&] {
            test::restoreTables(db(), tables_);
            if (second)
                first(db());
        };
        // With two steps the second is tested, otherwise the first, which prepare has then left
        // out.
        auto run = [&](Db& d) { return second ? second(d) : first(d); };
        // The table text is passed as a function and not as a value, so that it is read at the
        // moment the check needs it.
        qv::test::checkLostCommit(db(), shop_->database().settings(), committed, prepare, run,
                                  [&] { return everything(); });
    }
};

QTEST_GUILESS_MAIN(TestSaveLostCommits)
#include "tst_savelostcommits.moc"
