#pragma once

#include "core/db/Db.h"
#include "core/db/DbError.h"
#include "support/FaultProxy.h"

#include <QString>
#include <QTest>

namespace qv::test {

// A posting whose link breaks at its COMMIT, against a clean run of it.
// `prepare()` sets the database up, `run(db)` posts on `db` and returns what
// the posting reports, `contents()` reads the whole database as text. The
// clean run on `clean` gives the outcome and the contents expected (unlike
// the prepared ones); after the same preparation the run goes through a
// proxy in front of `server` that breaks the link before the COMMIT reaches
// the server (`committed` false) or after the server committed. The posting
// must then fail with the link lost or report the clean outcome, never an
// unknown one; one COMMIT is sent; the database is as prepared or as the
// clean run left it, never posted twice.
template <typename Prepare, typename Run, typename Contents>
void checkLostCommit(Db& clean, const ConnectionSettings& server, bool committed, Prepare prepare, Run run,
                     Contents contents)
{
    prepare();
    const auto expectedResult = run(clean);
    const QString expected = contents();
    prepare();
    const QString before = contents();
    QVERIFY(expected != before);

    FaultProxy proxy(server.port);
    auto db = Db::open(proxy.connectText(server, 5));
    if (committed)
        proxy.dropAfterCommit();
    else
        proxy.dropBeforeCommit();
    try {
        QCOMPARE(run(*db), expectedResult);
        QVERIFY(committed);
    } catch (const CommitOutcomeUnknown& e) {
        QFAIL(qPrintable(QStringLiteral("the outcome should be known: ") + e.userMessage()));
    } catch (const DbError& e) {
        QVERIFY2(!committed, qPrintable(e.userMessage()));
        QVERIFY(isConnectionLost(e));
    }
    QCOMPARE(proxy.commitsSeen(), 1);
    QCOMPARE(contents(), committed ? expected : before);
}

} // namespace qv::test
