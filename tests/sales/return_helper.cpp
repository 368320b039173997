// A back-office terminal in a process of its own, for the tests that post at
// once from two processes. The connection string comes in the environment
// (QV_HELPER_CONNECTION), never on the command line.
//
//   return_helper change <docNo> <customer> <product> <times> <seed>
//       changes the return line <times> times to quantities 1 to 9, and
//       prints "changed <n> last <qty>";
//   return_helper quote <customer> <pairs> <price>
//       saves a quote of products Q0 ... Q<pairs-1>, and prints "saved <n>".

#include "ReturnShop.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/db/Db.h"
#include "sales/Quotation.h"
#include "sales/ReturnPosting.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        const auto yes = [](const QString&, const QString&) { return true; };
        if (args.value(0) == QLatin1String("change") && args.size() >= 6) {
            DateText dates;
            ReturnPosting posting(*db, Clock::system(), dates, QStringLiteral("helper"), QStringLiteral("P01"));
            QRandomGenerator random(args.at(5).toUInt());
            int changed = 0;
            for (int i = 0; i < args.at(4).toInt(); ++i) {
                const QString qty = QString::number(random.bounded(1, 10));
                SalesLineEntry e = test::returnLine(args.at(3), qty, QStringLiteral("40"), args.at(1), args.at(2));
                const auto r = posting.save(e, yes);
                if (r.kind != SalesPostingResult::Kind::Changed)
                    return 3;
                ++changed;
            }
            std::printf("changed %d\n", changed);
            return 0;
        }
        if (args.value(0) == QLatin1String("quote") && args.size() >= 4) {
            Quotations quotes(*db);
            int saved = 0;
            for (int i = 0; i < args.at(2).toInt(); ++i) {
                const Money price = Money::fromSatang(args.at(3).toLongLong() * 100 + i);
                quotes.save(QuoteValues{args.at(1), QStringLiteral("Q%1").arg(i), price, price, Money()}, yes);
                ++saved;
            }
            std::printf("saved %d\n", saved);
            return 0;
        }
        std::fprintf(stderr, "usage: return_helper change|quote ...\n");
        return 2;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 1;
    }
}
