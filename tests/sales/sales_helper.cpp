// A back-office terminal in a process of its own, for the tests that save at
// once from two processes or kill one halfway. The connection string comes in
// the environment (QV_HELPER_CONNECTION), never on the command line.
//
//   sales_helper <terminal> <customer> <bills> <product> <quantity> <price> <cash|credit> [nostock]
//
// Saves <bills> one-line bills under proposed numbers of <terminal>, with
// stock control on unless "nostock" follows, and prints "saved <n> refused
// <m>" when done.

#include "SalesShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DocumentNumbers.h"
#include "core/db/Db.h"
#include "sales/SalesPosting.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList all = app.arguments().mid(1);
    if (all.size() < 7) {
        std::fprintf(stderr, "usage: sales_helper terminal customer bills product quantity price cash|credit\n");
        return 2;
    }
    const QString terminal = all.at(0);
    const QStringList args = all.mid(1);
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        DateText dates;
        SalesPosting posting(*db, Clock::system(), dates, QStringLiteral("helper"), terminal,
                             args.value(6) != QLatin1String("nostock"));
        std::printf("started\n");
        std::fflush(stdout);
        int saved = 0;
        int refused = 0;
        for (int i = 0; i < args.at(1).toInt(); ++i) {
            SalesLineEntry e = test::line(args.at(2), args.at(3), args.at(4),
                                          proposeNextSalesDocNo(*db, terminal).value_or(QString()),
                                          args.at(0));
            e.numberAsProposed = true;
            if (args.at(5) == QLatin1String("credit"))
                e = test::creditLine(e);
            const auto r = posting.save(e, [](const QString&, const QString&) { return true; });
            if (r.ok())
                ++saved;
            else if (r.kind == SalesPostingResult::Kind::Refused)
                ++refused;
            else
                return 3;
        }
        std::printf("saved %d refused %d\n", saved, refused);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 1;
    }
}
