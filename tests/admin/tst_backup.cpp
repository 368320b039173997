#include "admin/Backup.h"
#include "support/FakeSystemctl.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace qv;

namespace {

// The whole of a small file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QByteArray all;
    for (QByteArray chunk; !(chunk = f.read(65536)).isEmpty();)
        all += chunk;
    return all;
}

// QVERIFY leaves a function with a plain return, so this helper has to return void. A failed open
// is recorded as a test failure, but the caller still goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Row counts and checksums of every table, as one text.
QString contents(Db& db)
{
    // The tables are taken in name order so that two databases with the same rows give equal
    // strings. A table t with 3 rows and checksum 99 becomes "t=3/99".
    QStringList parts;
    for (const Row& t : db.query(QStringLiteral("SELECT TABLE_NAME AS t FROM information_schema.TABLES"
                                                " WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"))) {
        const QString table = quoteIdentifier(t.text(QStringLiteral("t")));
        // CHECKSUM TABLE answers with the table's name first and the checksum second, hence
        // value(1).
        parts << t.text(QStringLiteral("t")) + QLatin1Char('=')
                + db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toString() + QLatin1Char('/')
                + db.query(QStringLiteral("CHECKSUM TABLE %1").arg(table)).front().value(1).toString();
    }
    return parts.join(QLatin1Char(' '));
}

// A stand-in mariadb-dump first on PATH while it lives: it runs `before`
// (shell lines; "$d" is its folder), then the real one with the same arguments.
class StandInDump {
public:
    explicit StandInDump(const QByteArray& before)
    {
        // The real program has to be found before PATH changes. Looked up later, the name would
        // lead to the script itself, which would then run itself without end.
        const QString real = QStandardPaths::findExecutable(QStringLiteral("mariadb-dump"));
        QVERIFY(!real.isEmpty());
        const QString script = bin_.filePath(QStringLiteral("mariadb-dump"));
        // The lines in `before` must end with a newline, or exec would be joined to the last of
        // them. exec puts the real program in the shell's place, so its exit status reaches the
        // caller, and "$@" keeps arguments with spaces whole.
        writeFile(script, "#!/bin/sh\nd=$(dirname \"$0\")\n" + before + "exec '" + real.toLocal8Bit() + "' \"$@\"\n");
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", bin_.path().toLocal8Bit() + ':' + oldPath_);
    }
    // PATH is restored before the members are destroyed, so it never names the removed folder.
    ~StandInDump() { qputenv("PATH", oldPath_); }
    QString filePath(const QString& name) const { return bin_.filePath(name); }

private:
    QTemporaryDir bin_;
    QByteArray oldPath_ = qgetenv("PATH");
};

// A file's mode bits, in octal as ls shows them ("600").
QString modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    // The mask drops the file type and keeps the permission and special bits: a regular file's
    // 0100600 becomes "600".
    return QString::number(st.st_mode & 07777, 8);
}

// The two listings differ in the third and fourth words, active running against inactive dead; the
// unit name is the same.
const QByteArray kActive = "mariadb.service loaded active running MariaDB database server\n";
const QByteArray kInactive = "mariadb.service loaded inactive dead MariaDB database server\n";

} // namespace

// The backup as one SQL file by mariadb-dump, and its failures.
class TestBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> tdb_;

private slots:
    void initTestCase()
    {
        tdb_ = std::make_unique<test::TestDatabase>();
        tdb_->loadDemo();
    }
    void cleanupTestCase() { tdb_.reset(); }

    // The file restores into a second database with the same rows; the
    // logon is in no argument and no environment of mariadb-dump, only in
    // an owner-only file that is gone afterwards. A stand-in first on PATH
    // notes what mariadb-dump was given, then runs the real one.
    void backupRestoresAndKeepsTheLogonHidden()
    {
        // Three notes are taken before the real dump starts: the arguments one per line, the
        // environment, and the mode of the defaults file. The mode can only be read here, because
        // that file must be gone when run() returns.
        const StandInDump bin("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args\"\n"
                              "env > \"$d/env\"\n"
                              "for a in \"$@\"; do case \"$a\" in --defaults-file=*)"
                              " stat -c %a \"${a#--defaults-file=}\" > \"$d/mode\";; esac; done\n");
        QTemporaryDir folder;
        const BackupResult r = DatabaseBackup(serverLogon(tdb_->settings()), QString()).run(folder.path());
        QVERIFY2(r.ok, qPrintable(r.message()));
        QCOMPARE(r.file, folder.filePath(tdb_->name() + QStringLiteral(".sql")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{tdb_->name() + QStringLiteral(".sql")});

        const QList<QByteArray> args = readAll(bin.filePath(QStringLiteral("args"))).split('\n');
        QVERIFY(args.contains("--single-transaction"));
        QVERIFY(args.contains("--protocol=TCP"));
        QVERIFY(args.contains(tdb_->name().toUtf8()));
        // The test database needs a password that isn't empty: contains() finds an empty one in
        // any text, and both checks below would fail.
        const QByteArray password = tdb_->settings().password.toUtf8();
        QVERIFY(!args.join('\n').contains(password));
        QVERIFY(!readAll(bin.filePath(QStringLiteral("env"))).contains(password));
        QString defaultsFile;
        // The prefix "--defaults-file=" is 16 characters long, so mid(16) leaves the bare path.
        for (const QByteArray& a : args)
            if (a.startsWith("--defaults-file="))
                defaultsFile = QString::fromLocal8Bit(a.mid(16));
        QVERIFY(!defaultsFile.isEmpty());
        QCOMPARE(readAll(bin.filePath(QStringLiteral("mode"))).trimmed(), QByteArray("600"));
        QVERIFY(!QFile::exists(defaultsFile));

        // The second database is filled from the backup file alone, so equal contents show that
        // the dump carries every table's rows.
        test::TestDatabase copy(false);
        copy.loadFile(r.file);
        auto original = tdb_->open();
        auto restored = copy.open();
        QCOMPARE(contents(*restored), contents(*original));
    }

    // The backup file is its owner's only from the moment it exists, even
    // under a umask that lets everyone read, and whatever an earlier backup
    // or an abandoned part file had; the chosen folder keeps its own mode.
    void backupFileIsTheOwnersOnly_data()
    {
        // The column holds the ending of the file put in the folder beforehand, added to the
        // database name; an empty one means no file.
        QTest::addColumn<QString>("left");
        QTest::newRow("empty folder") << "";
        QTest::newRow("earlier backup readable by all") << ".sql";
        QTest::newRow("part file left readable by all") << ".sql.part";
    }
    void backupFileIsTheOwnersOnly()
    {
        QFETCH(QString, left);
        // The mode of the file mariadb-dump is to write, before it writes.
        const StandInDump bin("for a in \"$@\"; do case \"$a\" in --result-file=*)"
                              " stat -c %a \"${a#--result-file=}\" > \"$d/mode\";; esac; done\n");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkdir(folder));
        // The mode is set by chmod because mkdir's own result depends on the umask. 0757 is an
        // unusual value, so a backup that reset the folder to a common mode would be noticed.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0757), 0);
        const QString file = QDir(folder).filePath(tdb_->name() + QStringLiteral(".sql"));
        if (!left.isEmpty()) {
            writeFile(QDir(folder).filePath(tdb_->name() + left), "-- left before\n");
            QCOMPARE(::chmod(QFile::encodeName(QDir(folder).filePath(tdb_->name() + left)).constData(), 0644), 0);
        }
        // The umask belongs to the whole process and is inherited by mariadb-dump. It is put back
        // straight after the run, before any check, since a failing check returns from the test
        // and would leave it at 0 for the later ones.
        const mode_t oldMask = ::umask(0);
        const BackupResult r = DatabaseBackup(serverLogon(tdb_->settings()), QString()).run(folder);
        ::umask(oldMask);
        QVERIFY2(r.ok, qPrintable(r.message()));
        QCOMPARE(readAll(bin.filePath(QStringLiteral("mode"))).trimmed(), QByteArray("600"));
        QCOMPARE(modeOf(file), QStringLiteral("600"));
        // mariadb-dump writes this line at its end, so finding it shows a finished dump and not
        // the text left before.
        QVERIFY(readAll(file).contains("-- Dump completed"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{tdb_->name() + QStringLiteral(".sql")});
        QCOMPARE(modeOf(folder), QStringLiteral("757"));
    }

    // Failures leave the earlier backup as it was and no part file.
    void failuresKeepTheEarlierBackup_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("wrong password") << "password";
        QTest::newRow("unknown database") << "database";
        QTest::newRow("unwritable folder") << "folder";
    }
    void failuresKeepTheEarlierBackup()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        ServerLogon logon = serverLogon(tdb_->settings());
        QString folder = dir.path();
        if (what == QLatin1String("password"))
            logon.password += QStringLiteral("x");
        else if (what == QLatin1String("database"))
            logon.database = QStringLiteral("qv_no_such_database");
        else {
            // A folder inside a plain file: no one can write there, root neither.
            writeFile(dir.filePath(QStringLiteral("plain")), "x");
            folder = dir.filePath(QStringLiteral("plain/backups"));
        }
        // The name follows the logon as changed above, so with the unknown database the earlier
        // file bears that database's name. In the folder case it lies beside the plain file, not
        // in the folder given to run().
        const QString earlier = QDir(dir.path()).filePath(DatabaseBackup::fileName(logon.database));
        writeFile(earlier, "-- the earlier backup\n");
        const BackupResult r = DatabaseBackup(logon, QString()).run(folder);
        QVERIFY(!r.ok);
        QVERIFY(r.message().startsWith(QStringLiteral("Err : ")));
        QVERIFY(r.message().contains(QStringLiteral(" Desc : ")));
        QVERIFY2(!r.description.isEmpty(), qPrintable(r.message()));
        // The wrong password is the right one with an "x" added, so this one search covers both.
        QVERIFY(!r.message().contains(tdb_->settings().password));
        QCOMPARE(readAll(earlier), QByteArray("-- the earlier backup\n"));
        QStringList files{QFileInfo(earlier).fileName()};
        if (what == QLatin1String("folder"))
            files << QStringLiteral("plain");
        files.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
    }

    // The service step, with a stand-in systemctl: started only when the
    // exact unit is listed inactive; giving up is a failure and nothing is
    // dumped.
    void serviceStep_data()
    {
        // An empty afterStart means that no second listing is set. ok also tells whether a backup
        // file is expected, and started whether exactly one start call is.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QByteArray>("afterStart");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("started");
        QTest::newRow("running") << "mariadb" << kActive << QByteArray() << true << false;
        QTest::newRow("stopped, starts") << "mariadb" << kInactive << kActive << true << true;
        QTest::newRow("stopped, never starts") << "mariadb" << kInactive << kInactive << false << true;
        QTest::newRow("unit named in full") << "mariadb.service" << kInactive << kActive << true << true;
        // A service that isn't in the listing is no failure: nothing is started and the dump goes
        // ahead.
        QTest::newRow("not installed") << "mariadb" << QByteArray("cron.service loaded active running Cron\n")
                                       << QByteArray() << true << false;
        // "maria" is only the beginning of the listed unit's name, so a match by prefix would
        // start the wrong service.
        QTest::newRow("only a longer name") << "maria"
                                            << kInactive << kActive << true << false;
        // The listing does hold this unit, so the refusal must come from the leading dash, and
        // before systemctl is called at all.
        QTest::newRow("a name read as an option") << "-mariadb" << QByteArray("-mariadb.service loaded inactive dead X\n")
                                                  << QByteArray() << false << false;
        QTest::newRow("empty: no service step") << "" << kInactive << kActive << true << false;
    }
    void serviceStep()
    {
        QFETCH(QString, service);
        QFETCH(QByteArray, listing);
        QFETCH(QByteArray, afterStart);
        QFETCH(bool, ok);
        QFETCH(bool, started);
        test::FakeSystemctl systemctl;
        systemctl.setListing(listing);
        if (!afterStart.isEmpty())
            systemctl.setListingAfterStart(afterStart);
        QTemporaryDir folder;
        DatabaseBackup backup(serverLogon(tdb_->settings()), service);
        // Set before run() to keep the row that never becomes active short.
        backup.serviceWaitMs = 400;
        const BackupResult r = backup.run(folder.path());
        QCOMPARE(r.ok, ok);
        QCOMPARE(QFile::exists(folder.filePath(tdb_->name() + QStringLiteral(".sql"))), ok);
        const QStringList calls = systemctl.calls();
        // filter() matches part of a string, so any call containing "start" counts, whatever its
        // unit.
        QCOMPARE(calls.filter(QStringLiteral("start")).size(), started ? 1 : 0);
        // "mariadb" and "mariadb.service" must both lead to this same call: the ending is added
        // when absent and not doubled.
        if (started)
            QVERIFY(calls.contains(QStringLiteral("start mariadb.service")));
        if (service.isEmpty() || service.startsWith(QLatin1Char('-')))
            QVERIFY(calls.isEmpty());
    }

    // isLocalHost() is static, so these rows need no backup object and no server logon.
    void localHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("local");
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("ipv6 loopback") << "::1" << true;
        QTest::newRow("another machine") << "192.0.2.10" << false;
        QTest::newRow("a name") << "dbserver.example" << false;
    }
    void localHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, local);
        QCOMPARE(DatabaseBackup::isLocalHost(host), local);
    }
};

// The guiless main makes a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
