#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Messenger.h"
#include "core/db/Db.h"

#include <QString>
#include <QStringList>

namespace qv {

// Brings a shop database up to the schema the program needs: the columns,
// tables and menu rows that a database of an older release lacks. Runs at
// every start, in the login window's load, before anybody logs in; the base
// tables must exist.
//
// Every column, table and menu row is probed on its own right before it is
// added, so a run that stopped halfway is finished by the next one. A data
// copy into a new column (the level prices, the shop row's identity) runs
// only in the run that added that column. The stock-card and cost-history
// tables are built and seeded under a staging name and renamed into place,
// so a seeding that stopped halfway is built again from the start. Terminals
// that start together take turns through a named lock on the server.
class SchemaUpgrade {
public:
    SchemaUpgrade(Db& db, Messenger& messenger, QString appTitle, QString adminUserCode,
                  const Clock& clock, const DateText& dates);

    // How long to wait for another terminal's upgrade, in seconds.
    void setLockTimeout(int seconds) { lockTimeout_ = seconds; }

    // Runs the upgrade; gives the changes made, in order (empty when the
    // database was up to date). Throws DbError when the server refuses a
    // statement or another terminal's upgrade holds the lock too long.
    QStringList run();

    static constexpr int kDefaultLockTimeout = 600;
    static QString stockCardMessage();
    static QString costHistoryMessage();
    // The staging names a table is seeded under before it is renamed.
    static QString stagingName(const QString& table);

private:
    bool columnExists(const QString& table, const QString& column);
    bool tableExists(const QString& table);
    bool menuRowExists(const QString& code);

    // Adds one column when it is missing; `fill` runs only in the run that added it.
    void column(const char* table, const char* column, const char* ddl, const char* fill = nullptr);
    // Adds an index led by the column (and `then` second, when given) when
    // the table has none such.
    void index(const char* table, const char* column, const char* ddl, const char* then = nullptr);
    // An index the statements name in their hints: added under that name
    // when the table has no index of that name.
    void namedIndex(const char* table, const char* name, const char* ddl);
    // Adds one catalogue row when its code is missing; `fill` runs only in
    // the run that added it.
    void menuRow(const char* code, const char* name, const char* fill = nullptr);
    void createTable(const char* table, const QString& ddl);
    // A statement about a table, given the table's quoted name.
    using TableText = QString (*)(const QString& quotedName);
    // Creates the table under its staging name, shows the message, fills it
    // with one set-based statement and renames it into place.
    void createSeededTable(const char* table, TableText ddl, const QString& message, TableText seed);
    void retireUtilityItems();
    void steps();
    void change(const QString& name, const QString& sql, const QVariantList& params = {});

    void lock();
    void unlock();

    Db& db_;
    Messenger& messenger_;
    QString appTitle_;
    QString adminUserCode_;
    const Clock& clock_;
    const DateText& dates_;
    int lockTimeout_ = kDefaultLockTimeout;
    QStringList changes_;
};

} // namespace qv
