/*
 * Builds the pieces a report print is made of: checked table names, the connect text, the query
 * over the staged table, the formula texts and the staging statements. Names go through
 * quotedName, which turns the database layer's DbError into ReportError, and Staging does the same
 * for statements that fail on the server. A print drops its scratch table, creates it again from a
 * selection, then hands the engine a request with the stagedQuery text. guardReportRun is the
 * outer frame that turns what the steps throw into a returned value.
 */
#include "core/report/ReportRun.h"

#include "core/AppState.h"
#include "core/ConnectionString.h"
#include "core/Money.h"
#include "core/OdbcSetup.h"
#include "core/db/Db.h"
#include "core/report/Formula.h"

#include <QDir>
#include <QFileInfo>

namespace qv::report {

// Only the presence of qvn.txt in the program folder counts; its content is not read. The check is
// made afresh at each call.
Destination destinationByMarker(const QString& programFolder)
{
    return QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("qvn.txt"))) ? Destination::Preview
                                                                                      : Destination::Printer;
}

QString quotedName(const QString& name)
{
    try {
        return quoteIdentifier(name);
    } catch (const DbError& e) {
        throw ReportError::fromDb(e);
    }
}

namespace {

// Runs the quoting helper only for its check and returns the name unquoted, for names that are
// joined or written bare.
QString plainName(const QString& name)
{
    quotedName(name);
    return name;
}

} // namespace

QString scratchTableName(const QString& prefix, const QString& terminalCode)
{
    return plainName(prefix + terminalCode.toLower());
}

ReportRequest reportFrameRequest(const AppState& state, const QString& windowTitle,
                                 const QString& templateFile, const QString& programFolder, bool withDatabase)
{
    ReportRequest r;
    r.destination = Destination::Preview;
    r.windowState = 2;
    r.windowTitle = windowTitle;
    r.windowLeft = 0;
    r.windowTop = 0;
    r.connect = reportConnectText(state, withDatabase);
    // filePath leaves an absolute templateFile as it is, so only relative names land in the
    // program folder.
    r.reportFileName = QDir(programFolder).filePath(templateFile);
    return r;
}

QString reportConnectText(const AppState& state, bool withDatabase)
{
    // The data source holds the server of whichever copy of the program
    // started last; the keys given here win over it, so a print reads the
    // server this program's own connection reads, with its time-outs.
    ConnectionSettings waits;
    waits.connectTimeout = state.connectTimeout;
    waits.readTimeout = state.readTimeout;
    waits.writeTimeout = state.writeTimeout;
    return QStringLiteral("DSN=") + QLatin1String(kReportDsn) + QStringLiteral(";UID=")
        + odbcValue(state.dbUser) + QStringLiteral(";PWD=") + odbcValue(state.dbPassword)
        + QStringLiteral(";DATABASE=") + (withDatabase ? odbcValue(state.dbName) : QString())
        + QStringLiteral(";SERVER=") + odbcValue(state.serverHost) + QStringLiteral(";PORT=")
        + QString::number(state.serverPort) + QLatin1Char(';') + timeoutOptions(waits);
}

QString stagedQuery(const QString& dbName, const QString& table, const QString& alias,
                    const QStringList& columns)
{
    // The alias is written into the statement without quotes, so it must pass the plain name check
    // first. The column list must not be empty, or nothing would stand between SELECT and FROM.
    plainName(alias);
    QStringList list;
    for (const QString& c : columns)
        list << alias + QLatin1Char('.') + quotedName(c);
    return QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + quotedName(dbName) + QLatin1Char('.') + quotedName(table) + QLatin1Char(' ') + alias;
}

QString dateBegFormula(const QString& typed)
{
    // The false leaves out the closing ';' that the organisation formulas carry.
    return textFormula(QStringLiteral("xDateBeg"), typed, false);
}

QString dateEndFormula(const QString& typed)
{
    return textFormula(QStringLiteral("xDateEnd"), typed, false);
}

QString orgNameFormula(const AppState& state)
{
    return textFormula(QStringLiteral("OrgName"), state.shopSettings.receiptName);
}

QString orgAddressFormula(const AppState& state)
{
    return textFormula(QStringLiteral("OrgAddress"), state.shopSettings.receiptAddress);
}

QString discountFormula(const QString& plainDecimal)
{
    return numberFormula(QStringLiteral("xDiscount"), plainDecimal);
}

QString bahtFormula(const QString& words)
{
    return QStringLiteral("xBaht='('+") + formulaText(words) + QStringLiteral("+')'");
}

void Staging::drop(const QString& table)
{
    exec(QStringLiteral("Drop Table If Exists ") + quotedName(table) + QLatin1Char(';'));
}

void Staging::create(const QString& table, const QString& selection, const QVariantList& params)
{
    // The selection goes in as it stands, starting right after SELECT, so values belong in params.
    // The statement fails when the table exists, so drop() has to run before it.
    exec(QStringLiteral("Create Table ") + quotedName(table) + QStringLiteral(" SELECT ") + selection, params);
}

void Staging::exec(const QString& sql, const QVariantList& params)
{
    try {
        db_.exec(sql, params);
    } catch (const DbError& e) {
        throw ReportError::fromDb(e);
    }
}

QString Staging::sumText(const QString& sql, const QVariantList& params)
{
    try {
        const QVariant v = db_.scalar(sql, params);
        if (v.isNull() || !v.isValid())
            return QStringLiteral("0");
        // A double is converted directly because its text form can use an exponent, such as 1e+06
        // for a million. Other types are read from their text, and text that Money cannot parse
        // gives a default Money.
        if (v.typeId() == QMetaType::Double)
            return Money::fromDouble(v.toDouble()).toSql();
        return Money::parse(v.toString()).value_or(Money()).toSql();
    } catch (const DbError& e) {
        throw ReportError::fromDb(e);
    }
}

std::optional<ReportError> guardReportRun(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const ReportError& e) {
        return e;
    } catch (const DbError& e) {
        // Handlers are tried in order, so the two specific types must stand before std::exception
        // or the server's error number could be lost. Something thrown that is not a
        // std::exception still passes through.
        return ReportError::fromDb(e);
    } catch (const std::exception& e) {
        return ReportError(kErrStatement, QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

} // namespace qv::report
