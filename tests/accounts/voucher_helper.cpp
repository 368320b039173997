// A back-office terminal saving receipt vouchers in a process of its own,
// for the tests that settle a bill while another terminal changes it. The
// connection string comes in the environment (QV_HELPER_CONNECTION), never
// on the command line.
//
//   voucher_helper <terminal>
//
// Prints "ready", then for each line "<customer> <bill>" read from standard
// input saves a cash receipt voucher under the terminal's proposed number
// settling that bill, and prints "saved <number>" or "refused".

#include "AccountsShop.h"

#include "core/db/Db.h"

#include <QCoreApplication>
#include <cstdio>

using namespace qv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: voucher_helper terminal\n");
        return 2;
    }
    try {
        auto db = Db::open(qEnvironmentVariable("QV_HELPER_CONNECTION"));
        VoucherStore store(*db, receiptSide(), args.at(0));
        std::printf("ready\n");
        std::fflush(stdout);
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, stdin)) {
            const QStringList words = QString::fromLatin1(buffer).simplified().split(QLatin1Char(' '));
            if (words.size() != 2)
                return 2;
            const VoucherSave r = store.save(
                test::voucherEntry(store.proposeNumber().value_or(QString()), words.at(0), words.at(1), "+"));
            if (r.result == VoucherSave::Result::Saved)
                std::printf("saved %s\n", qPrintable(r.number));
            else
                std::printf("refused\n");
            std::fflush(stdout);
        }
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 1;
    }
}
