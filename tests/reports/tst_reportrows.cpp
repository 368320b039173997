// Every report, each template choice and filter, over the report test shop:
// the rows its template reads and the formulas it is given, against the
// outputs kept in fixtures/reportshop_rows.txt. A change to a report's
// statements must leave what it prints as it was.
//
// QV_WRITE_REPORT_ROWS=<file> writes the outputs of this build to <file>
// instead of comparing them.

#include "ReportShop.h"
#include "core/AppState.h"
#include "core/db/Db.h"
#include "core/report/ReportRun.h"
#include "reports/ReportDescription.h"
#include "support/LoggedInState.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>

using namespace qv;
using qv::test::TestDatabase;

namespace {

const QString kRowsFile = QStringLiteral(QV_SOURCE_DIR "/tests/reports/fixtures/reportshop_rows.txt");

// One report run with one set of inputs. The name is the test row's tag and the key of its block
// in the kept file, so it must be unique: sameRowsAsKept stops at the first run with a matching
// name.
struct Run {
    QString name;
    QString objectName;
    ReportInputs in;
    bool admin = true;
};

// Takes both ends as yyyymmdd and derives the dd/mm/yyyy texts from them: 20240201 gives "01",
// "02" and "2024", so 01/02/2024. The date of today is fixed, which keeps the outputs the same on
// whatever day the test runs.
ReportInputs range(const QString& beg, const QString& end)
{
    ReportInputs in;
    in.beginBound = beg;
    in.endBound = end;
    in.dateBeg = beg.mid(6, 2) + QLatin1Char('/') + beg.mid(4, 2) + QLatin1Char('/') + beg.left(4);
    in.dateEnd = end.mid(6, 2) + QLatin1Char('/') + end.mid(4, 2) + QLatin1Char('/') + end.left(4);
    in.today = QDate(2024, 2, 29);
    in.days = QStringLiteral("30");
    return in;
}

// The runs of one report: each template choice over February and over a
// month with no rows, then its filters one at a time.
QList<Run> runsOf(const ReportDescription& d)
{
    QList<Run> out;
    for (int choice = 0; choice < d.layouts.size(); ++choice) {
        for (const bool empty : {false, true}) {
            Run r;
            r.objectName = d.dialog.objectName;
            r.in = empty ? range(QStringLiteral("20230101"), QStringLiteral("20230131"))
                         : range(QStringLiteral("20240201"), QStringLiteral("20240229"));
            // Choices count from 0 and the dialog's option from 1. The check mark is set for the
            // second choice alone.
            r.in.option = choice + 1;
            r.in.checked = choice == 1;
            r.name = QStringLiteral("%1 choice %2%3").arg(r.objectName).arg(choice + 1).arg(empty ? " empty" : "");
            out << r;
        }
        // The base for the filter runs below. Each of them copies it and changes one filter, so a
        // difference in the output points to that filter.
        Run f;
        f.objectName = d.dialog.objectName;
        f.in = range(QStringLiteral("20240201"), QStringLiteral("20240229"));
        f.in.option = choice + 1;
        f.in.checked = choice == 1;
        const QString base = QStringLiteral("%1 choice %2").arg(f.objectName).arg(choice + 1);
        // A code to try for each kind of code box. A report whose kind is not listed here gets no
        // run with a code.
        static const QHash<int, QString> codes{{1, QStringLiteral("G02")}, {3, QStringLiteral("V002")}, {4, QStringLiteral("C001")}};
        if (codes.contains(d.dialog.codeKind)) {
            Run c = f;
            c.in.code = c.in.codeText = c.in.codeLabel = codes.value(d.dialog.codeKind);
            c.name = base + QStringLiteral(" code ") + c.in.code;
            out << c;
        }
        if (d.dialog.stationBox) {
            Run s = f;
            s.in.station = QStringLiteral("P02");
            s.name = base + QStringLiteral(" station P02");
            out << s;
        }
        if (!d.dialog.checkGroups.isEmpty())
            for (const char* checks : {"101111", "011111", "110111", "111100"}) {
                Run k = f;
                for (const char c : QByteArray(checks))
                    k.in.checks << (c == '1');
                // The check mark now follows the first box and replaces the value taken from the
                // choice: "011111" clears it, the other three patterns set it.
                k.in.checked = k.in.checks.first();
                k.name = base + QStringLiteral(" checks ") + QLatin1String(checks);
                out << k;
            }
        // The other runs are made as an administrator; a report that hides costs is also run as an
        // ordinary user.
        if (d.hideCost) {
            Run u = f;
            u.admin = false;
            u.name = base + QStringLiteral(" user");
            out << u;
        }
    }
    return out;
}

// Numbers are written with two decimals whatever their type, so an integer 5 and a double 5.0 both
// give 5.00, and a column that changes between these types leaves the output alone. NULL has its
// own text and stays apart from an empty string and from 0.00.
QString cellText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toDouble(), 'f', 2);
    default:
        return v.toString();
    }
}

// Blocks of "## name", then the formulas, then the rows sorted.
QMap<QString, QString> readBlocks(const QString& text)
{
    QMap<QString, QString> out;
    QString name;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("## "))) {
            name = line.mid(3);
            // Creates the entry even when no line follows. A run without formulas and rows then
            // counts as kept with an empty output, instead of failing as unknown.
            out[name];
        } else if (!name.isEmpty() && !line.isEmpty()) {
            // Blank lines are dropped, so the one written after each block does not become part of
            // its text.
            out[name] += line + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

class TestReportRows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> tdb_;
    // Declared after the database object and so destroyed before it: the connection closes first.
    std::unique_ptr<Db> db_;
    AppState state_;
    QMap<QString, QString> kept_;
    // Filled by sameRowsAsKept as the runs go by and written out in cleanupTestCase when the
    // environment variable asks for it.
    QMap<QString, QString> written_;

    // Prepares the report, which stages its rows, then runs the request's own query as the
    // template would. The rights must be set before prepare, which receives the state. Each
    // formula becomes a line starting with "= ", each row a line of column=value cells, so a
    // renamed or moved column shows up as a difference.
    QString output(const Run& run)
    {
        const ReportDescription* d = findReport(run.objectName);
        DescribedReport job(*d);
        state_.isAdmin = run.admin;
        const report::ReportRequest r = job.prepare(*db_, state_, run.in, QStringLiteral(QV_PROGRAM_DIR));
        QString out;
        for (const QString& f : r.formulas)
            out += QStringLiteral("= ") + f + QLatin1Char('\n');
        const ResultSet rows = db_->select(r.sqlQuery);
        QStringList lines;
        for (const Row& row : rows.rows) {
            QStringList cells;
            for (int i = 0; i < int(rows.columns.size()); ++i)
                cells << rows.columns.at(i) + QLatin1Char('=') + cellText(row.value(i));
            lines << cells.join(QLatin1Char('|'));
        }
        // The query need not promise an order, so the lines are sorted. The comparison covers
        // which rows come out and how often, not their sequence.
        std::sort(lines.begin(), lines.end());
        for (const QString& l : lines)
            out += l + QLatin1Char('\n');
        return out;
    }

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<TestDatabase>();
        db_ = test::openReportShop(*tdb_);
        state_ = test::loggedInState(*tdb_);
        // Fixed shop details, so that formulas which print them do not depend on the test
        // database's settings.
        state_.shopSettings.receiptName = QStringLiteral("ร้านทดสอบ");
        state_.shopSettings.receiptAddress = QStringLiteral("1 ถนนทดสอบ");
        QFile f(kRowsFile);
        // A file that cannot be opened leaves the map empty and is no failure here. Comparing runs
        // then fail one by one with their names, while a writing run can still create the file.
        if (f.open(QIODevice::ReadOnly))
            kept_ = readBlocks(QString::fromUtf8(f.readAll()));
    }

    void sameRowsAsKept_data()
    {
        QTest::addColumn<QString>("name");
        // Just the name travels as test data; sameRowsAsKept builds the runs again and looks it
        // up. runsOf must therefore give the same names on every call.
        for (const ReportDescription& d : reportDescriptions())
            for (const Run& r : runsOf(d))
                QTest::newRow(qPrintable(r.name)) << r.name;
    }
    void sameRowsAsKept()
    {
        QFETCH(QString, name);
        for (const ReportDescription& d : reportDescriptions())
            for (const Run& r : runsOf(d))
                if (r.name == name) {
                    const QString got = output(r);
                    // Stored before any check, since a writing run returns right after this.
                    written_.insert(name, got);
                    if (qEnvironmentVariableIsSet("QV_WRITE_REPORT_ROWS"))
                        return;
                    QVERIFY2(kept_.contains(name), qPrintable(QStringLiteral("no kept output for ") + name));
                    QCOMPARE(got, kept_.value(name));
                    return;
                }
        QFAIL("no such run");
    }

    // A print writes the date it is printed with into the bill's summary: a
    // February bill printed again in March keeps its print times and its
    // remark in the reports of February.
    void summaryFoundByTheBillsNumber_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // The choice counts from 0, so 1 is the second one, with option 2 and the check mark set.
        QTest::newRow("daily sales by bill") << "FrmDailySales" << 1 << "LastPrint" << "10/02/2024 10:05";
        QTest::newRow("special 1") << "FrmSpecialRep1" << 0 << "remark" << "ส่งหน้าร้าน";
        QTest::newRow("special 3") << "FrmSpecialRep3" << 0 << "remark" << "ส่งหน้าร้าน";
    }
    void summaryFoundByTheBillsNumber()
    {
        QFETCH(QString, report);
        QFETCH(int, choice);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        const QString bill = QStringLiteral("P01000001");
        // Moves the summary to 5 March, outside the February range asked for below, while the
        // bill's sales lines stay in February. A report that picked summaries by date would lose
        // this one.
        db_->exec(QStringLiteral("UPDATE salesummary SET TDate = '05/03/2024', TDateFormat = '20240305' WHERE DocNo = ?"),
                  {bill});
        // The tests share one database, and a failing check returns early, so the guard puts the
        // February date back on every way out. The values are literals and must match the bill's
        // row in the fixture.
        const auto restore = qScopeGuard([&] {
            db_->exec(QStringLiteral("UPDATE salesummary SET TDate = '10/02/2024', TDateFormat = '20240210' WHERE "
                                     "DocNo = ?"),
                      {bill});
        });
        ReportInputs in = range(QStringLiteral("20240201"), QStringLiteral("20240229"));
        in.option = choice + 1;
        in.checked = choice == 1;
        DescribedReport job(*findReport(report));
        // An earlier run as an ordinary user may have left this false.
        state_.isAdmin = true;
        const report::ReportRequest r = job.prepare(*db_, state_, in, QStringLiteral(QV_PROGRAM_DIR));
        const ResultSet rows = db_->select(r.sqlQuery);
        const auto at = std::find(rows.columns.begin(), rows.columns.end(), column);
        const auto docNo = std::find_if(rows.columns.begin(), rows.columns.end(),
                                        [](const QString& c) { return c.compare(QLatin1String("DocNo"), Qt::CaseInsensitive) == 0; });
        // Both positions are used as indexes below, so they must be real columns first.
        QVERIFY(at != rows.columns.end() && docNo != rows.columns.end());
        // Counted because the comparison sits inside the loop: a report that lost the bill would
        // otherwise pass without comparing anything, and one that doubled its lines would pass
        // too.
        int lines = 0;
        for (const Row& row : rows.rows)
            if (row.value(int(docNo - rows.columns.begin())).toString() == bill) {
                ++lines;
                QCOMPARE(row.value(int(at - rows.columns.begin())).toString(), expected);
            }
        // The bill's lines in the range, each once.
        QCOMPARE(lines, 2);
    }

    void cleanupTestCase()
    {
        const QString path = qEnvironmentVariable("QV_WRITE_REPORT_ROWS");
        if (path.isEmpty())
            return;
        QFile f(path);
        // Replaces the file whole. It holds the runs made in this process, so running a selection
        // of the rows leaves the others out.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The map is sorted by name, so writing again keeps the blocks in the same order. The
        // format is the one readBlocks takes apart.
        for (auto it = written_.cbegin(); it != written_.cend(); ++it)
            f.write((QStringLiteral("## ") + it.key() + QLatin1Char('\n') + it.value() + QLatin1Char('\n')).toUtf8());
    }
};

QTEST_MAIN(TestReportRows)
#include "tst_reportrows.moc"
