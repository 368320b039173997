// The shelf windows with large tables, each measured against a small one in
// the same run, printing each ratio against its limit:
// - the stock card's show of a 30-day range holding 300 movements, with
//   1,000 and with 100,000 stock-card rows (older years, other products):
//   at most 3;
// - 2,000 barcode stickers printed to PDF against 200: at most 12;
// - the price enquiry's product list (limit 50), first screen, with 1,000
//   and with 100,000 products: at most 3.
//
// The database server: as the other benchmarks (QV_TEST_DB_INI, or a private
// one started for the run).
//
//   build/bin/bench_stockcard

#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/ui/report/ReportEngine.h"
#include "masterdata/PagedTableModel.h"
#include "reports/PriceEnquiryStore.h"
#include "reports/StickerStore.h"
#include "reports/StockCardStore.h"
#include "support/BenchServer.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qv;

namespace {

// P1 has 300 movements in March 2024; the other rows are P1's older years
// and other products' rows.
void loadStockCard(const test::TestDatabase& tdb, int rows)
{
    // The connection is used for this fill and closed on return; main opens its own for the
    // timing.
    auto db = tdb.open();
    test::upgradeSchema(*db);
    db->exec(QStringLiteral("INSERT INTO product (Code, Name, Qty) VALUES ('P1', 'สินค้า', 300)"));
    // Makes `rows` the total of the table: 1,000 gives 700 older rows and 100,000 gives 99,700, so
    // `rows` must be over 300.
    const int other = rows - 300;
    // Even numbers go to P1, so its own history grows with the table: 350 of 700 rows, 49,850 of
    // 99,700. The years run from 2000 to 2019, which keeps them all out of the 2024 range, and
    // days stop at 28 so that each month has them. Row 1 is product Q1 on 20010202.
    db->exec(QStringLiteral(
                 "INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, amountbeg, amountin, "
                 "amountout, amountnext) SELECT IF(seq % 2 = 0, 'P1', CONCAT('Q', seq % 5000)), '-', "
                 "CONCAT(2000 + seq % 20, LPAD(1 + seq % 12, 2, '0'), LPAD(1 + seq % 28, 2, '0')), '-', "
                 "CONCAT('D', seq), 'ขาย', 0, 1, 0, 1 FROM seq_1_to_%1")
                 .arg(other));
    // Ten movements fall on each day from 20240301 to 20240330: row 29 lands on the 30th, row 30
    // on the 1st. Each adds one to the balance, which ends at 300, the quantity given to P1 above.
    db->exec(QStringLiteral(
        "INSERT INTO stockcard (code, tdate, tdateformat, tdatetime, docno, docdesc, amountbeg, amountin, "
        "amountout, amountnext) SELECT 'P1', '-', CONCAT('202403', LPAD(1 + seq % 30, 2, '0')), '-', "
        "CONCAT('M', seq), 'ขาย', seq - 1, 1, 0, seq FROM seq_1_to_300"));
}

// Codes are padded to seven digits so that text order is number order: 0000002 comes before
// 0000010.
void loadProducts(const test::TestDatabase& tdb, int count)
{
    tdb.loadSql(QStringLiteral("INSERT INTO product (Code, Name, Unit, Price, Qty) "
                               "SELECT LPAD(seq, 7, '0'), CONCAT('สินค้า ', seq), 'ชิ้น', seq % 90, seq % 50 "
                               "FROM seq_1_to_%1;")
                    .arg(count));
}

// Calls `run` once more than `rounds`, leaving the first call out of the times, and gives the
// median in milliseconds so that one slow round does not move the result. `rounds` must be at
// least 1.
double timedMs(const std::function<void()>& run, int rounds)
{
    run(); // warm up
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    return test::median(t);
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt reads this when the application object is built, so it has to be set before then.
    // Offscreen needs no display; a platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main returns, so it outlasts the test databases, which end with their blocks
    // below.
    const test::BenchServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "could not start a database server\n");
        return 1;
    }
    QApplication app(argc, argv);
    bool ok = true;
    try {
        // The stock card's show.
        {
            test::TestDatabase small, large;
            loadStockCard(small, 1000);
            loadStockCard(large, 100000);
            auto ds = small.open();
            auto dl = large.open();
            // Overwritten by each run, so after both timings it holds the count of the last one,
            // on the large table.
            std::size_t rows = 0;
            auto show = [&](Db& db) {
                return [&] {
                    rows = StockCardStore(db).show(QStringLiteral("P1"), QStringLiteral("20240301"),
                                                   QStringLiteral("20240330"))
                               .rows.size();
                };
            };
            const double s = timedMs(show(*ds), 15);
            const double l = timedMs(show(*dl), 15);
            std::printf("stock card show, 300 movements: 1,000 rows %.1f ms, 100,000 rows %.1f ms\n", s, l);
            // A show that found too little could be quick and pass the limit, so the count is
            // checked before the ratio.
            if (rows != 300) {
                std::fprintf(stderr, "the show found %zu movements\n", rows);
                return 1;
            }
            // `&=` still makes the call after an earlier miss, so every ratio is printed: 4 ms
            // against 10 ms gives 2.5, within 3.
            ok &= test::reportRatio("stock card show, 100,000 stock-card rows vs 1,000", l / s, 3.0);
        }
        // The stickers to PDF.
        {
            test::TestDatabase tdb;
            auto db = tdb.open();
            const AppState state = test::loggedInState(tdb);
            QTemporaryDir dir;
            auto print = [&](int count) {
                // `count` is copied because it is gone once `print` returns, before timedMs calls
                // this; the rest outlives the calls.
                return [&, count] {
                    StickerStore(*db).print(state, {{QStringLiteral("ABC-123"), QStringLiteral("สินค้า"),
                                                     QStringLiteral("10"), QString::number(count)}},
                                            QStringLiteral(QV_PROGRAM_DIR), [&](const report::ReportRequest& r) {
                                                // The request arrives const, so a copy is turned
                                                // towards the PDF file. The engine runs inside the
                                                // callback, so its work is part of the time.
                                                report::ReportRequest pdf = r;
                                                pdf.destination = report::Destination::PdfFile;
                                                pdf.pdfPath = dir.filePath(QStringLiteral("stickers.pdf"));
                                                report::ReportEngine().run(pdf);
                                            });
                };
            };
            const double s = timedMs(print(200), 3);
            const double l = timedMs(print(2000), 3);
            std::printf("stickers to PDF: 200 %.0f ms, 2,000 %.0f ms\n", s, l);
            // Ten times the stickers at a steady cost each gives about 10; a cost growing with the
            // square would give about 100.
            ok &= test::reportRatio("stickers to PDF, 2,000 vs 200", l / s, 12.0);
        }
        // The product list of the price enquiry.
        {
            test::TestDatabase small, large;
            loadProducts(small, 1000);
            loadProducts(large, 100000);
            auto ds = small.open();
            auto dl = large.open();
            int shown = 0;
            auto list = [&](Db& db) {
                return [&] {
                    PagedTableModel model;
                    model.reset(PriceEnquiryStore::listLayout(PriceEnquiryStore::Kind::Products).columns,
                                PriceEnquiryStore(db).list(PriceEnquiryStore::Kind::Products, {}, {}, 50));
                    model.fetchAll();
                    shown = model.rowCount();
                };
            };
            const double s = timedMs(list(*ds), 15);
            const double l = timedMs(list(*dl), 15);
            std::printf("product list, limit 50: 1,000 products %.1f ms, 100,000 products %.1f ms\n", s, l);
            // Both tables hold more than 50 products, so a full first screen is exactly the limit.
            if (shown != 50) {
                std::fprintf(stderr, "the list showed %d rows\n", shown);
                return 1;
            }
            ok &= test::reportRatio("price enquiry product list, 100,000 products vs 1,000", l / s, 3.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stockcard: %s\n", e.what());
        return 1;
    }
    // A missed limit exits with 2, apart from the 1 of a run that could not be measured.
    return ok ? 0 : 2;
}
