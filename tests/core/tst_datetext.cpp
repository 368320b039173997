/*
 * Checks how dates are shown, sorted and read back by DateText. The pattern given to the
 * constructor governs date() and read(), while sortable() is static and gives the same
 * year-month-day digits for any of the patterns tried. Reading is strict about the calendar but
 * lenient about blanks around the text.
 */
#include "core/DateText.h"

#include <QLocale>
#include <QTest>

using namespace qv;

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    void shownAndSortable_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sortable");
        QTest::newRow("default") << "" << QDate(2024, 3, 5) << "05/03/2024" << "20240305";
        // A pattern of nothing but blanks must not be used as it stands, or dates would be shown
        // as blanks.
        QTest::newRow("blank pattern is the default") << "  " << QDate(2024, 12, 31) << "31/12/2024" << "20241231";
        QTest::newRow("leap day") << "" << QDate(2024, 2, 29) << "29/02/2024" << "20240229";
        QTest::newRow("first of the year") << "" << QDate(2000, 1, 1) << "01/01/2000" << "20000101";
        QTest::newRow("iso pattern") << "yyyy-MM-dd" << QDate(2024, 3, 5) << "2024-03-05" << "20240305";
        QTest::newRow("short day and month") << "d/M/yyyy" << QDate(2024, 3, 5) << "5/3/2024" << "20240305";
    }
    void shownAndSortable()
    {
        QFETCH(QString, pattern);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        QFETCH(QString, sortable);
        const DateText dates(pattern);
        QCOMPARE(dates.date(date), shown);
        QCOMPARE(DateText::sortable(date), sortable);
        // What date() writes, read() must understand with the same pattern, also when day and
        // month have one digit.
        QCOMPARE(dates.read(shown), std::optional<QDate>(date));
    }

    // A Thai or any other machine locale changes neither digits nor year.
    void machineLocaleDoesNotMatter()
    {
        // A default-constructed QLocale takes the current default, which is kept here to be put
        // back.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
        const DateText dates;
        const QString shown = dates.date(QDate(2024, 3, 5));
        const QString at = dates.dateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and the Thai default would then stay on for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(shown, QStringLiteral("05/03/2024"));
        QCOMPARE(at, QStringLiteral("05/03/2024 09:07:03"));
    }

    void dateTimeFitsItsColumn()
    {
        const DateText dates;
        const QString at = dates.dateTime(QDateTime(QDate(2024, 11, 30), QTime(23, 59, 59)));
        QCOMPARE(at, QStringLiteral("30/11/2024 23:59:59"));
        // Day, month, year and time with their separators make 19 characters, one below the limit.
        QVERIFY(at.size() <= 20);
        QCOMPARE(DateText::time(QTime(0, 0, 0)), QStringLiteral("00:00:00"));
    }

    void readRefusesWhatIsNoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("dash") << "-";
        QTest::newRow("day 31 of april") << "31/04/2024";
        QTest::newRow("february 29 of a common year") << "29/02/2023";
        // Read as month first this would be 13 January, so the row also shows that day and month
        // are not swapped to make a date fit.
        QTest::newRow("month 13") << "01/13/2024";
        QTest::newRow("sortable form") << "20240305";
        QTest::newRow("letters") << "ab/cd/efgh";
    }
    void readRefusesWhatIsNoDate()
    {
        QFETCH(QString, text);
        QVERIFY(!DateText().read(text));
    }

    void readIgnoresSurroundingBlanks()
    {
        QCOMPARE(DateText().read(QStringLiteral(" 05/03/2024 ")), std::optional<QDate>(QDate(2024, 3, 5)));
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
