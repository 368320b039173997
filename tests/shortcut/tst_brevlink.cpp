#include "brevlink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The value of a key in the entry, as written.
QString rawValue(const QString& entry, const QString& key)
{
    for (const QString& line : entry.split('\n'))
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    return QString();
}

// A string value as a reader takes it: \s \n \t \r \\ undone.
QString unescape(const QString& v)
{
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const QChar c = v[++i];
            out += c == 's' ? QChar(' ') : c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c == 'r' ? QChar('\r') : c;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The Exec line's arguments as a launcher reads them: quoting, backslash
// escapes inside the quotes, and %% for a literal %.
QStringList execArguments(const QString& exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool any = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                current += '%';
                ++i;
            } else {
                current += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            any = true;
        } else if (c == ' ') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            current += '%';
            any = true;
            ++i;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    return args;
}

int create(const QString& target, const QString& link, const QString& desc)
{
    return CreateLink(target.toUtf8().constData(), link.toUtf8().constData(), desc.toUtf8().constData());
}

} // namespace

class TestBrevlink : public QObject {
    Q_OBJECT
private slots:
    void writesValidEntry_data();
    void writesValidEntry();
    void replacesExistingLink();
    void cannotWrite_data();
    void cannotWrite();
    void readOnlyFolder();
    void nullArguments();
};

void TestBrevlink::writesValidEntry_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("desc");
    QTest::newRow("plain") << "/opt/quorvane/Quorvane" << "QuorvaneDemoVersion 1.0.0";
    QTest::newRow("blanks in path") << "/opt/My Shop/Quorvane" << "QuorvaneDemoVersion 1.0.0";
    QTest::newRow("percent signs") << "/opt/100%/q%u%%" << "50% off";
    QTest::newRow("quotes, dollar, backslash") << "/opt/a\"b/$HOME/c\\d/`e`" << "x\\y";
    QTest::newRow("Thai path and comment") << QString::fromUtf8("/opt/ร้านค้า/โปรแกรม") << QString::fromUtf8("ร้าน สุขใจ");
    QTest::newRow("empty description") << "/opt/q/Quorvane" << "";
    QTest::newRow("leading blank, tab and newline") << "/opt/q/Quorvane" << " first\tsecond\nthird";
}

void TestBrevlink::writesValidEntry()
{
    QFETCH(QString, target);
    QFETCH(QString, desc);
    QTemporaryDir dir;
    const QString link = dir.filePath("QuorvaneDemo.desktop");
    QCOMPARE(create(target, link, desc), 1);

    QProcess validate;
    validate.start("desktop-file-validate", {link});
    QVERIFY2(validate.waitForFinished(10000), "desktop-file-validate did not run (package desktop-file-utils)");
    const QString report = QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
    QVERIFY2(validate.exitCode() == 0 && !report.contains("error:"), qPrintable(report));

    const QString entry = readFile(link);
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QCOMPARE(rawValue(entry, "Type"), QStringLiteral("Application"));
    QCOMPARE(unescape(rawValue(entry, "Name")), QStringLiteral("QuorvaneDemo"));
    QCOMPARE(unescape(rawValue(entry, "Comment")), desc);
    QCOMPARE(execArguments(unescape(rawValue(entry, "Exec"))), QStringList{target});
    // Nothing else: no working folder, icon or arguments.
    QVERIFY(!entry.contains("Path=") && !entry.contains("Icon="));
    QCOMPARE(QFileInfo(link).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
}

void TestBrevlink::replacesExistingLink()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("Shop.desktop");
    QCOMPARE(create("/opt/first/Quorvane", link, "first"), 1);
    QCOMPARE(create("/opt/second/Quorvane", link, "second"), 1);
    const QString entry = readFile(link);
    QCOMPARE(rawValue(entry, "Exec"), QStringLiteral("/opt/second/Quorvane"));
    QCOMPARE(rawValue(entry, "Comment"), QStringLiteral("second"));
    // No temporary file left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Shop.desktop"});
}

void TestBrevlink::cannotWrite_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("missing folder") << "missing/Shop.desktop";
    QTest::newRow("link is a folder") << "folder";
    QTest::newRow("empty link") << "";
}

void TestBrevlink::cannotWrite()
{
    QFETCH(QString, link);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    const QString path = link.isEmpty() ? QString() : dir.filePath(link);
    QCOMPARE(create("/opt/q/Quorvane", path, "x"), 0);
    QVERIFY(!QFile::exists(dir.filePath("missing")));
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestBrevlink::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("readonly");
    QVERIFY(QDir(dir.path()).mkdir("readonly"));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString link = folder + "/Shop.desktop";
    int result = -1;
    if (::geteuid() != 0) {
        result = create("/opt/q/Quorvane", link, "x");
    } else {
        // Root writes anywhere: call the library as an unprivileged user.
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        QVERIFY2(!setpriv.isEmpty(), "setpriv (util-linux) is needed to run this as root");
        QProcess p;
        p.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", QStringLiteral(LINKCALL_PATH),
                          "/opt/q/Quorvane", link, "x"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        result = p.exitCode();
    }
    QCOMPARE(result, 0);
    QVERIFY(!QFile::exists(link));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

void TestBrevlink::nullArguments()
{
    QTemporaryDir dir;
    const QByteArray link = dir.filePath("Shop.desktop").toUtf8();
    QCOMPARE(CreateLink(nullptr, link.constData(), "x"), 0);
    QCOMPARE(CreateLink("/opt/q/Quorvane", nullptr, "x"), 0);
    QCOMPARE(CreateLink("", link.constData(), "x"), 0);
    // No description: an empty comment.
    QCOMPARE(CreateLink("/opt/q/Quorvane", link.constData(), nullptr), 1);
    QCOMPARE(rawValue(readFile(dir.filePath("Shop.desktop")), "Comment"), QString());
}

QTEST_GUILESS_MAIN(TestBrevlink)
#include "tst_brevlink.moc"
