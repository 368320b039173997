/*
 * Lets tests check what was printed: it waits for the print queue to empty, turns the PDF into
 * text with pdftotext, and compares Thai text by a reduced form that ignores marks and spacing.
 */
#include "support/PrintedText.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace qv::test {

namespace {

// Output is returned even on failure; only `ok` tells a clean exit from a crash, an error code or
// the 60-second limit.
QString run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool queueEmpty()
{
    bool ok = false;
    const QString jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &ok);
    // A failed lpstat counts as not empty, so it never passes for a finished job.
    return ok && jobs.trimmed().isEmpty();
}

} // namespace

QString pdfText(const QString& pdfPath)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}

QString thaiSkeleton(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The fonts give their variant glyphs code points U+F700..U+F71A:
        // two are tail-less consonants, the others marks.
        if (u == 0xF700) {
            out += QChar(char16_t(0x0E10));
            continue;
        }
        if (u == 0xF70F) {
            out += QChar(char16_t(0x0E0D));
            continue;
        }
        if (c.isSpace() || u == 0x0E31 || (u >= 0x0E34 && u <= 0x0E3A) || (u >= 0x0E47 && u <= 0x0E4E)
            || (u >= 0xF700 && u <= 0xF71A))
            continue;
        // U+0E33 becomes U+0E32, so it matches text holding the pair U+0E4D U+0E32, whose mark was
        // dropped above.
        out += u == 0x0E33 ? QChar(char16_t(0x0E32)) : c;
    }
    return out;
}

bool containsThai(const QString& haystack, const QString& needle)
{
    return thaiSkeleton(haystack).contains(thaiSkeleton(needle));
}

QString printedFile()
{
    return qEnvironmentVariable("QV_TEST_PRINT_FILE");
}

void clearPrinted()
{
    // Needed before a new job, or printedText() could take the earlier file for it.
    QFile::remove(printedFile());
}

QString printedText(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    const QString file = printedFile();
    while (t.elapsed() < timeoutMs) {
        // A non-empty file may still be growing, hence the queue check too. After the time-out,
        // whatever file exists is read anyway.
        if (QFileInfo::exists(file) && QFileInfo(file).size() > 0 && queueEmpty())
            break;
        QThread::msleep(100);
    }
    if (!QFileInfo::exists(file))
        return QString();
    return pdfText(file);
}

bool nothingPrinted()
{
    return queueEmpty() && !QFileInfo::exists(printedFile());
}

} // namespace qv::test
