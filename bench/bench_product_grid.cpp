// Product data grid with a large catalogue: opening the grid (by name and by
// code) until its first screen of rows is painted, with 100,000 products
// against 1,000 in the same run; prints each ratio against its limit of 2.
//
// The database server: the tests' server when QV_TEST_DB_INI names it,
// otherwise a private one started for the run (see support/BenchServer.h).
//
//   build/bin/bench_product_grid

#include "admin/ui/DataUtilWindow.h"
#include "core/AppState.h"
#include "masterdata/PagedTableModel.h"
#include "support/BenchServer.h"
#include "support/ScriptedMessenger.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <vector>

using namespace qv;
using qv::test::median;

namespace {

// A shop with `count` products of varied names, upgraded as at login.
void loadCatalogue(const test::TestDatabase& db, int count)
{
    db.loadDemo();
    db.loadSql(QStringLiteral(
                   "INSERT INTO product (GCode, Code, Name, Unit, UCost, Price, Price2, Price3, Price4, Qty) "
                   "SELECT LPAD(1 + seq %% 5, 3, '0'), LPAD(seq + 1000, 7, '0'), "
                   "CONCAT(ELT(1 + seq %% 10, 'น้ำดื่ม', 'ขนมปัง', 'กาแฟ', 'ชาเขียว', 'นมสด', 'สบู่', 'ยาสีฟัน', "
                   "'ผงซักฟอก', 'ข้าวสาร', 'น้ำปลา'), ' ', (seq * 7919) %% 100003), "
                   "'ชิ้น', 5 + seq %% 50, 10 + seq %% 90, 10 + seq %% 90, 10 + seq %% 90, 10 + seq %% 90, seq %% 50 "
                   "FROM seq_1_to_%1;")
                   .arg(count)
                   .replace(QStringLiteral("%%"), QStringLiteral("%")));
    auto conn = db.open();
    test::upgradeSchema(*conn);
}

// Opening the window until the grid's first screen is painted.
double openMs(AppState& state, Messenger& messenger, const QString& order)
{
    QElapsedTimer t;
    t.start();
    state.scratchValue[1] = order;
    DataUtilWindow w(state, messenger);
    if (!w.load())
        return -1;
    w.show();
    QCoreApplication::processEvents();
    w.grid()->viewport()->repaint();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return w.gridModel()->rowCount() > 10 ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "bench_product_grid: could not start a database server\n");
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
        test::ScriptedMessenger messenger;

        bool ok = true;
        for (const char* order : {"ByName", "ByCode"}) {
            const QString o = QString::fromLatin1(order);
            openMs(small, messenger, o); // warm both up
            openMs(large, messenger, o);
            std::vector<double> s, l;
            for (int i = 0; i < 15; ++i) {
                s.push_back(openMs(small, messenger, o));
                l.push_back(openMs(large, messenger, o));
            }
            const double ms = median(s);
            const double ml = median(l);
            if (ms <= 0 || ml <= 0 || !messenger.shown.isEmpty()) {
                std::fprintf(stderr, "bench_product_grid: the grid did not show its rows\n");
                return 1;
            }
            const QByteArray what = QStringLiteral("product grid %1, first screen, 100000 vs 1000 products")
                                        .arg(o == QLatin1String("ByName") ? QStringLiteral("by name") : QStringLiteral("by code"))
                                        .toLatin1();
            ok = test::reportRatio(what.constData(), ml / ms, 2) && ok;
        }
        return ok ? 0 : 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_product_grid: %s\n", e.what());
        return 1;
    }
}
