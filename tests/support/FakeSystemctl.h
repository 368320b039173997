#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// A stand-in `systemctl`, first on PATH while the object lives (there is no
// systemd here). "list-units" prints the file `listing` and exits with the
// number in `exit` (0 when missing); "start" copies `listing.started` over
// `listing` when it exists. Every call's arguments are logged, one line each.
class FakeSystemctl {
public:
    FakeSystemctl()
    {
        oldPath_ = qgetenv("PATH");
        QFile script(dir_.filePath(QStringLiteral("systemctl")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n"
                     "d=$(dirname \"$0\")\n"
                     "echo \"$*\" >> \"$d/calls.log\"\n"
                     "case \"$1\" in\n"
                     "  list-units) [ -f \"$d/listing\" ] && cat \"$d/listing\"; exit $(cat \"$d/exit\" 2>/dev/null || echo 0) ;;\n"
                     "  start) [ -f \"$d/listing.started\" ] && cp \"$d/listing.started\" \"$d/listing\"; exit 0 ;;\n"
                     "esac\n"
                     "exit 1\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", dir_.path().toLocal8Bit() + ':' + oldPath_);
    }
    ~FakeSystemctl() { qputenv("PATH", oldPath_); }
    FakeSystemctl(const FakeSystemctl&) = delete;
    FakeSystemctl& operator=(const FakeSystemctl&) = delete;

    void setListing(const QByteArray& text) { write(QStringLiteral("listing"), text); }
    void setListingAfterStart(const QByteArray& text) { write(QStringLiteral("listing.started"), text); }
    void setExitCode(int code) { write(QStringLiteral("exit"), QByteArray::number(code)); }
    // Only the stand-in's folder on PATH: systemctl cannot be found at all.
    void hide() { QFile::remove(dir_.filePath(QStringLiteral("systemctl"))); qputenv("PATH", dir_.path().toLocal8Bit()); }

    QStringList calls() const
    {
        QFile log(dir_.filePath(QStringLiteral("calls.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
    }

    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace qv::test
