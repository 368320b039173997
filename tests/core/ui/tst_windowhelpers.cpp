#include "core/ui/WindowHelpers.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace qv;

class TestWindowHelpers : public QObject {
    Q_OBJECT

private slots:
    void translucency_data()
    {
        QTest::addColumn<int>("opacity");
        QTest::addColumn<double>("expected");
        QTest::newRow("slightly see-through") << 200 << 200 / 255.0;
        QTest::newRow("opaque") << 255 << 1.0;
        QTest::newRow("fully clear") << 0 << 0.0;
        QTest::newRow("below range: unchanged") << -1 << 1.0;
        QTest::newRow("above range: unchanged") << 256 << 1.0;
    }
    void translucency()
    {
        QFETCH(int, opacity);
        QFETCH(double, expected);
        QWidget w;
        w.show();
        setTranslucency(&w, opacity);
        QVERIFY(qAbs(w.windowOpacity() - expected) < 0.002);
    }

    void backToOpaqueAndThroughAChild()
    {
        QWidget w;
        auto* box = new QLineEdit(&w);
        w.show();
        setTranslucency(box, 200);
        QVERIFY(w.windowOpacity() < 0.8);
        setTranslucency(&w, 255);
        QCOMPARE(w.windowOpacity(), 1.0);
        setTranslucency(nullptr, 200); // nothing to do
    }

    void usGroup_data()
    {
        QTest::addColumn<QByteArray>("layouts");
        QTest::addColumn<int>("group");
        QTest::newRow("us only") << QByteArray("us") << 0;
        QTest::newRow("thai first") << QByteArray("th,us") << 1;
        QTest::newRow("us first") << QByteArray("us,th") << 0;
        QTest::newRow("blanks") << QByteArray("th, us") << 1;
        QTest::newRow("no us") << QByteArray("th") << -1;
        QTest::newRow("similar name is not us") << QByteArray("th,usx,gb") << -1;
        QTest::newRow("beyond four groups") << QByteArray("th,de,fr,gb,us") << -1;
        QTest::newRow("fourth group") << QByteArray("th,de,fr,us") << 3;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void usGroup()
    {
        QFETCH(QByteArray, layouts);
        QFETCH(int, group);
        QCOMPARE(usLayoutGroup(layouts), group);
    }

    // Offscreen there is no X server: the switch does nothing and returns.
    void keyboardSwitchWithoutX11DoesNothing()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        switchToEnglishKeyboard();
        switchToEnglishKeyboard();
    }
};

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"
