// A cashier terminal in a process of its own, for the tests that run two at
// once or kill one halfway. The connection string comes in the environment
// (QV_HELPER_CONNECTION), never on the command line.
//
//   posting_helper [--step] <terminal> <bills> <code>[:hundredths] ...
//
// Posts <bills> cash bills, each with one line per code given (1 when no
// quantity is given), and prints "posted <n>" when done, then "retries <r>":
// the deadlocks that were run again. With --step it waits for a line on its
// input before each bill and prints "done" after it.

#include "PostingShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "pos/BillPosting.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool step = args.value(0) == QLatin1String("--step");
    if (step)
        args.removeFirst();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: posting_helper [--step] terminal bills code[:hundredths]...\n");
        return 2;
    }
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        std::vector<std::pair<QString, qint64>> lines;
        for (const QString& a : args.mid(2))
            lines.emplace_back(a.section(QLatin1Char(':'), 0, 0),
                               a.contains(QLatin1Char(':')) ? a.section(QLatin1Char(':'), 1).toLongLong() : 100);
        BillSnapshot bill = qv::test::ringUp(*db, lines);
        bill.header.terminalCode = args.at(0);
        DateText dates;
        BillPosting posting(*db, Clock::system(), dates, QStringLiteral("helper"));
        const int bills = args.at(1).toInt();
        std::printf("started\n");
        std::fflush(stdout);
        for (int i = 0; i < bills; ++i) {
            char go[16];
            if (step && !std::fgets(go, sizeof go, stdin))
                return 2;
            if (!posting.post(bill))
                return 3;
            if (step) {
                std::printf("done\n");
                std::fflush(stdout);
            }
        }
        std::printf("posted %d\nretries %d\n", bills, posting.lockRetries());
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 1;
    }
}
