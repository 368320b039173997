/*
 * Drives the cashier window with key events against a test database and checks what its labels,
 * grid, sounds and bill snapshot then show. A test builds its own Screen, which fills the state,
 * settings and hooks, may change these, and only then calls open() to create and show the window.
 * Keys go to the code box; product and customer choices come from queues in Screen, and a finished
 * bill goes to the closeBill hook. The database is loaded once and shared, so tests that insert
 * rows also delete them, while the test that alters a table uses a database of its own.
 */
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/db/Db.h"
#include "core/ui/Twips.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "pos/ui/BillModel.h"
#include "pos/ui/Pos.h"
#include "pos/ui/PosWindow.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"
#include "../PosFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QCloseEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <memory>

using namespace qv;
using qv::test::ScriptedMessenger;
using qv::test::TestDatabase;

namespace {

// A short silent PCM sound.
void writeWav(const QString& path)
{
    QByteArray d;
    // WAV numbers are stored lowest byte first whatever the host's byte order, so the bytes are
    // shifted out by hand: 8000 (0x1F40) becomes 40 1F 00 00.
    auto le32 = [&d](quint32 v) {
        for (int i = 0; i < 4; ++i)
            d.append(char((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [&d](quint16 v) {
        d.append(char(v & 0xFF));
        d.append(char(v >> 8));
    };
    // The number of sample bytes. At 8000 one-byte samples a second, 80 bytes last 10 ms, so a
    // test never waits on a sound.
    const int n = 80;
    d.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data chunk's header and the samples, so 36 + 80 = 116.
    le32(36 + n);
    d.append("WAVEfmt ");
    // The format chunk is 16 bytes long: PCM, one channel, 8000 samples a second, 8000 bytes a
    // second, one byte a frame, 8 bits a sample. The byte rate must stay rate times channels times
    // bytes per sample if one of them is changed.
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(8000);
    le16(1);
    le16(8);
    d.append("data");
    le32(n);
    // 8-bit PCM is unsigned, so silence is the midpoint 128; zeros would be the lowest level.
    d.append(QByteArray(n, char(128)));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(d);
}

// The demo shop's cashier screen, with scripted pick-lists and a recording
// drawer and closing.
struct Screen {
    // Prepares the surroundings but makes no window, so a test can still change the state or
    // replace a hook before open().
    explicit Screen(const TestDatabase& tdb, bool withSounds = true)
    {
        state.appTitle = QStringLiteral("Quorvane");
        state.terminalCode = QStringLiteral("P01");
        state.currentUserCode = QStringLiteral("cashier");
        state.currentUserName = QStringLiteral("สมศรี ใจดี");
        state.localIpAddress = QStringLiteral("127.0.0.1");
        state.shopDisplayName = QStringLiteral("ร้านสุขใจมินิมาร์ท");
        state.shopDisplayAddress = QStringLiteral("88/8 หมู่ 3");
        // Selling on credit is on by default; tests of a shop without it switch this off before
        // open().
        state.shopSettings.posCredit = true;
        // open() hands the window a connection, but createPosWindow receives none, so for that
        // path the state carries the connection string.
        state.connectionString = tdb.connectionString();
        // Must match the user code that slipAndDrawerKeys switches to, or Ctrl+Shift+F12 would not
        // open the drawer there.
        settings.adminUserCode = QStringLiteral("QEMBR");
        // The files must be in place before open() makes the window with this folder as its
        // program folder. With false the folder stays empty, which is how the silent case is
        // tested.
        if (withSounds)
            for (const char* name : {"Save.wav", "Error.wav", "Finish.wav"})
                writeWav(folder.filePath(QString::fromLatin1(name)));
        // Each call uses up one queued code. An empty queue answers with an empty string, which
        // stands for a finder closed without a choice, so a test queues a code before it presses
        // the key.
        hooks.findProduct = [this](QWidget*) { return products.isEmpty() ? QString() : products.takeFirst(); };
        hooks.pickCustomer = [this](QWidget*) { return customers.isEmpty() ? QString() : customers.takeFirst(); };
        hooks.kickDrawer = [this] { ++kicks; };
        // Only records the snapshot: the bill stays open in the window, and tests that need more
        // of the closing put their own hook here before open().
        hooks.closeBill = [this](PosWindow&, const BillSnapshot& s) { closings.append(s); };
        // Gives the same number each time without asking the database, so the expected bill number
        // is P010000001 even after a new bill is started.
        hooks.nextBillNumber = [](Db&, const AppState& st) { return st.terminalCode + QStringLiteral("0000001"); };
    }
    ~Screen()
    {
        // This runs before the members are destroyed, so the window goes while the state,
        // messenger, clock and hooks it was given still exist. If the window has already deleted
        // itself the pointer is null and the delete does nothing.
        delete w.data();
    }
    // Creates and shows the window. The result is null when the window does not become active in
    // time, so callers wrap the call in QVERIFY and stop before typing into a window that cannot
    // hold the focus.
    PosWindow* open(const TestDatabase& tdb)
    {
        PosWindowSetup setup;
        setup.programFolder = folder.path();
        setup.clock = &clock;
        w = new PosWindow(state, settings, messenger, tdb.open(), hooks, setup);
        // Attached before show(), so sounds played from then on are counted; one played inside the
        // constructor would not be.
        saves = std::make_unique<QSignalSpy>(w->sounds(), &PosSounds::played);
        w->show();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }

    // Types text into the code box as keys; "\n" is Enter.
    void type(const QString& text)
    {
        // Characters go one at a time, as from a keyboard. QTest::keyClick takes a plain char,
        // which cannot hold a Thai letter, so anything from 0x80 up is sent as an event that
        // carries the text and no known key.
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(w->codeBox(), Qt::Key_Return);
            else if (c.unicode() < 0x80)
                QTest::keyClick(w->codeBox(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, w->codeBox(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Sends to the code box even when another widget has the focus. Tests that need another
    // receiver, such as the grid or the window itself, call QTest::keyClick directly.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w->codeBox(), k, m); }
    QString label(const char* name) const
    {
        auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // False both for a hidden widget and for one that does not exist. isVisible() also needs the
    // parents to be visible, so a widget inside a hidden frame counts as hidden.
    bool shown(const char* name) const
    {
        auto* l = w->findChild<QWidget*>(QString::fromLatin1(name));
        return l && l->isVisible();
    }
    // The label must exist: unlike label(), this uses the found pointer without a check.
    QColor colour(const char* name) const
    {
        return w->findChild<QLabel*>(QString::fromLatin1(name))->palette().color(QPalette::WindowText);
    }
    QString cell(int row, int column) const
    {
        return w->model()->index(row, column).data().toString();
    }
    // Codes of the grid's rows, top to bottom.
    QStringList codes() const
    {
        // A bill without lines still has one blank row in the grid, so the result is then a list
        // holding one empty string, not an empty list.
        QStringList c;
        for (int r = 0; r < w->model()->rowCount(); ++r)
            c << cell(r, BillModel::Code);
        return c;
    }
    // The spy keeps each signal's arguments as QVariants, so this reads the first one back as a
    // PosSound. That needs the type registered, which initTestCase does before any spy exists.
    int played(PosSound s) const
    {
        int n = 0;
        for (const auto& args : *saves)
            n += args.at(0).value<PosSound>() == s;
        return n;
    }

    AppState state;
    ProgramSettings settings;
    ScriptedMessenger messenger;
    // Time stands still at 1 March 2026, and the expected dates are counted from it: 15 days give
    // 16/03, 30 give 31/03 and 45 give 15/04.
    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    QTemporaryDir folder;
    PosHooks hooks;
    QStringList products;
    QStringList customers;
    int kicks = 0;
    QList<BillSnapshot> closings;
    // Becomes null by itself when the window is deleted, which lets a test wait for a window that
    // closes itself.
    QPointer<PosWindow> w;
    // Holds every played signal, the error and finish sounds included; played() sorts them by
    // kind.
    std::unique_ptr<QSignalSpy> saves;
};

} // namespace

// The cashier screen offscreen, driven by keys, against the demo shop.
class TestPosWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;

    // Asks through a database handle of its own, not the window's. Tests expect 0 here, which also
    // fails if an earlier test left rows behind.
    qint64 salesRows()
    {
        return tdb_->open()->scalar(QStringLiteral("SELECT COUNT(*) FROM sales")).toLongLong();
    }

private slots:
    // Qt Test runs this once before the first test. The shop's rows are then shared, so a test
    // that adds to them has to take its rows out again.
    void initTestCase()
    {
        qRegisterMetaType<PosSound>();
        tdb_ = std::make_unique<TestDatabase>();
        qv::test::loadPosShop(*tdb_);
    }
    void cleanupTestCase() { tdb_.reset(); }

    void loadsAnEmptyBillOfTheDefaultCustomer()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        QCOMPARE(s.label("terminal"), QStringLiteral("P01"));
        QCOMPARE(s.label("orgName"), QStringLiteral("ร้านสุขใจมินิมาร์ท"));
        QCOMPARE(s.label("panel1"), QStringLiteral("สมศรี ใจดี"));
        QCOMPARE(s.label("panel2"), QStringLiteral("127.0.0.1"));
        // Compared with the help text for a shop that sells on credit, because Screen switches
        // posCredit on.
        QCOMPARE(s.label("panel3"), posKeyHelp(true));
        QCOMPARE(s.label("billNo"), QStringLiteral("P010000001"));
        QCOMPARE(s.label("customerCode"), QStringLiteral("0000"));
        QCOMPARE(s.label("customerName"), QStringLiteral("ลูกค้าทั่วไป"));
        QCOMPARE(s.label("customerAddress"), QString());
        QCOMPARE(s.label("priceLevel"), QStringLiteral("A"));
        QCOMPARE(s.label("mode"), QStringLiteral("CASH"));
        QCOMPARE(s.colour("mode"), QColor(0, 255, 0));
        QCOMPARE(s.colour("total"), QColor(0, 255, 0));
        QCOMPARE(s.label("total"), QStringLiteral("0.00"));
        QCOMPARE(s.label("quantity"), QStringLiteral("1"));
        // Slip printing starts on, while the credit frame and term stay hidden as long as the mode
        // is CASH.
        QVERIFY(s.shown("slip"));
        QVERIFY(!s.shown("creditFrame"));
        QVERIFY(!s.shown("termDays"));
        QVERIFY(s.w->codeBox()->hasFocus());
        // The level set at load prices the empty row.
        QCOMPARE(s.w->model()->rowCount(), 1);
        QCOMPARE(s.cell(0, BillModel::Price), QStringLiteral("0"));
        QCOMPARE(s.cell(0, BillModel::Amount), QStringLiteral("0.00"));
        QCOMPARE(s.cell(0, BillModel::Code), QString());
        // The grid is laid out from the screen: fifteen whole rows.
        const QSize screen = s.w->screen()->geometry().size() * 15;
        // Repeats the window's own sum with the screen at hand, so the test holds on any screen
        // size. For a height of 16200 the grid gets 16200 - 5475 = 10725 twips, and for a width of
        // 28800 it gets 28725.
        const BillGridLayout g = billGridLayout(screen.width(), screen.height() - (9555 - 4080), screen.width() - 75);
        QCOMPARE(s.w->gridLayout().lineRowHeight, g.lineRowHeight);
        // The grid is measured in pixels, so the layout's twips are converted before they are
        // compared.
        QCOMPARE(s.w->grid()->height(), twips(g.gridHeight));
        QCOMPARE(s.w->grid()->columnWidth(BillModel::Name), twips(g.columnWidths[BillModel::Name]));
        // The cost is a column of the model but must not be visible to the cashier.
        QVERIFY(s.w->grid()->isColumnHidden(BillModel::Cost));
        QVERIFY(s.w->sounds()->found(PosSound::Save));
    }

    void keyHelpWithoutCredit()
    {
        Screen s(*tdb_);
        // Has to come before open(), since the help text is checked as it stands right after
        // loading.
        s.state.shopSettings.posCredit = false;
        QVERIFY(s.open(*tdb_));
        QVERIFY(!s.label("panel3").contains(QStringLiteral("F9")));
    }

    // Keys typed into the code box ("\n" is Enter) and what the bill shows.
    void lines_data()
    {
        // Each row below is one run of lines() with a fresh window, priced at the default
        // customer's level A. The last two columns count sounds: a Save for each line added and an
        // Error for each entry refused.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("codes");      // top to bottom
        QTest::addColumn<QStringList>("quantities"); // top to bottom
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("errors");
        QTest::newRow("by code") << "000001\n" << QStringList{"000001"} << QStringList{"1"} << "7.00" << 1 << 0;
        QTest::newRow("by PLU, shown by code") << "8850001000019\n" << QStringList{"000001"} << QStringList{"1"}
                                              << "7.00" << 1 << 0;
        QTest::newRow("code wins over another PLU") << "000003\n" << QStringList{"000003"} << QStringList{"1"}
                                                   << "15.00" << 1 << 0;
        QTest::newRow("three and a star") << "3*000001\n" << QStringList{"000001"} << QStringList{"3"} << "21.00" << 1 << 0;
        // A negative quantity takes goods back, so the total may fall below zero: -3 x 7.00 =
        // -21.00.
        QTest::newRow("minus three") << "-3*000001\n" << QStringList{"000001"} << QStringList{"-3"} << "-21.00" << 1 << 0;
        QTest::newRow("2.5 at 10.00") << "2.5*000007\n" << QStringList{"000007"} << QStringList{"2.5"} << "25.00" << 1 << 0;
        // Only the leading number before the star counts, so the letter is dropped and 2 are sold.
        // The next two rows show that zero, or no number at all, sells 1.
        QTest::newRow("2a sells 2") << "2a*000007\n" << QStringList{"000007"} << QStringList{"2"} << "20.00" << 1 << 0;
        QTest::newRow("0 sells 1") << "0*000007\n" << QStringList{"000007"} << QStringList{"1"} << "10.00" << 1 << 0;
        QTest::newRow("star alone sells 1") << "*000007\n" << QStringList{"000007"} << QStringList{"1"} << "10.00" << 1 << 0;
        // The last entry is row 0. The total is 10.00 + 7.00 + 2 x 15.00 = 47.00.
        QTest::newRow("newest on top") << "000007\n000001\n2*000003\n"
                                       << QStringList{"000003", "000001", "000007"} << QStringList{"2", "1", "1"}
                                       << "47.00" << 3 << 0;
        // An unknown code uses up the pending 5, so the next product sells 1 for 10.00.
        QTest::newRow("unknown clears the quantity") << "5*999999\n000007\n" << QStringList{"000007"}
                                                     << QStringList{"1"} << "10.00" << 1 << 1;
        // A product that is found but has no price leaves the pending 4 standing, so the next
        // product sells 4 x 10.00 = 40.00. This differs from an unknown code on purpose of the row
        // above: both give one Error, but only here the quantity survives.
        QTest::newRow("no selling price keeps the quantity") << "4*900001\n000007\n" << QStringList{"000007"}
                                                             << QStringList{"4"} << "40.00" << 1 << 1;
        QTest::newRow("dash is no PLU") << "-\n" << QStringList{""} << QStringList{""} << "0.00" << 0 << 1;
        // A quote is an ordinary character of a code, so this product is found. The condition-like
        // text in the next row must match no product and count as one Error.
        QTest::newRow("quote") << "A'01\n" << QStringList{"A'01"} << QStringList{"1"} << "10.00" << 1 << 0;
        QTest::newRow("quote injection") << "' OR '1'='1\n" << QStringList{""} << QStringList{""} << "0.00" << 0 << 1;
        // Goes through the branch of type() that sends text without a known key.
        QTest::newRow("Thai code") << "ข้าว01\n" << QStringList{"ข้าว01"} << QStringList{"1"} << "40.00" << 1 << 0;
        // 1,250.00 + 210.00: the total label groups the thousands.
        QTest::newRow("past a thousand") << "900003\n000010\n"
                                         << QStringList{"000010", "900003"} << QStringList{"1", "1"}
                                         << "1,460.00" << 2 << 0;
        // A return is a line of its own and does not remove the first one. Both rows stay, both
        // play Save, and the total is 0.00.
        QTest::newRow("a line taken back") << "000001\n-1*000001\n" << QStringList{"000001", "000001"}
                                           << QStringList{"-1", "1"} << "0.00" << 2 << 0;
    }
    void lines()
    {
        QFETCH(QString, keys);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, quantities);
        QFETCH(QString, total);
        QFETCH(int, saves);
        QFETCH(int, errors);
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.type(keys);
        QCOMPARE(s.codes(), codes);
        QStringList q;
        for (int r = 0; r < s.w->model()->rowCount(); ++r)
            q << s.cell(r, BillModel::Quantity);
        QCOMPARE(q, quantities);
        QCOMPARE(s.label("total"), total);
        // The goods in these rows all fall on the VAT side, so that sum equals the total and the
        // other stays 0.00.
        QCOMPARE(s.label("vatGoods"), total);
        QCOMPARE(s.label("noVatGoods"), QStringLiteral("0.00"));
        QCOMPARE(s.played(PosSound::Save), saves);
        QCOMPARE(s.played(PosSound::Error), errors);
        // The box is emptied after a refused entry as well as an accepted one, and is ready for
        // the next code without a click.
        QCOMPARE(s.w->codeBox()->text(), QString());
        QVERIFY(s.w->codeBox()->isEnabled() && s.w->codeBox()->hasFocus());
        // Back to 1 in every row, also where a pending quantity was kept, because the next
        // accepted line used it up.
        QCOMPARE(s.label("quantity"), QStringLiteral("1"));
        // Adding lines only changes the bill in memory; nothing reaches the sales table before a
        // closing.
        QCOMPARE(salesRows(), 0);
    }

    void lineColumns()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.type(QStringLiteral("2*8850001000019\n"));
        // One text for each column of the model, in column order, so a new column needs an entry
        // here. The amount is 2 x 7.00 = 14.00. The last four are the product's prices by level,
        // shown as stored, while the selling price has two decimals.
        const QStringList expected = {"1", "2", "000001", "น้ำดื่ม 600 มล.", "ขวด", "7.00", "14.00", "",
                                      "5.5", "A-01", "0", "0", "7", "6.75", "6.5", "6.25"};
        for (int c = 0; c < BillModel::ColumnCount; ++c)
            QCOMPARE(s.cell(0, c), expected.at(c));
        // The new line takes row 0, so the next check reads this product and no longer the first
        // one.
        s.type(QStringLiteral("900004\n"));
        QCOMPARE(s.cell(0, BillModel::NoStock), QStringLiteral("1"));
        // The snapshot for the closing holds the lines in entry order.
        const BillSnapshot snap = s.w->snapshot();
        // Index 0 is the oldest line here, the opposite of the grid, where row 0 is the newest.
        // The total is 14.00 + 10.00 = 24.00.
        QCOMPARE(snap.lines.size(), size_t(2));
        QCOMPARE(snap.lines[0].code, QStringLiteral("000001"));
        QCOMPARE(snap.lines[1].code, QStringLiteral("900004"));
        QVERIFY(snap.lines[1].noStock);
        QCOMPARE(snap.total.toText(), QStringLiteral("24.00"));
        QCOMPARE(snap.header.customerCode, QStringLiteral("0000"));
        QCOMPARE(snap.header.terminalCode, QStringLiteral("P01"));
        QCOMPARE(snap.header.billNumber, QStringLiteral("P010000001"));
    }

    void pendingQuantityLabel_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("red");
        // No Enter follows in these rows: the star alone must move the number from the code box to
        // the quantity label.
        QTest::newRow("three") << "3*" << "3" << false;
        QTest::newRow("minus two") << "-2*" << "-2" << true;
        QTest::newRow("two and a letter") << "2a*" << "2a" << false;
        QTest::newRow("no leading number") << "x*" << "1" << false;
        QTest::newRow("zero") << "0*" << "1" << false;
    }
    void pendingQuantityLabel()
    {
        QFETCH(QString, keys);
        QFETCH(QString, label);
        QFETCH(bool, red);
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.type(keys);
        QCOMPARE(s.label("quantity"), label);
        // Red marks a negative quantity, that is goods coming back; otherwise the label is yellow.
        QCOMPARE(s.colour("quantity"), red ? QColor(255, 0, 0) : QColor(255, 255, 0));
        QCOMPARE(s.w->codeBox()->text(), QString());
        // Looks at the bill itself, because the model would report one row even with no line in
        // it.
        QCOMPARE(s.w->model()->bill().lines().size(), size_t(0));
    }

    void noticeOfAProductWithoutPrice()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // The notice names the code and the reason, and the quantity 4 stays pending. The next
        // accepted product then clears the notice.
        s.type(QStringLiteral("4*900001\n"));
        QCOMPARE(s.label("notice"), QStringLiteral("900001 (ไม่มีราคาขาย)"));
        QCOMPARE(s.label("quantity"), QStringLiteral("4"));
        QVERIFY(s.w->model()->bill().isEmpty());
        s.type(QStringLiteral("000007\n"));
        QCOMPARE(s.label("notice"), QString());
    }

    void newestLineHighlighted()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // The same product entered three times gives three lines; they are not merged into one
        // with quantity 3.
        s.type(QStringLiteral("000007\n000007\n000007\n"));
        BillModel* m = s.w->model();
        QCOMPARE(s.cell(0, BillModel::Number), QStringLiteral("3"));
        QCOMPARE(s.cell(2, BillModel::Number), QStringLiteral("1"));
        QCOMPARE(m->index(0, BillModel::Name).data(Qt::BackgroundRole).value<QColor>(), BillModel::highlightColour());
        QVERIFY(m->index(0, BillModel::Name).data(Qt::FontRole).value<QFont>().bold());
        // The highlight must move on to each new line, so the older rows are back to the plain
        // colour and weight.
        for (int r = 1; r < 3; ++r) {
            QCOMPARE(m->index(r, BillModel::Name).data(Qt::BackgroundRole).value<QColor>(), BillModel::lineColour());
            QVERIFY(!m->index(r, BillModel::Name).data(Qt::FontRole).value<QFont>().bold());
        }
    }

    void sixteenthLine()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // Read before any line is added, to compare with the width once the bill has outgrown the
        // grid.
        const int nameWidth = s.w->grid()->columnWidth(BillModel::Name);
        for (int i = 0; i < 16; ++i)
            s.type(QStringLiteral("000009\n"));
        QCOMPARE(s.w->model()->rowCount(), 16);
        QCOMPARE(s.cell(0, BillModel::Number), QStringLiteral("16"));
        QCOMPARE(s.cell(15, BillModel::Number), QStringLiteral("1"));
        QCOMPARE(s.label("total"), QStringLiteral("96.00"));
        // Fifteen whole rows fit. From the sixteenth line on, the name column is 20 pixels
        // narrower. The total above is 16 x 6.00 = 96.00.
        QCOMPARE(s.w->grid()->columnWidth(BillModel::Name), nameWidth - 20);
    }

    // A burst of keys arrives (as from a scanner) before the first look-up
    // has run: every key is taken, in order.
    void keysQueuedDuringLookupsKeepTheirOrder()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // Four entries: 7.00, 3 x 10.00, a PLU that stands for 000009 at 6.00, and one 000001
        // taken back. Together 7 + 30 + 6 - 7 = 36.00.
        const QString burst = QStringLiteral("000001\r3*000007\r8850003000017\r-1*000001\r");
        for (const QChar c : burst) {
            // Qt's key codes for these digits and signs equal their character codes, and letters
            // use the upper-case one. The text argument carries what is really typed.
            const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
            const QString text = c == QLatin1Char('\r') ? QStringLiteral("\r") : QString(c);
            // postEvent only queues the event and takes ownership of it, so the whole burst is
            // waiting before the first key is handled. QTest::keyClick would deliver each key at
            // once and never build up a queue.
            QCoreApplication::postEvent(s.w->codeBox(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(s.w->codeBox(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        }
        QCoreApplication::processEvents();
        // Checked repeatedly for a while, since the look-ups may still be running when
        // processEvents returns.
        QTRY_COMPARE(s.codes(), (QStringList{"000001", "000009", "000007", "000001"}));
        QCOMPARE(s.cell(0, BillModel::Quantity), QStringLiteral("-1"));
        QCOMPARE(s.cell(2, BillModel::Quantity), QStringLiteral("3"));
        QCOMPARE(s.label("total"), QStringLiteral("36.00"));
        QCOMPARE(s.w->codeBox()->text(), QString());
    }

    void repricedByTheCustomersLevel()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // At level A: 1,250.00 + 2 x 7.00 + 13.00 = 1,277.00.
        s.type(QStringLiteral("900003\n2*000001\n000005\n"));
        QCOMPARE(s.label("total"), QStringLiteral("1,277.00"));
        // Queued before F4, because the key calls the pick-list hook, which takes the code at
        // once.
        s.customers << QStringLiteral("0003"); // level C
        s.key(Qt::Key_F4);
        QCOMPARE(s.label("priceLevel"), QStringLiteral("C"));
        // The existing lines are repriced: 1,150 + 2 x 6.50 + 12 = 1,175.00. Their prices appear
        // as stored, "1150" and "6.5", unlike the price of a line added afterwards.
        QCOMPARE(s.cell(2, BillModel::Price), QStringLiteral("1150"));
        QCOMPARE(s.cell(1, BillModel::Price), QStringLiteral("6.5"));
        QCOMPARE(s.cell(1, BillModel::Amount), QStringLiteral("13.00"));
        QCOMPARE(s.cell(0, BillModel::Price), QStringLiteral("12"));
        QCOMPARE(s.label("total"), QStringLiteral("1,175.00"));
        QCOMPARE(s.label("vatGoods"), QStringLiteral("1,175.00"));
        // A line added now takes the level-C price, shown with separators.
        s.type(QStringLiteral("900003\n"));
        QCOMPARE(s.cell(0, BillModel::Price), QStringLiteral("1,150.00"));
        // 1,175.00 plus the new line's 1,150.00.
        QCOMPARE(s.label("total"), QStringLiteral("2,325.00"));

        // The pick-list closed without a choice: no customer, no level, no prices.
        s.key(Qt::Key_F4);
        // The queue is empty by now, so the hook answers with an empty code. The four lines stay
        // on the bill but lose their prices, and the amounts fall to 0.00.
        QCOMPARE(s.label("customerCode"), QString());
        QCOMPARE(s.label("priceLevel"), QString());
        QCOMPARE(s.cell(0, BillModel::Price), QString());
        QCOMPARE(s.cell(0, BillModel::Amount), QStringLiteral("0.00"));
        QCOMPARE(s.label("total"), QStringLiteral("0.00"));
        // Without a level no line can be priced: refused, never priced from the previous line.
        s.type(QStringLiteral("2*000001\n"));
        QCOMPARE(s.w->model()->rowCount(), 4);
        QCOMPARE(s.label("notice"), QStringLiteral("000001 (ระดับราคาของลูกค้าต้องเป็น A ถึง D)"));
        QCOMPARE(s.played(PosSound::Error), 1);
        // The refused entry keeps its quantity, as for a product without a price.
        QCOMPARE(s.label("quantity"), QStringLiteral("2"));
        // Choosing a customer again restores the amounts.
        s.customers << QStringLiteral("0001");
        s.key(Qt::Key_F4);
        // Level A again, for the lines that were kept: 1,250 + 14 + 13 + 1,250 = 2,527.00.
        QCOMPARE(s.label("total"), QStringLiteral("2,527.00"));
        // The total of the empty-level bill was 0: Esc would have left; now it stays.
        s.key(Qt::Key_Escape);
        QVERIFY(s.w && s.w->isVisible());
    }

    void levelOtherThanAToDIsRefused_data()
    {
        QTest::addColumn<QString>("customer");
        // Levels are case-sensitive: this customer has "b", which is not taken for B.
        QTest::newRow("lower-case b") << "0005";
        QTest::newRow("E") << "0006";
    }
    void levelOtherThanAToDIsRefused()
    {
        QFETCH(QString, customer);
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // A line priced at level A comes first, to show that the bad level blanks its price too
        // instead of leaving the old one.
        s.type(QStringLiteral("000001\n"));
        s.customers << customer;
        s.key(Qt::Key_F4);
        QCOMPARE(s.cell(0, BillModel::Price), QString());
        QCOMPARE(s.label("total"), QStringLiteral("0.00"));
        s.type(QStringLiteral("3*000003\n"));
        // Still only the first line: the second entry was refused, with its 3 left pending.
        QCOMPARE(s.w->model()->rowCount(), 1);
        QVERIFY(s.label("notice").endsWith(QStringLiteral("(ระดับราคาของลูกค้าต้องเป็น A ถึง D)")));
        QCOMPARE(s.played(PosSound::Error), 1);
        QCOMPARE(s.label("quantity"), QStringLiteral("3"));
    }

    void emptyBillRepricedShowsZero()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // A level B customer chosen before anything is sold. The blank row must keep its zeros,
        // and the first product then fills that row rather than adding a second one.
        s.customers << QStringLiteral("0002");
        s.key(Qt::Key_F4);
        QCOMPARE(s.w->model()->rowCount(), 1);
        QCOMPARE(s.cell(0, BillModel::Price), QStringLiteral("0"));
        QCOMPARE(s.cell(0, BillModel::Amount), QStringLiteral("0.00"));
        s.type(QStringLiteral("000001\n"));
        QCOMPARE(s.w->model()->rowCount(), 1);
        QCOMPARE(s.cell(0, BillModel::Price), QStringLiteral("6.75"));
        QCOMPARE(s.cell(0, BillModel::Amount), QStringLiteral("6.75"));
    }

    // Sales rows "amount:creditFlg:paidFlg:duePaidFormat", returns "amount".
    void customerAndCredit_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("sales");
        QTest::addColumn<QString>("returns");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("overdue");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("modeAfterF9");
        // 12,000 + 500 of open credit sales less 500 returned leave 38,000 of a limit of 50,000.
        // Sales rows here are due after the clock's date, so nothing is overdue. 45 days from 1
        // March is 15 April.
        QTest::newRow("limit less open sales plus returns")
            << "0003" << "12000:-1:-:20260401;500:-1:-:20260401" << "500" << "บริษัท ครัวสยาม จำกัด" << "C"
            << "38,000.00" << "0.00" << "45" << "15/04/2026" << "CREDIT";
        // Both sales reduce the balance, 5,000 - 300 - 200 = 4,500, but only the one due on 15
        // February is before 1 March and so overdue.
        QTest::newRow("overdue sale") << "0001" << "300:-1:-:20260215;200:-1:-:20260310" << "" << "คุณสมชาย รักดี"
                                      << "A" << "4,500.00" << "300.00" << "15" << "16/03/2026" << "CREDIT";
        // The first sale is marked paid and the second is not a credit sale, so neither touches
        // the balance and the whole 5,000 remains.
        QTest::newRow("settled and cash sales do not count")
            << "0001" << "300:-1:1:20260215;200:0:-:-" << "" << "คุณสมชาย รักดี" << "A" << "5,000.00" << "0.00"
            << "15" << "16/03/2026" << "CREDIT";
        // A customer without a term gets 30 days. His level is shown as stored, even though "b"
        // cannot price a line.
        QTest::newRow("no days means 30") << "0005" << "" << "" << "ร้านระดับราคาตัวเล็ก" << "b" << "1,000.00"
                                          << "0.00" << "30" << "31/03/2026" << "CREDIT";
        QTest::newRow("no credit left stays cash") << "0007" << "" << "" << "ลูกค้าไม่มีวงเงิน" << "C" << "0.00"
                                                   << "0.00" << "7" << "08/03/2026" << "CASH";
        // 5,000 - 5,000 leaves nothing, and F9 needs a balance above zero to switch to credit.
        QTest::newRow("credit used up stays cash") << "0001" << "5000:-1:-:20260310" << "" << "คุณสมชาย รักดี"
                                                   << "A" << "0.00" << "0.00" << "15" << "16/03/2026" << "CASH";
        QTest::newRow("default customer stays cash") << "0000" << "" << "" << "ลูกค้าทั่วไป" << "A" << "0.00"
                                                     << "0.00" << "30" << "31/03/2026" << "CASH";
    }
    void customerAndCredit()
    {
        QFETCH(QString, customer);
        QFETCH(QString, sales);
        QFETCH(QString, returns);
        QFETCH(QString, name);
        QFETCH(QString, level);
        QFETCH(QString, balance);
        QFETCH(QString, overdue);
        QFETCH(QString, days);
        QFETCH(QString, due);
        QFETCH(QString, modeAfterF9);
        auto db = tdb_->open();
        // Rows are split at ";" and fields at ":". Skipping empty parts makes an empty column mean
        // no rows, not one row of empty fields.
        for (const QString& r : sales.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList f = r.split(QLatin1Char(':'));
            db->exec(QStringLiteral("INSERT INTO sales (customerCode, NetAmount, CreditFlg, PaidFlg, DuePaidFormat)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                     {customer, f[0], f[1].toInt(), f[2], f[3]});
        }
        for (const QString& r : returns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db->exec(QStringLiteral("INSERT INTO salesreturn (customerCode, NetAmount, CreditFlg, PaidFlg)"
                                    " VALUES (?, ?, -1, '-')"),
                     {customer, r});
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.customers << customer;
        s.key(Qt::Key_F4);
        // The figures were read at F4, so the rows can go now. They go before the checks because a
        // failed QCOMPARE leaves the function at once and would hand these rows to the later
        // tests. F9 below therefore decides on the balance already read.
        db->exec(QStringLiteral("DELETE FROM sales"));
        db->exec(QStringLiteral("DELETE FROM salesreturn"));
        QCOMPARE(s.label("customerCode"), customer);
        QCOMPARE(s.label("customerName"), name);
        QCOMPARE(s.label("priceLevel"), level);
        QCOMPARE(s.label("creditBalance"), balance);
        QCOMPARE(s.label("overdue"), overdue);
        QCOMPARE(s.label("termDays"), days);
        QCOMPARE(s.label("dueDate"), due);
        // Choosing a customer never switches to credit by itself; the term is filled in but stays
        // hidden until F9.
        QCOMPARE(s.label("mode"), QStringLiteral("CASH"));
        QVERIFY(!s.shown("creditFrame"));
        s.key(Qt::Key_F9);
        QCOMPARE(s.label("mode"), modeAfterF9);
        // The mode decides everything that follows: the frame, the term and due date, and yellow
        // instead of green for the name and total.
        const bool credit = modeAfterF9 == QLatin1String("CREDIT");
        QCOMPARE(s.shown("creditFrame"), credit);
        QCOMPARE(s.shown("termDays"), credit);
        QCOMPARE(s.shown("dueDate"), credit);
        QCOMPARE(s.colour("customerName"), credit ? QColor(255, 255, 0) : QColor(0, 255, 0));
        QCOMPARE(s.colour("total"), credit ? QColor(255, 255, 0) : QColor(0, 255, 0));
        QCOMPARE(salesRows(), 0);
    }

    void creditAndBackToCash()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.customers << QStringLiteral("0002");
        s.key(Qt::Key_F4);
        s.key(Qt::Key_F9);
        QCOMPARE(s.label("mode"), QStringLiteral("CREDIT"));
        // The term labels sit on the payment mode's line, left to right.
        auto* days = s.w->findChild<QLabel*>(QStringLiteral("termDays"));
        auto* dueDate = s.w->findChild<QLabel*>(QStringLiteral("dueDate"));
        auto* mode = s.w->findChild<QLabel*>(QStringLiteral("mode"));
        // QRect::right() is the last pixel inside the label, so a greater x means that the two do
        // not overlap.
        QVERIFY(days->x() > mode->geometry().right());
        QVERIFY(dueDate->x() > days->geometry().right());
        // F4 keeps CREDIT under the new customer, with his term.
        s.customers << QStringLiteral("0001");
        s.key(Qt::Key_F4);
        QCOMPARE(s.label("mode"), QStringLiteral("CREDIT"));
        QCOMPARE(s.label("termDays"), QStringLiteral("15"));
        s.key(Qt::Key_F9);
        QCOMPARE(s.label("mode"), QStringLiteral("CASH"));
        QVERIFY(!s.shown("creditFrame"));
        QVERIFY(!s.shown("termDays"));
        QCOMPARE(s.colour("mode"), QColor(0, 255, 0));
    }

    // The customer's address shows whole on its one line: line breaks as
    // spaces, the font made smaller where it is long.
    void customerAddressWhole_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        const QString longOne = QStringLiteral("333 ถนนบางนา-ตราด อำเภอบางพลี จังหวัดสมุทรปราการ 10540");
        QTest::newRow("long") << longOne << longOne;
        // Each CR LF pair must become one space, not two.
        QTest::newRow("lines") << QStringLiteral("333 ถนนบางนา-ตราด\r\nอำเภอบางพลี\r\nสมุทรปราการ 10540")
                               << QStringLiteral("333 ถนนบางนา-ตราด อำเภอบางพลี สมุทรปราการ 10540");
        QTest::newRow("short") << QStringLiteral("1 ถนนสายหนึ่ง") << QStringLiteral("1 ถนนสายหนึ่ง");
    }
    void customerAddressWhole()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        auto db = tdb_->open();
        // Clears a row that an aborted run may have left, so that the insert below cannot meet its
        // own code.
        db->exec(QStringLiteral("DELETE FROM customer WHERE Code = '0092'"));
        db->exec(QStringLiteral("INSERT INTO customer (Code, Name, Address, Price, CreditLimit)"
                                " VALUES ('0092', 'บริษัท ของใช้ดีทุกบ้าน จำกัด', ?, 'A', 1000)"),
                 {address});
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.customers << QStringLiteral("0092");
        s.key(Qt::Key_F4);
        // Deleted as soon as the window has read the customer, before a failing check can end the
        // test.
        db->exec(QStringLiteral("DELETE FROM customer WHERE Code = '0092'"));
        auto* label = s.w->findChild<QLabel*>(QStringLiteral("customerAddress"));
        QCOMPARE(label->text(), shown);
        // Measured with the label's own font, which may have been made smaller, so this proves
        // that the text is not cut off. The last check sets the limit: never below 8 points.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(shown) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 pt in %2 px").arg(label->font().pointSizeF()).arg(label->width())));
        QVERIFY(label->font().pointSizeF() >= 8);
    }

    void creditRefusedWithoutTheShopsPermission()
    {
        Screen s(*tdb_);
        // Customer 0002 does get credit in creditAndBackToCash, so the refusal here comes from the
        // shop's setting alone.
        s.state.shopSettings.posCredit = false;
        QVERIFY(s.open(*tdb_));
        s.customers << QStringLiteral("0002");
        s.key(Qt::Key_F4);
        s.key(Qt::Key_F9);
        QCOMPARE(s.label("mode"), QStringLiteral("CASH"));
    }

    void customerCodeNotFoundChangesOnlyTheCode()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // Two answers, one for each F4. The second code is not in the customer table, so the name
        // and level of the first customer remain beside it.
        s.customers << QStringLiteral("0002") << QStringLiteral("9999");
        s.key(Qt::Key_F4);
        s.key(Qt::Key_F4);
        QCOMPARE(s.label("customerCode"), QStringLiteral("9999"));
        QCOMPARE(s.label("customerName"), QStringLiteral("ร้านป้าแดงของชำ"));
        QCOMPARE(s.label("priceLevel"), QStringLiteral("B"));
    }

    void typeMarksStayAfterTheBill()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        QVERIFY(s.w->header().retail && !s.w->header().wholesale);
        const int height = s.w->gridLayout().gridHeight;
        // This customer turns the retail mark into the wholesale one, and F12 below switches the
        // slip off. Both are marks that must outlive the bill.
        s.customers << QStringLiteral("0002");
        s.key(Qt::Key_F4);
        s.type(QStringLiteral("000001\n"));
        s.key(Qt::Key_F12);
        s.w->startNewBill();
        // The customer, level, lines and numbering go back to their starting values, in contrast
        // to the marks checked further down.
        QCOMPARE(s.label("customerCode"), QStringLiteral("0000"));
        QCOMPARE(s.label("priceLevel"), QStringLiteral("A"));
        QCOMPARE(s.label("total"), QStringLiteral("0.00"));
        QCOMPARE(s.w->model()->rowCount(), 1);
        QCOMPARE(s.w->model()->bill().nextNumber(), 1);
        QVERIFY(s.w->header().wholesale && !s.w->header().retail);
        QVERIFY(!s.shown("slip"));
        // The same number again only because the hook in Screen gives a fixed one.
        QCOMPARE(s.label("billNo"), QStringLiteral("P010000001"));
        QCOMPARE(s.w->gridLayout().gridHeight, height);
    }

    void slipAndDrawerKeys()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.key(Qt::Key_F12);
        QVERIFY(!s.shown("slip"));
        s.key(Qt::Key_F12);
        QVERIFY(s.shown("slip"));
        // Another user's Ctrl+Shift+F12 is F12.
        s.key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!s.shown("slip"));
        QCOMPARE(s.kicks, 0);
        // The built-in administrator's opens the drawer and leaves the slip.
        s.state.currentUserCode = QStringLiteral("QEMBR");
        s.key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.kicks, 1);
        QVERIFY(!s.shown("slip"));
        // Function keys work from the grid too.
        QTest::keyClick(s.w->grid(), Qt::Key_F12);
        QVERIFY(s.shown("slip"));
    }

    void productFinder()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        // Closed without a choice: nothing added, the focus back in the box.
        s.key(Qt::Key_PageDown);
        QVERIFY(s.w->model()->bill().isEmpty());
        QVERIFY(s.w->codeBox()->hasFocus());
        // The window must be fully opaque again once the finder has closed.
        QCOMPARE(s.w->windowOpacity(), 1.0);
        // A product chosen: exactly one line, as for a typed code and Enter.
        s.products << QStringLiteral("000003");
        // The quantity typed before the finder opens applies to the product chosen in it.
        s.type(QStringLiteral("2*"));
        s.key(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(s.codes(), QStringList{QStringLiteral("000003")});
        QCOMPARE(s.cell(0, BillModel::Quantity), QStringLiteral("2"));
        // Exactly one Save shows that the chosen code is entered only once.
        QCOMPARE(s.played(PosSound::Save), 1);
    }

    void escapeLeavesOnlyAnEmptyTotal()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        QSignalSpy leaving(s.w.data(), &PosWindow::leaving);
        s.type(QStringLiteral("000001\n"));
        s.key(Qt::Key_Escape);
        QVERIFY(s.w && s.w->isVisible());
        QCOMPARE(leaving.count(), 0);
        // Lines that cancel out make a total of 0.
        s.type(QStringLiteral("-1*000001\n"));
        s.key(Qt::Key_Escape);
        QCOMPARE(leaving.count(), 1);
        // The window may be deleted only after control is back in the event loop, so this waits
        // for the QPointer to become null.
        QTRY_VERIFY(!s.w);
    }

    // A close from the desktop (the window has no close button) follows Esc's rule.
    void desktopCloseKeepsABillWithATotal()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        auto desktopClose = [&s] {
            QCloseEvent e;
            // Marks the event as coming from the window system, which a close() from the program's
            // own code would not be.
            QSpontaneKeyEvent::setSpontaneous(&e);
            // notify() is called directly because sendEvent() would clear that mark again. The
            // window only answers by accepting or ignoring the event, so it is still there for the
            // second try.
            qApp->notify(s.w.data(), &e);
            return e.isAccepted();
        };
        s.type(QStringLiteral("000001\n"));
        QVERIFY(!desktopClose());
        s.type(QStringLiteral("-1*000001\n"));
        QVERIFY(desktopClose());
    }

    void enterOnTheEmptyBoxHandsTheBillToTheClosing()
    {
        Screen s(*tdb_);
        QVERIFY(s.open(*tdb_));
        s.customers << QStringLiteral("0002");
        s.key(Qt::Key_F4);
        s.key(Qt::Key_F9);
        // The last Enter meets an empty box, and that is what starts the closing. At level B the
        // bill is 6.75 + 3 x 14.50 = 50.25.
        s.type(QStringLiteral("000001\n3*000003\n\n"));
        QCOMPARE(s.closings.size(), 1);
        const BillSnapshot& b = s.closings.front();
        QCOMPARE(b.header.customerCode, QStringLiteral("0002"));
        QVERIFY(b.header.credit);
        QCOMPARE(b.header.termDays, std::optional<int>(30));
        // 30 days after the fixed 1 March.
        QCOMPARE(b.header.dueDate, std::optional<QDate>(QDate(2026, 3, 31)));
        QCOMPARE(b.header.creditBalance, std::optional<Money>(Money::fromDouble(20000)));
        QVERIFY(b.header.wholesale && !b.header.retail);
        QVERIFY(b.header.printSlip);
        QCOMPARE(b.lines.size(), size_t(2));
        QCOMPARE(b.lines[0].code, QStringLiteral("000001"));
        QCOMPARE(b.lines[1].quantity.toText(), QStringLiteral("3"));
        QCOMPARE(b.total.toText(), QStringLiteral("50.25"));
        QCOMPARE(salesRows(), 0);
    }

    void closingTakesTheCash()
    {
        Screen s(*tdb_);
        std::optional<TenderResult> cash;
        bool hiddenMeanwhile = false;
        // Set before open(), like the other replaced hooks. It plays the closing's part: show
        // progress, take the cash, bring the code box back.
        s.hooks.closeBill = [&](PosWindow& w, const BillSnapshot& b) {
            w.showProgress(QStringLiteral("..... รับเงินจากลูกค้า ....."), Qt::green);
            // isVisibleTo asks about the box within its window, whatever the state of the window
            // itself.
            hiddenMeanwhile = !w.codeBox()->isVisibleTo(&w);
            // Queued first, because takeCash does not return until its dialog is closed. The timer
            // fires inside the dialog's event loop and plays the cashier.
            QTimer::singleShot(0, [] {
                auto* d = qobject_cast<TenderDialog*>(QApplication::activeModalWidget());
                QVERIFY(d);
                QTest::keyClicks(d->cashBox(), QStringLiteral("1,500"));
                QTest::keyClick(d->cashBox(), Qt::Key_Return);
            });
            cash = w.takeCash(b.total);
            // The box stays hidden after showProgress until it is asked for; the last checks want
            // it back and focused.
            w.showCodeBox();
        };
        QVERIFY(s.open(*tdb_));
        s.type(QStringLiteral("900003\n\n"));
        QVERIFY(hiddenMeanwhile);
        QVERIFY(cash);
        QCOMPARE(cash->typed, QStringLiteral("1,500"));
        QCOMPARE(cash->received.toText(), QStringLiteral("1,500.00"));
        // The change is the bill less the cash, 1,250.00 - 1,500.00, so money to hand back shows
        // as negative. The typed comma is kept in the text and understood in the amount.
        QCOMPARE(cash->changeText, QStringLiteral("-250.00"));
        QVERIFY(s.w->codeBox()->isVisibleTo(s.w));
        QCOMPARE(s.w->focusWidget(), s.w->codeBox());
    }

    void closingConfirmsACreditBill()
    {
        Screen s(*tdb_);
        bool confirmed = false;
        bool frameBefore = false;
        s.hooks.closeBill = [&](PosWindow& w, const BillSnapshot&) {
            frameBefore = w.findChild<QWidget*>(QStringLiteral("creditFrame"))->isVisible();
            // As for the cash, the answer is queued before the modal dialog opens.
            QTimer::singleShot(0, [] {
                auto* d = qobject_cast<ConfirmDialog*>(QApplication::activeModalWidget());
                QVERIFY(d);
                QTest::keyClick(d->cancelButton(), Qt::Key_Tab);
                // hasFocus() also needs an active window, so the dialog's own focusWidget() is
                // accepted as proof that Tab went from cancel to OK.
                QVERIFY(d->okButton()->hasFocus() || d->focusWidget() == d->okButton());
                QTest::keyClick(d->okButton(), Qt::Key_Return);
            });
            confirmed = w.confirmCredit();
        };
        QVERIFY(s.open(*tdb_));
        s.customers << QStringLiteral("0002");
        s.key(Qt::Key_F4);
        s.key(Qt::Key_F9);
        s.type(QStringLiteral("000001\n\n"));
        QVERIFY(frameBefore);
        QVERIFY(confirmed);
        // Confirming puts the credit frame away, but the bill itself remains a credit bill.
        QVERIFY(!s.shown("creditFrame"));
        QCOMPARE(s.label("mode"), QStringLiteral("CREDIT"));
    }

    void keysRefusedWhileTheCodeBoxIsAway()
    {
        Screen s(*tdb_);
        // Shows progress and never brings the code box back, so the window stays in the middle of
        // a closing for the keys below.
        s.hooks.closeBill = [](PosWindow& w, const BillSnapshot&) {
            w.showProgress(QStringLiteral("..... รอสักครู่ ....."), Qt::red);
        };
        QVERIFY(s.open(*tdb_));
        s.customers << QStringLiteral("0002");
        s.type(QStringLiteral("\n"));
        QCOMPARE(s.label("waiting"), QStringLiteral("..... รอสักครู่ ....."));
        // Sent to the window, as the code box is hidden. The queued customer must still be there
        // afterwards, which shows that F4 did not call the pick-list.
        QTest::keyClick(s.w, Qt::Key_F4);
        QCOMPARE(s.customers.size(), 1);
        QTest::keyClick(s.w, Qt::Key_Escape);
        // Esc would leave a bill with a total of 0.00, so only the hidden code box keeps the
        // window open here.
        QVERIFY(s.w);
        // F12 is the exception: it still switches the slip, from on to off.
        QTest::keyClick(s.w, Qt::Key_F12);
        QVERIFY(!s.w->header().printSlip);
    }

    void resultKeyStartsTheNextBill()
    {
        Screen s(*tdb_);
        s.hooks.closeBill = [](PosWindow& w, const BillSnapshot& b) {
            w.showProgress(QStringLiteral("..... บันทึกข้อมูลแล้ว ....."), Qt::yellow);
            // Works out the tender without a dialog: 15.00 - 100 = -85.00.
            TenderResult cash = tenderResult(b.total, QStringLiteral("100"));
            w.showResult(cash);
        };
        QVERIFY(s.open(*tdb_));
        s.type(QStringLiteral("000003\n\n"));
        // The cashier window is disabled while the result is up, so the next key can only reach
        // the result window.
        QVERIFY(!s.w->isEnabled());
        QVERIFY(!s.w->codeBox()->isVisibleTo(s.w));
        ResultWindow* r = s.w->resultWindow();
        QVERIFY(r);
        QCOMPARE(r->receivedLabel()->text(), QStringLiteral("100"));
        QCOMPARE(r->changeLabel()->text(), QStringLiteral("-85.00"));
        // A function key must not dismiss the result; the space below does, and that also starts
        // the next bill.
        QTest::keyClick(r, Qt::Key_F1);
        QVERIFY(s.w->resultWindow());
        QTest::keyClick(r, Qt::Key_Space);
        QTRY_VERIFY(!s.w->resultWindow());
        QVERIFY(s.w->isEnabled());
        QVERIFY(s.w->codeBox()->isVisibleTo(s.w));
        QCOMPARE(s.label("waiting"), QString());
        QVERIFY(s.w->model()->bill().isEmpty());
        QCOMPARE(s.label("total"), QStringLiteral("0.00"));
    }

    void missingSoundsAreSilent()
    {
        Screen s(*tdb_, false);
        QVERIFY(s.open(*tdb_));
        for (PosSound snd : {PosSound::Save, PosSound::Error, PosSound::Finish})
            QVERIFY(!s.w->sounds()->found(snd));
        // One accepted and one refused entry, which would otherwise play Save and Error. The
        // played signal must not be sent for a sound without a file.
        s.type(QStringLiteral("000001\n999999\n"));
        s.w->playSound(PosSound::Finish);
        QCOMPARE(s.saves->count(), 0);
        QCOMPARE(s.w->model()->bill().lines().size(), size_t(1));
    }

    void databaseFailureDuringALookup()
    {
        // A database of its own, since the table is altered below. It is declared before the
        // Screen so that it outlives the window using it.
        TestDatabase tdb;
        qv::test::loadPosShop(tdb);
        Screen s(tdb);
        QVERIFY(s.open(tdb));
        s.type(QStringLiteral("000001\n"));
        // Taking away a column that the look-up needs makes the query itself fail, which is
        // different from finding no product.
        tdb.loadSql(QStringLiteral("ALTER TABLE product DROP COLUMN nocut;"));
        s.type(QStringLiteral("2*000003\n"));
        QVERIFY(s.label("notice").startsWith(QStringLiteral("000003 : ค้นหาสินค้าไม่ได้")));
        QCOMPARE(s.played(PosSound::Error), 1);
        QVERIFY(s.w->codeBox()->isEnabled() && s.w->codeBox()->hasFocus());
        // The failure keeps the pending 2, so the repeated entry below needs only the code and
        // still sells 2.
        QCOMPARE(s.label("quantity"), QStringLiteral("2"));
        QCOMPARE(s.w->model()->rowCount(), 1);
        // Once the database answers again, the same entry works.
        tdb.loadSql(QStringLiteral("ALTER TABLE product ADD COLUMN nocut INT(1) DEFAULT '0';"));
        s.type(QStringLiteral("000003\n"));
        QCOMPARE(s.codes(), (QStringList{"000003", "000001"}));
        QCOMPARE(s.cell(0, BillModel::Quantity), QStringLiteral("2"));
        QCOMPARE(s.label("notice"), QString());
    }

    void refusedWithoutATerminalRow()
    {
        Screen s(*tdb_);
        // With no terminal code and a machine that has no terminal row, the factory must return
        // null and show one critical message naming the machine.
        s.state.terminalCode.clear();
        s.state.machineId = QStringLiteral("UNBOUND-01");
        QCOMPARE(createPosWindow(s.state, s.settings, s.messenger), nullptr);
        QCOMPARE(s.messenger.shown.size(), 1);
        QCOMPARE(s.messenger.shown.front().kind, QStringLiteral("critical"));
        QVERIFY(s.messenger.shown.front().text.contains(QStringLiteral("กำหนดรหัสประจำเครื่อง")));
        QVERIFY(s.messenger.shown.front().text.contains(QStringLiteral("UNBOUND-01")));
    }

    // The program's own pick-list (F4) and product finder (Page Down).
    void programsPickListAndFinder()
    {
        // Only the state, settings and messenger of this Screen are used. open() is not called,
        // because the factory supplies the real dialogs instead of the scripted hooks.
        Screen s(*tdb_);
        QPointer<PosWindow> w = qobject_cast<PosWindow*>(createPosWindow(s.state, s.settings, s.messenger));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        bool picked = false;
        // The timer fires inside the dialog's event loop, so keyClick returns only after a
        // customer has been chosen. The flag then proves that the steps ran to their end.
        QTimer::singleShot(0, [&picked] {
            auto* d = qobject_cast<PickListDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            const QAbstractItemModel* m = d->list()->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == QLatin1String("0002"))
                    d->list()->setCurrentIndex(m->index(r, 0));
            d->choose();
            picked = true;
        });
        QTest::keyClick(w->codeBox(), Qt::Key_F4);
        QVERIFY(picked);
        QCOMPARE(w->header().customerCode, QStringLiteral("0002"));
        QCOMPARE(w->header().priceLevel, QStringLiteral("B"));
        QCOMPARE(w->windowOpacity(), 1.0);

        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<ProductFinderDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QTest::keyClicks(d->searchBox(), QStringLiteral("000003"));
            const QAbstractItemModel* m = d->list()->model();
            QVERIFY(m->rowCount() > 0);
            d->list()->setCurrentIndex(m->index(0, 0));
            d->choose();
        });
        QTest::keyClick(w->codeBox(), Qt::Key_PageDown);
        QCOMPARE(w->bill().lines().size(), size_t(1));
        QCOMPARE(w->bill().lines().front().code, QStringLiteral("000003"));
        // 14.50 is the level B price, so the customer picked above also governs products from the
        // finder.
        QCOMPARE(w->bill().total().toText(), QStringLiteral("14.50"));
        delete w.data();
    }

    void factoryOpensTheScreen()
    {
        Screen s(*tdb_);
        // The factory's window deletes itself when closed. This one is never shown or closed, so
        // it is deleted by hand.
        QPointer<QWidget> w = createPosWindow(s.state, s.settings, s.messenger);
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(s.messenger.shown.isEmpty());
        delete w.data();
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestPosWindow)
#include "tst_poswindow.moc"
