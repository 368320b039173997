#include "core/SqlText.h"

#include <QTest>

using namespace qv;

class TestSqlText : public QObject {
    Q_OBJECT

private slots:
    void cleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("apostrophe in a name") << "O'Neil" << "O''Neil";
        QTest::newRow("one apostrophe") << "'" << "''";
        QTest::newRow("backslash and bar dropped") << "a\\b|c" << "abc";
        QTest::newRow("thai name unchanged") << QStringLiteral("สมชาย ใจดี") << QStringLiteral("สมชาย ใจดี");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only dropped characters") << "\\|\\" << "";
        QTest::newRow("quote breaking out") << "x' OR '1'='1" << "x'' OR ''1''=''1";
        QTest::newRow("backslash escape attempt") << "\\'; DROP" << "''; DROP";
        QTest::newRow("double quote kept") << "5\" pipe" << "5\" pipe";
        QTest::newRow("thai with apostrophe") << QStringLiteral("ร้าน'ดี") << QStringLiteral("ร้าน''ดี");
    }
    void cleans()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(sqlText(text), cleaned);
    }

    void twiceDoublesTwice()
    {
        QCOMPARE(sqlText(sqlText(QStringLiteral("O'Neil"))), QStringLiteral("O''''Neil"));
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
