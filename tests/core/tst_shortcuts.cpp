#include "core/Shortcuts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

// Where the program's shortcuts go and how brevlink is reached.
class TestShortcuts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // First: once a test has loaded the library, the process finds it by name.
    void missingLibraryChangesNothing();
    void desktopFromEnvironment();
    void desktopFromUserDirs_data();
    void desktopFromUserDirs();
    void applicationsFolder();
    void placesBothShortcuts();
    void missingFoldersAreSkipped();

private:
    void writeUserDirs(const QString& line);
    std::unique_ptr<QTemporaryDir> home_;
    QByteArray savedHome_;
};

void TestShortcuts::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    savedHome_ = qgetenv("HOME");
    qputenv("HOME", home_->path().toUtf8());
    qunsetenv("XDG_DESKTOP_DIR");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

void TestShortcuts::cleanup()
{
    qputenv("HOME", savedHome_);
    home_.reset();
}

void TestShortcuts::writeUserDirs(const QString& line)
{
    QDir(home_->path()).mkpath(".config");
    QFile f(home_->filePath(".config/user-dirs.dirs"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
    f.write(line.toUtf8() + "\n");
}

void TestShortcuts::desktopFromEnvironment()
{
    // Nothing configured and no ~/Desktop: no desktop shortcut.
    QCOMPARE(desktopFolder(), QString());
    QDir(home_->path()).mkpath("Desktop");
    QCOMPARE(desktopFolder(), home_->filePath("Desktop"));
    QDir(home_->path()).mkpath("elsewhere");
    qputenv("XDG_DESKTOP_DIR", home_->filePath("elsewhere").toUtf8());
    QCOMPARE(desktopFolder(), home_->filePath("elsewhere"));
    // A named folder that does not exist is not created.
    qputenv("XDG_DESKTOP_DIR", home_->filePath("gone").toUtf8());
    QCOMPARE(desktopFolder(), QString());
    QVERIFY(!QFile::exists(home_->filePath("gone")));
}

void TestShortcuts::desktopFromUserDirs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("folder"); // under the home folder; "." the home itself
    QTest::newRow("home relative") << "XDG_DESKTOP_DIR=\"$HOME/เดสก์ท็อป\"" << QString::fromUtf8("เดสก์ท็อป");
    QTest::newRow("home itself") << "XDG_DESKTOP_DIR=\"$HOME/\"" << ".";
    QTest::newRow("absolute") << "XDG_DESKTOP_DIR=\"@/abs\"" << "abs";
}

void TestShortcuts::desktopFromUserDirs()
{
    QFETCH(QString, line);
    QFETCH(QString, folder);
    line.replace("@", home_->path());
    QDir(home_->path()).mkpath(folder);
    writeUserDirs(line);
    QCOMPARE(desktopFolder(), QDir::cleanPath(home_->filePath(folder)));
}

void TestShortcuts::applicationsFolder()
{
    QTemporaryDir system;
    QCOMPARE(qv::applicationsFolder(system.path()), system.path());
    // No system folder: the user's, created when missing.
    const QString user = home_->filePath(".local/share/applications");
    QVERIFY(!QFile::exists(user));
    QCOMPARE(qv::applicationsFolder(system.filePath("missing")), user);
    QVERIFY(QFileInfo(user).isDir());
    qputenv("XDG_DATA_HOME", home_->filePath("data").toUtf8());
    QCOMPARE(qv::applicationsFolder(QString()), home_->filePath("data/applications"));
}

void TestShortcuts::placesBothShortcuts()
{
    QTemporaryDir desktop;
    QTemporaryDir menu;
    AppState state;
    state.appTitle = "QuorvaneDemo";
    LinkLibrary library(QStringLiteral(QV_PROGRAM_DIR));
    QVERIFY(library.available());
    placeProgramShortcuts(state, library, {desktop.path(), menu.path()}, "/opt/quorvane/Quorvane", "1.0.0");
    for (const QString& dir : {desktop.path(), menu.path()}) {
        QFile f(dir + "/QuorvaneDemo.desktop");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains("Exec=/opt/quorvane/Quorvane\n"));
        QVERIFY(text.contains("Comment=QuorvaneDemoVersion 1.0.0\n"));
    }
    QCOMPARE(state.scratchValue[1].toString(), QStringLiteral("/opt/quorvane/Quorvane"));
    QCOMPARE(state.scratchValue[2].toString(), menu.path() + "/QuorvaneDemo.desktop");
    QCOMPARE(state.scratchValue[3].toString(), QStringLiteral("QuorvaneDemoVersion 1.0.0"));
    // Placed again at the next start, over the first.
    placeProgramShortcuts(state, library, {desktop.path(), menu.path()}, "/opt/other/Quorvane", "1.0.1");
    QFile again(desktop.path() + "/QuorvaneDemo.desktop");
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(again.readAll().contains("Exec=/opt/other/Quorvane\n"));
}

void TestShortcuts::missingFoldersAreSkipped()
{
    QTemporaryDir menu;
    AppState state;
    state.appTitle = "QuorvaneDemo";
    LinkLibrary library(QStringLiteral(QV_PROGRAM_DIR));
    placeProgramShortcuts(state, library, {QString(), menu.path()}, "/opt/q/Quorvane", "1.0.0");
    QVERIFY(QFile::exists(menu.path() + "/QuorvaneDemo.desktop"));
    // A folder that vanished: nothing written, no crash.
    placeProgramShortcuts(state, library, {menu.filePath("gone"), QString()}, "/opt/q/Quorvane", "1.0.0");
    QVERIFY(!QFile::exists(menu.filePath("gone")));
    QCOMPARE(library.createLink("/opt/q/Quorvane", menu.filePath("gone/x.desktop"), "x"), 0);
}

void TestShortcuts::missingLibraryChangesNothing()
{
    QTemporaryDir programDir;
    QTemporaryDir menu;
    AppState state;
    state.appTitle = "QuorvaneDemo";
    LinkLibrary library(programDir.path());
    QVERIFY(!library.available());
    QCOMPARE(library.createLink("/x", menu.filePath("x.desktop"), "x"), -1);
    placeProgramShortcuts(state, library, {menu.path(), menu.path()}, "/opt/q/Quorvane", "1.0.0");
    QVERIFY(QDir(menu.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
