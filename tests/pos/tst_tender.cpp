/*
 * Checks the tender arithmetic for an amount due and the text typed as received. tenderView gives
 * the figures for the text as it stands, tenderEnter decides what Enter does, and tenderResult
 * gives the final figures once that decision is Accept. Change is due minus received, so money to
 * hand back is negative.
 */
#include "pos/Tender.h"

#include <QTest>

using namespace qv;

// The tender dialog's change and its Enter key.
class TestTender : public QObject {
    Q_OBJECT

private slots:
    void change_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("changeText");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<qint64>("received");
        // 450.00 - 500.00 = -50.00, which is -5000 satang.
        QTest::newRow("500 on 450") << 450.0 << "500" << "-50.00" << qint64(-5000) << qint64(50000);
        QTest::newRow("exact") << 450.0 << "450" << "" << qint64(0) << qint64(45000);
        // A shortfall is not reported as positive change: text and amount stay blank and 0, as for
        // an exact payment.
        QTest::newRow("not enough") << 450.0 << "400" << "" << qint64(0) << qint64(40000);
        QTest::newRow("2000 on 250") << 250.0 << "2000" << "-1,750.00" << qint64(-175000) << qint64(200000);
        QTest::newRow("with separators") << 450.0 << "1,000" << "-550.00" << qint64(-55000) << qint64(100000);
        QTest::newRow("99.5 on 99.50") << 99.50 << "99.5" << "" << qint64(0) << qint64(9950);
        QTest::newRow("empty") << 450.0 << "" << "" << qint64(0) << qint64(0);
        QTest::newRow("letters") << 450.0 << "abc" << "" << qint64(0) << qint64(0);
    }
    void change()
    {
        QFETCH(double, due);
        QFETCH(QString, typed);
        QFETCH(QString, changeText);
        QFETCH(qint64, change);
        QFETCH(qint64, received);
        const TenderView v = tenderView(Money::fromDouble(due), typed);
        QCOMPARE(v.changeText, changeText);
        QCOMPARE(v.change.satang(), change);
        QCOMPARE(v.received.satang(), received);
    }

    void enter_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("typed");
        // The enum travels as an int, so it needs no metatype of its own for the data table.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("changeText");
        QTest::newRow("more") << 450.0 << "500" << int(TenderEnter::Accept) << "-50.00";
        QTest::newRow("exact") << 450.0 << "450" << int(TenderEnter::Accept) << "0.00";
        QTest::newRow("less stays") << 450.0 << "400" << int(TenderEnter::Stay) << "";
        QTest::newRow("empty stays") << 450.0 << "" << int(TenderEnter::Stay) << "";
        QTest::newRow("separators accepted") << 1250.0 << "1,250" << int(TenderEnter::Accept) << "0.00";
        // Both this row and the next read as 0 received; only whether something was typed
        // separates Cancel from Accept.
        QTest::newRow("bill of 0, nothing typed: cancel") << 0.0 << "" << int(TenderEnter::Cancel) << "";
        QTest::newRow("bill of 0, 0 typed") << 0.0 << "0" << int(TenderEnter::Accept) << "0.00";
        // -20 - 0 = -20: on a negative bill the whole amount goes back to the customer.
        QTest::newRow("negative bill, 0 typed") << -20.0 << "0" << int(TenderEnter::Accept) << "-20.00";
    }
    void enter()
    {
        QFETCH(double, due);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, changeText);
        const Money d = Money::fromDouble(due);
        QCOMPARE(int(tenderEnter(d, typed)), outcome);
        // The table gives change only for accepted rows, so tenderResult is left alone for Stay
        // and Cancel.
        if (outcome == int(TenderEnter::Accept)) {
            const TenderResult r = tenderResult(d, typed);
            QCOMPARE(r.typed, typed);
            QCOMPARE(r.changeText, changeText);
            // On acceptance the text matches the amount even at zero, "0.00", where tenderView
            // shows a blank.
            QCOMPARE(r.change.toText(), changeText);
        }
    }
};

QTEST_GUILESS_MAIN(TestTender)
#include "tst_tender.moc"
