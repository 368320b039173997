// Product finder with a large catalogue: opening the finder and typing three
// characters, with 100,000 products against 1,000 products in the same run;
// prints the time until the first screen of rows is shown for each, and
// their ratio (it must stay at or below 3). The pick-list of all products
// (kind 2, opened from the product card) is measured the same way.
//
// The database server: when QV_TEST_DB_INI names the tests' server (as
// ctest sets it, or after `scripts/testdb.sh start DIR` with
// QV_TEST_DB_INI=DIR/test.ini ODBCSYSINI=DIR), that server is used;
// otherwise the program starts a private one with scripts/testdb.sh in a
// temporary folder and stops it at the end.
//
//   build/bin/bench_finder

#include "core/AppState.h"
#include "masterdata/PagedTableModel.h"
#include "masterdata/PickList.h"
#include "masterdata/ui/PickListDialog.h"
#include "masterdata/ui/ProductFinderDialog.h"
#include "support/BenchServer.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qv;
using qv::test::median;

namespace {

// A shop with `count` products whose names are made of everyday words, so
// that three typed letters match about one product in twenty.
void loadCatalogue(const test::TestDatabase& db, int count)
{
    db.loadDemo();
    db.loadSql(QStringLiteral(
                   "INSERT INTO product (GCode, Code, Name, Unit, Price, Price2, Price3, Price4, Qty) "
                   "SELECT LPAD(1 + seq %% 5, 3, '0'), LPAD(seq + 1000, 7, '0'), "
                   "CONCAT(ELT(1 + seq %% 20, 'น้ำดื่ม', 'ขนมปัง', 'กาแฟ', 'ชาเขียว', 'นมสด', 'สบู่', 'ยาสีฟัน', "
                   "'ผงซักฟอก', 'ข้าวสาร', 'น้ำปลา', 'ซอสปรุงรส', 'บะหมี่', 'ขนมขบเคี้ยว', 'น้ำมันพืช', "
                   "'กระดาษทิชชู', 'แชมพู', 'ถ่านไฟฉาย', 'หลอดไฟ', 'ปากกา', 'สมุด'), ' ', "
                   "ELT(1 + (seq DIV 20) %% 13, 'ตราช้าง', 'ตรานก', 'ตราเสือ', 'ตราม้า', 'ตราดาว', 'ตราปลา', "
                   "'ตราใบไม้', 'ตราภูเขา', 'ตราพระอาทิตย์', 'ตราเรือ', 'ตราบ้าน', 'ตรากุหลาบ', 'ตราสิงห์'), "
                   "' ', seq %% 997, ' ', ELT(1 + seq %% 4, 'ขนาดเล็ก', 'ขนาดกลาง', 'ขนาดใหญ่', 'แพ็คคู่')), "
                   "'ชิ้น', 10 + seq %% 90, 10 + seq %% 90, 10 + seq %% 90, 10 + seq %% 90, seq %% 50 "
                   "FROM seq_1_to_%1;")
                   .arg(count)
                   .replace(QStringLiteral("%%"), QStringLiteral("%")));
}

// Opening the finder and typing three letters until the rows are painted.
double finderMs(AppState& state, Messenger& messenger)
{
    QElapsedTimer t;
    t.start();
    beginPick(state, PickKind::Products);
    ProductFinderDialog d(state, messenger);
    if (!d.load())
        return -1;
    d.show();
    for (const QChar c : QStringLiteral("กาแ"))
        QTest::sendKeyEvent(QTest::Click, d.searchBox(), Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
    QCoreApplication::processEvents();
    d.list()->viewport()->repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (d.model()->rowCount() == 0)
        return -1;
    return ms;
}

// Opening the pick-list of all products until its first screen is painted.
double pickListMs(AppState& state, Messenger& messenger)
{
    QElapsedTimer t;
    t.start();
    beginPick(state, PickKind::Products);
    PickListDialog d(state, messenger);
    if (!d.load())
        return -1;
    d.show();
    QCoreApplication::processEvents();
    d.list()->viewport()->repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (d.model()->rowCount() == 0)
        return -1;
    return ms;
}

struct Result {
    double small = 0;
    double large = 0;
};

Result measure(double (*run)(AppState&, Messenger&), AppState& small, AppState& large,
               Messenger& messenger, int rounds)
{
    run(small, messenger); // warm both up
    run(large, messenger);
    std::vector<double> s, l;
    for (int i = 0; i < rounds; ++i) {
        s.push_back(run(small, messenger));
        l.push_back(run(large, messenger));
    }
    return {median(s), median(l)};
}

void report(const char* what, const Result& r)
{
    std::printf("%s: 1,000 products %.1f ms, 100,000 products %.1f ms, ratio %.2f (limit 3)\n", what,
                r.small, r.large, r.large / r.small);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "could not start a database server\n");
        return 1;
    }
    QApplication app(argc, argv);
    try {
        test::TestDatabase smallDb, largeDb;
        loadCatalogue(smallDb, 1000);
        loadCatalogue(largeDb, 100000);
        AppState small, large;
        small.connectionString = smallDb.connectionString();
        large.connectionString = largeDb.connectionString();
        small.isAdmin = large.isAdmin = true;
        test::ScriptedMessenger messenger;

        const Result finder = measure(finderMs, small, large, messenger, 15);
        const Result pick = measure(pickListMs, small, large, messenger, 15);
        if (finder.small <= 0 || finder.large <= 0 || pick.small <= 0 || pick.large <= 0
            || !messenger.shown.isEmpty()) {
            std::fprintf(stderr, "a window did not show its rows\n");
            return 1;
        }
        report("finder, open and type three letters", finder);
        report("pick-list of all products, open", pick);
        return finder.large / finder.small <= 3.0 ? 0 : 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
