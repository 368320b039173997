#include "core/ui/Twips.h"

#include <QTest>

using namespace qv;

class TestTwips : public QObject {
    Q_OBJECT

private slots:
    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("rounds down") << 22 << 1;
        QTest::newRow("rounds up") << 23 << 2;
        QTest::newRow("window width") << 6510 << 434;
        QTest::newRow("negative") << -45 << -3;
        QTest::newRow("negative rounds") << -60 << -4;
    }
    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(qv::twips(twips), pixels);
    }

    void bgrColours_data()
    {
        QTest::addColumn<quint32>("bgr");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("yellow") << quint32(0x0000FFFF) << QColor(255, 255, 0);
        QTest::newRow("light green") << quint32(0x00C0FFC0) << QColor(192, 255, 192);
        QTest::newRow("title blue") << quint32(0x00FE9B49) << QColor(0x49, 0x9B, 0xFE);
        QTest::newRow("red") << quint32(0x000000FF) << QColor(255, 0, 0);
    }
    void bgrColours()
    {
        QFETCH(quint32, bgr);
        QFETCH(QColor, colour);
        QCOMPARE(bgrColour(bgr), colour);
    }
};

QTEST_GUILESS_MAIN(TestTwips)
#include "tst_twips.moc"
