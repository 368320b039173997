/*
 * Checks that the MySQL driver is entered in the user's unixODBC driver list when it isn't known
 * yet, and that nothing is written otherwise. The binary has two roles: main either runs the tests
 * or, given one of two switches, acts as a child program that registers the driver or opens a
 * connection. Tests start that child through Machine, whose temporary folders stand in for the
 * home and system folders, and read its exit code. The editing of the list's text is tested
 * separately, without a child.
 */
#include "core/OdbcSetup.h"
#include "core/db/Db.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// unixODBC keeps what it read from its driver lists for the life of a
// process, so every program start is run here as a process of its own: this
// binary with --register-driver FOLDER... or --connect (string in QV_CONNECT).
namespace {

// The exit code is how the result gets back to the parent: the DriverRegistration value for a
// registration, or 0 and 1 for a connection that opened or failed.
int childMain(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.at(1) == QLatin1String("--register-driver"))
        return int(registerDriver(args.mid(2)));
    try {
        // The connection is dropped at once, since all that matters is whether opening it throws.
        Db::open(qEnvironmentVariable("QV_CONNECT"));
        return 0;
    } catch (const DbError&) {
        return 1;
    }
}

// A file that can't be opened reads as empty, so a missing list and an empty one look alike. Tests
// that need the difference ask QFile::exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts whole header lines regardless of case and outer blanks. A second section under another
// spelling would be counted too, while a header inside a comment would not.
int sectionCount(const QByteArray& text, const QByteArray& name)
{
    int n = 0;
    for (const QByteArray& line : text.split('\n'))
        if (line.trimmed().compare('[' + name + ']', Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

} // namespace

class TestOdbcSetup : public QObject {
    Q_OBJECT

    // A fresh home and an empty system driver list for one test case.
    struct Machine {
        // Both folders last as long as the Machine, so a second run sees what the first one wrote.
        // They are deleted with it.
        QTemporaryDir home;
        QTemporaryDir system;
        QString userList() const { return home.filePath(QStringLiteral(".odbcinst.ini")); }
        // Gives the child's exit code, or -1 if it didn't start, crashed or took longer than a
        // minute.
        int run(const QStringList& args, const QString& connect = QString()) const
        {
            QProcess p;
            // Starts from the real environment, so the child keeps its search paths, and replaces
            // just what decides where the lists are found.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home.path());
            env.insert(QStringLiteral("ODBCSYSINI"), system.path());
            env.insert(QStringLiteral("ODBCINI"), home.filePath(QStringLiteral(".odbc.ini")));
            env.insert(QStringLiteral("QV_CONNECT"), connect);
            p.setProcessEnvironment(env);
            // Lets the child's error output appear with the test's own, which helps when an exit
            // code is unexpected.
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), args);
            if (!p.waitForFinished(60000))
                return -1;
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        }
        int registerDriver(const QStringList& folders) const
        {
            return run(QStringList{QStringLiteral("--register-driver")} + folders);
        }
    };

    // A folder holding a file named as the driver library.
    static QString fakeDriverFolder(const QTemporaryDir& dir)
    {
        // The file stays empty. Registering it still succeeds, so registration goes by the file's
        // name and doesn't load the library.
        QFile f(dir.filePath(QStringLiteral("libmaodbc.so")));
        f.open(QIODevice::WriteOnly);
        // The path is good only while the caller's QTemporaryDir lives, so callers keep that
        // object in a variable.
        return dir.path();
    }

private slots:
    void sectionText_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray section = "[MySQL ODBC 5.1 Driver]\nDriver=/lib/libmaodbc.so\n";
        QTest::newRow("empty file") << QByteArray() << section;
        QTest::newRow("appended after a line break")
            << QByteArray("[Other]\nDriver=a\n") << QByteArray("[Other]\nDriver=a\n") + section;
        // Without the added break, the new header would run on from "Driver=a" and not be read as
        // a header.
        QTest::newRow("line break added first")
            << QByteArray("[Other]\nDriver=a") << QByteArray("[Other]\nDriver=a\n") + section;
        // The new line goes directly below the header, and the section's other keys stay.
        QTest::newRow("existing section without a driver line")
            << QByteArray("[MySQL ODBC 5.1 Driver]\nDescription=x\n[Other]\nDriver=a\n")
            << QByteArray("[MySQL ODBC 5.1 Driver]\nDriver=/lib/libmaodbc.so\nDescription=x\n[Other]\nDriver=a\n");
        // The line is replaced where it stands, even with blanks around the equals sign. Comments
        // and other keys are kept.
        QTest::newRow("existing driver line replaced")
            << QByteArray("# mine\n[MySQL ODBC 5.1 Driver]\nSetup=s\nDriver = /gone.so\n")
            << QByteArray("# mine\n[MySQL ODBC 5.1 Driver]\nSetup=s\nDriver=/lib/libmaodbc.so\n");
        // The header is found in any case and keeps its own spelling, so no second section is
        // added.
        QTest::newRow("section name in another case")
            << QByteArray("[mysql odbc 5.1 driver]\n")
            << QByteArray("[mysql odbc 5.1 driver]\nDriver=/lib/libmaodbc.so\n");
        // The search must stop at the next header, or the other driver's line would be
        // overwritten.
        QTest::newRow("driver line of the next section untouched")
            << QByteArray("[MySQL ODBC 5.1 Driver]\n[Other]\nDriver=a\n")
            << QByteArray("[MySQL ODBC 5.1 Driver]\nDriver=/lib/libmaodbc.so\n[Other]\nDriver=a\n");
    }
    void sectionText()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QByteArray once = withDriverSection(before, "MySQL ODBC 5.1 Driver", "/lib/libmaodbc.so");
        QCOMPARE(once, after);
        // A second pass over the result must change nothing, since registration may run at each
        // program start.
        QCOMPARE(withDriverSection(once, "MySQL ODBC 5.1 Driver", "/lib/libmaodbc.so"), after);
    }

    void registeredOnceForTheUser()
    {
        Machine m;
        QTemporaryDir lib;
        const QString folder = fakeDriverFolder(lib);
        {
            // The inner block closes the file, so its bytes are on disk before the child reads
            // them. The missing final line break is deliberate, as the result below shows one
            // added.
            QFile f(m.userList());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Other Driver]\nDriver=/other.so");
        }
        // A folder that doesn't exist is passed over and the next one is tried.
        QCOMPARE(m.registerDriver({QStringLiteral("/nonexistent"), folder}), int(DriverRegistration::Registered));
        const QByteArray first = readAll(m.userList());
        // This is a new process that reads the list afresh, so it finds the section written by the
        // first.
        QCOMPARE(m.registerDriver({folder}), int(DriverRegistration::AlreadyKnown));
        const QByteArray second = readAll(m.userList());
        QCOMPARE(second, first);
        QCOMPARE(sectionCount(second, "MySQL ODBC 5.1 Driver"), 1);
        QVERIFY(second.startsWith("[Other Driver]\nDriver=/other.so\n[MySQL ODBC 5.1 Driver]\n"));
        QVERIFY(second.contains("Driver=" + QFile::encodeName(lib.filePath(QStringLiteral("libmaodbc.so"))) + '\n'));
        // Nothing goes to the system list (the installer may create it empty).
        QVERIFY(readAll(m.system.filePath(QStringLiteral("odbcinst.ini"))).isEmpty());
    }

    void knownToTheSystemListWritesNothing()
    {
        Machine m;
        QTemporaryDir lib;
        {
            QFile f(m.system.filePath(QStringLiteral("odbcinst.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MySQL ODBC 5.1 Driver]\nDriver=/usr/lib/somewhere/libmaodbc.so\n");
        }
        // A usable library is offered, yet the system entry wins even though it names another
        // path.
        QCOMPARE(m.registerDriver({fakeDriverFolder(lib)}), int(DriverRegistration::AlreadyKnown));
        QVERIFY(!QFile::exists(m.userList()));
    }

    void noLibraryWritesNothing()
    {
        Machine m;
        QTemporaryDir empty;
        QCOMPARE(m.registerDriver({empty.path()}), int(DriverRegistration::LibraryMissing));
        // The user's list must not even be created, which readAll could not tell from an empty
        // one.
        QVERIFY(!QFile::exists(m.userList()));
    }

    // With the installed driver registered this way, the connection string
    // reaches the database with no system driver list at all.
    void registeredDriverConnects()
    {
        const QString installed = findDriverLibrary();
        if (installed.isEmpty())
            QSKIP("no libmaodbc.so installed");
        Machine m;
        test::TestDatabase tdb(false);
        // Failing first shows that the driver isn't found by some other way, so the success below
        // comes from the registration.
        QCOMPARE(m.run({QStringLiteral("--connect")}, tdb.connectionString()), 1);
        QCOMPARE(m.registerDriver(driverLibraryFolders()), int(DriverRegistration::Registered));
        QVERIFY(readAll(m.userList()).contains("Driver=" + QFile::encodeName(installed)));
        QCOMPARE(m.run({QStringLiteral("--connect")}, tdb.connectionString()), 0);
    }

    void findsTheInstalledLibrary()
    {
        const QString installed = findDriverLibrary();
        if (installed.isEmpty())
            QSKIP("no libmaodbc.so installed");
        QVERIFY(installed.endsWith(QLatin1String("/libmaodbc.so")));
        QVERIFY(QFileInfo(installed).isAbsolute());
        // An empty list of folders means no search, not a return to the default folders.
        QCOMPARE(findDriverLibrary({}), QString());
    }
};

int main(int argc, char* argv[])
{
    // Must come before qExec, which would not know these switches. childMain makes its own
    // QCoreApplication, and a process may have just one at a time.
    if (argc >= 2 && (qstrcmp(argv[1], "--register-driver") == 0 || qstrcmp(argv[1], "--connect") == 0))
        return childMain(argc, argv);
    // Machine::run needs this object, as applicationFilePath depends on it to find the binary to
    // start.
    QCoreApplication app(argc, argv);
    TestOdbcSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_odbcsetup.moc"
