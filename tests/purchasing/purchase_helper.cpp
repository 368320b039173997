// A purchasing terminal in a process of its own, for the test that runs
// several at once. The connection string comes in the environment
// (QV_HELPER_CONNECTION), never on the command line.
//
//   purchase_helper <number prefix> <lines> <product> <first price in satang>
//
// Saves <lines> purchase lines of one unit of the product from vendor 0001,
// each on a document of its own ("<prefix>-<n>") at a price one satang
// higher than the last, and prints "saved <n>" when done.

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "purchasing/VendorDocuments.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: purchase_helper prefix lines product price\n");
        return 2;
    }
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        DateText dates;
        VendorDocumentPosting posting(*db, VendorDocument::Purchase, Clock::system(), dates, QStringLiteral("helper"));
        const int lines = args.at(1).toInt();
        const qint64 price = args.at(3).toLongLong();
        std::printf("started\n");
        std::fflush(stdout);
        for (int i = 0; i < lines; ++i) {
            LineValues v;
            v.date = QDate(2024, 3, 5);
            v.dateText = dates.date(v.date);
            v.docNo = QStringLiteral("%1-%2").arg(args.at(0)).arg(i);
            v.vendorCode = QStringLiteral("0001");
            v.productCode = args.at(2);
            v.price = Money::fromSatang(price + i);
            v.qty = Quantity::one();
            v.cash = true;
            if (posting.save(v).outcome != PostOutcome::Saved)
                return 3;
        }
        std::printf("saved %d\n", lines);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 1;
    }
}
