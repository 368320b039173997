#include "core/ui/AboutBox.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace qv;

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void titleLineNamesProgramAndVersion_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2.05.0056") << 2 << 5 << 56 << "About QuorvaneDemo 2.5.56";
        QTest::newRow("1.0.0") << 1 << 0 << 0 << "About QuorvaneDemo 1.0.0";
    }
    void titleLineNamesProgramAndVersion()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, expected);
        AboutBox box(QStringLiteral("QuorvaneDemo"), ProgramVersion{major, minor, revision});
        QCOMPARE(box.titleLabel()->text(), expected);
    }

    void blackFixedBoxWithoutCloseBox()
    {
        AboutBox box(QStringLiteral("QuorvaneDemo"));
        QCOMPARE(box.size(), QSize(410, 210));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(box.palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(!box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!box.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(box.titleLabel()->palette().color(QPalette::WindowText), QColor(64, 64, 64));
    }

    void keysDoNotCloseItTheClosePictureDoes()
    {
        AboutBox box(QStringLiteral("QuorvaneDemo"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy finished(&box, &QDialog::finished);
        QTest::keyClick(&box, Qt::Key_Escape);
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(box.isVisible());
        QCOMPARE(finished.count(), 0);
        QTest::mouseClick(box.closePicture(), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
