// What a newcomer's program folder holds: the sounds and the wallpaper the
// build draws, and the demo's rule for prints on a machine without a printer.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// ok stays false until the whole header has passed, and a reading that fails late may leave other
// members filled. Test ok before using them.
struct WavInfo {
    bool ok = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
};

// Reads a PCM WAV header and the size of its samples.
WavInfo readWav(const QString& path)
{
    WavInfo w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray b = f.readAll();
    // Covers the plain layout alone: a 44-byte header with the format chunk first and the data
    // chunk straight after it. A file with further chunks in between is reported as not ok.
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt ")
        return w;
    // The offsets are fixed and the highest read takes bytes 40 to 43, so the size check above
    // must come first.
    const auto u16 = [&b](int at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    const auto u32 = [&b](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    // Format 1 is uncompressed PCM; the length calculation below holds for that alone.
    if (u16(20) != 1 || b.mid(36, 4) != "data")
        return w;
    w.channels = u16(22);
    w.rate = int(u32(24));
    w.bits = u16(34);
    const quint32 data = u32(40);
    // Refuses an empty or cut-off sample block, and a zero rate or channel count, by which the
    // next step would divide.
    if (data == 0 || int(data) > b.size() - 44 || w.rate == 0 || w.channels == 0)
        return w;
    // Bytes divided by bytes per second: 16000 bytes at 8000 Hz, one channel and 16 bits give
    // 16000 / (8000 * 1 * 2) = 1 second.
    w.seconds = double(data) / (w.rate * w.channels * (w.bits / 8));
    w.ok = true;
    return w;
}

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT

private slots:
    void soundsAreShortPlayableTones_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("a line scanned") << QStringLiteral("Save.wav");
        QTest::newRow("a refusal") << QStringLiteral("Error.wav");
        QTest::newRow("a finished bill") << QStringLiteral("Finish.wav");
    }
    void soundsAreShortPlayableTones()
    {
        QFETCH(QString, file);
        // QV_PROGRAM_DIR is a string literal set by the build, as the wrapping in QStringLiteral
        // requires.
        const WavInfo w = readWav(QDir(QStringLiteral(QV_PROGRAM_DIR)).filePath(file));
        QVERIFY2(w.ok, qPrintable(file));
        QCOMPARE(w.bits, 16);
        QVERIFY(w.rate >= 8000);
        // Short enough for the till: a scan sound must not lag the next scan.
        QVERIFY(w.seconds >= 0.05 && w.seconds <= 1.0);
    }

    void soundsDiffer()
    {
        QByteArray seen[3];
        int i = 0;
        for (const char* name : {"Save.wav", "Error.wav", "Finish.wav"}) {
            QFile f(QDir(QStringLiteral(QV_PROGRAM_DIR)).filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            seen[i++] = f.readAll();
        }
        // Compares the complete files in all three pairs, so one sound copied under two names is
        // caught.
        QVERIFY(seen[0] != seen[1] && seen[1] != seen[2] && seen[0] != seen[2]);
    }

    void wallpaperIsAScreenSizedPicture()
    {
        QImage wall;
        // Naming the format makes Qt decode the file as JPEG, so a picture of another kind under
        // this name fails.
        QVERIFY(wall.load(QDir(QStringLiteral(QV_PROGRAM_DIR)).filePath(QStringLiteral("Wall.jpg")), "JPG"));
        QCOMPARE(wall.size(), QSize(1920, 1080));
    }

    // scripts/printer.sh with a stand-in lpstat first on PATH.
    void previewMarkerWithoutPrinter_data()
    {
        QTest::addColumn<QString>("lpstat");      // what the stand-in prints
        // Null and empty differ here: a null array means that no marker file is made, and isNull()
        // below tells them apart.
        QTest::addColumn<QByteArray>("existing"); // qvn.txt before, or null: none
        QTest::addColumn<bool>("marker");         // qvn.txt after
        QTest::addColumn<bool>("said");           // the one line on standard output
        const QString none = QStringLiteral("echo 'no system default destination'; exit 0");
        // Fails the way a machine without a print scheduler does: text on standard error and exit
        // code 1, with nothing on standard output.
        const QString noScheduler = QStringLiteral("echo 'lpstat: No destinations added.' >&2; exit 1");
        const QString printer = QStringLiteral("echo 'system default destination: Office'");
        QTest::newRow("no default printer: written") << none << QByteArray() << true << true;
        QTest::newRow("no scheduler: written") << noScheduler << QByteArray() << true << true;
        QTest::newRow("default printer: not written") << printer << QByteArray() << false << false;
        // A marker that is already there is left as it is, yet the line is still printed, because
        // the printer is missing all the same.
        QTest::newRow("no printer, marker kept") << none << QByteArray("mine\n") << true << true;
        QTest::newRow("printer, marker kept") << printer << QByteArray("mine\n") << true << false;
    }
    void previewMarkerWithoutPrinter()
    {
        QFETCH(QString, lpstat);
        QFETCH(QByteArray, existing);
        QFETCH(bool, marker);
        QFETCH(bool, said);

        QTemporaryDir bin;
        QTemporaryDir program;
        QFile stand(bin.filePath(QStringLiteral("lpstat")));
        QVERIFY(stand.open(QIODevice::WriteOnly));
        stand.write("#!/bin/sh\n" + lpstat.toUtf8() + "\n");
        stand.close();
        stand.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString markerPath = program.filePath(QStringLiteral("qvn.txt"));
        if (!existing.isNull()) {
            QFile m(markerPath);
            QVERIFY(m.open(QIODevice::WriteOnly));
            m.write(existing);
        }

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral(QV_SOURCE_DIR "/scripts/printer.sh"), program.path()});
        // Also fails if bash could not be started or the script takes longer than 10 seconds.
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        // Counting line ends checks for exactly one line of output, or none.
        QCOMPARE(out.count('\n'), said ? 1 : 0);

        QCOMPARE(QFile::exists(markerPath), marker);
        if (!existing.isNull()) {
            QFile m(markerPath);
            QVERIFY(m.open(QIODevice::ReadOnly));
            // The marker must keep its bytes, not merely exist: "mine\n" before and after.
            QCOMPARE(m.readAll(), existing);
        }
    }
};

QTEST_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
