#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qv::test {

// A helper program started in a process of its own, with the database's
// connection string in its environment (QV_HELPER_CONNECTION); it belongs to
// `parent`.
inline QProcess* startHelper(QObject* parent, const QString& program, const QString& connection,
                             const QStringList& args)
{
    auto* p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_HELPER_CONNECTION"), connection);
    p->setProcessEnvironment(env);
    p->start(program, args);
    return p;
}

} // namespace qv::test
