#pragma once

#include "core/report/ReportError.h"
#include "core/report/ReportRequest.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace qv {
class Db;
struct AppState;
}

namespace qv::report {

// Prefixes of the per-terminal scratch tables.
inline constexpr const char* kRepTemp = "zz_reptemp_";
inline constexpr const char* kRepRaw = "zz_repraw_";
inline constexpr const char* kRepRaw1 = "zz_repraw1_";
inline constexpr const char* kRepRaw2 = "zz_repraw2_";
inline constexpr const char* kRepRaw3 = "zz_repraw3_";
inline constexpr const char* kBillTemp = "zz_billtemp_";

// A table, column or database name quoted for a statement by the one
// identifier helper; throws ReportError(kErrIdentifier) when it is not plain.
QString quotedName(const QString& name);

// A scratch table's name: the prefix and the terminal code in lower case
// (an empty code leaves the bare prefix). Throws ReportError(kErrIdentifier)
// when that is not a plain name (letters, digits, underscore).
QString scratchTableName(const QString& prefix, const QString& terminalCode);

// "DSN=QVNRep;UID=<user>;PWD=<password>;DATABASE=<database>;" with the
// program's logon, then "SERVER=<host>;PORT=<port>;" of the program's own
// connection and its time-outs ("CONN_TIMEOUT=5;READ_TIMEOUT=30;
// WRITE_TIMEOUT=30;"); a value holding ';', '{' or '}' is braced so it
// cannot add keys. withDatabase false leaves the database part empty (those prints
// name the database in their query).
QString reportConnectText(const AppState& state, bool withDatabase = true);

// The engine properties every report dialog and document print sets, in
// the frame's order: destination preview, window state maximised, the title,
// window left and top 0, the connect text, and the template in the program
// folder. The caller adds the formulas and the query. withDatabase false
// leaves the connect text's database part empty (the document prints).
ReportRequest reportFrameRequest(const AppState& state, const QString& windowTitle,
                                 const QString& templateFile, const QString& programFolder,
                                 bool withDatabase = true);

// The one query over a staged table: "SELECT a.`c1`, a.`c2` FROM `db`.`table` a".
QString stagedQuery(const QString& dbName, const QString& table, const QString& alias,
                    const QStringList& columns);

// The staging steps of a print, run one by one on the server (no
// transaction: the DDL would end one anyway). Failures throw ReportError
// carrying the server's error number.
class Staging {
public:
    explicit Staging(Db& db) : db_(db) {}

    // "Drop Table If Exists <name>;"
    void drop(const QString& table);
    // "Create Table <name> SELECT <selection>" with the user's values bound.
    void create(const QString& table, const QString& selection, const QVariantList& params = {});
    // Any other statement of a print (inserts into a shared table, an added column).
    void exec(const QString& sql, const QVariantList& params = {});
    // A number the print needs (a discount total); NULL gives 0.
    QString sumText(const QString& sql, const QVariantList& params = {});

private:
    Db& db_;
};

// The formulas several prints share, as their texts are set:
// "xDateBeg='<as typed>'", "xDateEnd='<as typed>'", "OrgName='<name>';",
// "OrgAddress='<address>';", "xDiscount=<plain decimal>;" and
// "xBaht='('+'<amount in Thai words>'+')'". Apostrophes inside a value are
// doubled so it reaches the template whole.
QString dateBegFormula(const QString& typed);
QString dateEndFormula(const QString& typed);
QString orgNameFormula(const AppState& state);
QString orgAddressFormula(const AppState& state);
QString discountFormula(const QString& plainDecimal);
QString bahtFormula(const QString& words);

// Runs the steps of a print and gives the failure that ended them, if any:
// a ReportError as thrown, a database error with its server number, any
// other failure under kErrStatement.
std::optional<ReportError> guardReportRun(const std::function<void()>& steps);

} // namespace qv::report
