// The purge of old documents in a process of its own, for the test that
// kills it halfway. The connection string comes in the environment
// (QV_HELPER_CONNECTION), never on the command line.
//
//   purge_helper <yyyymmdd>
//
// Prints "step <n>" after each of the seven deletes and "committed" at the end.

#include "admin/OldDataPurge.h"
#include "core/db/Db.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QDate cutOff = args.isEmpty() ? QDate() : QDate::fromString(args.first(), QStringLiteral("yyyyMMdd"));
    if (!cutOff.isValid()) {
        std::fprintf(stderr, "usage: purge_helper yyyymmdd\n");
        return 2;
    }
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        OldDataPurge(*db).purge(cutOff, [](int step) {
            std::printf("step %d\n", step);
            std::fflush(stdout);
        });
        std::printf("committed\n");
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 1;
    }
}
