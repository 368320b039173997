#include "core/db/Db.h"

#include <QRegularExpression>
#include <soci/odbc/soci-odbc.h>
#include <soci/soci.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>

namespace qv {

namespace {

// The driver's own words, stripped of anything that could carry a secret.
QString scrub(QString text)
{
    static const QRegularExpression pwd(QStringLiteral("PWD=(\\{[^}]*\\}|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(pwd, QStringLiteral("PWD=***"));
    return text.trimmed();
}

DbError translate(const soci::soci_error& e, DbError::Kind fallback = DbError::Kind::Statement)
{
    QString state;
    int native = 0;
    QString detail = QString::fromStdString(e.get_error_message());
    if (auto* o = dynamic_cast<const soci::odbc_soci_error*>(&e)) {
        state = QString::fromLatin1(reinterpret_cast<const char*>(o->odbc_error_code()));
        native = int(o->native_error_code());
        detail = QString::fromUtf8(reinterpret_cast<const char*>(o->odbc_error_message()));
    }
    DbError::Kind kind = fallback;
    // 1366 incorrect string value, 1406 data too long (strict mode).
    if (state == QLatin1String("22007") || state == QLatin1String("22001") || native == 1366
        || native == 1406)
        kind = DbError::Kind::TextNotStorable;
    else if (native == 1062 || native == 1586)
        kind = DbError::Kind::Duplicate;
    return DbError(kind, state, native, scrub(detail));
}

// SOCI names its placeholders; the program writes `?`. Rename each `?` that is
// outside a quoted literal to `:pN`.
std::string namePlaceholders(const QString& sql, int* count)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == QLatin1Char('\\') && i + 1 < sql.size()) {
                out += sql.at(++i);
            } else if (c == quote) {
                if (i + 1 < sql.size() && sql.at(i + 1) == quote)
                    out += sql.at(++i);
                else
                    quote = QChar();
            }
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QStringLiteral(":p%1").arg(++n);
        } else {
            out += c;
        }
    }
    *count = n;
    return out.toStdString();
}

// Holds the bound values alive while a statement runs.
struct Binder {
    std::deque<std::string> strings;
    std::deque<long long> integers;
    std::deque<double> doubles;
    std::deque<soci::indicator> indicators;

    void bind(soci::details::prepare_temp_type& pt, const QVariant& v)
    {
        if (v.isNull() || !v.isValid()) {
            strings.emplace_back();
            indicators.push_back(soci::i_null);
            pt, soci::use(strings.back(), indicators.back());
            return;
        }
        if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>()) {
            strings.push_back(v.value<Money>().toSql().toStdString());
            pt, soci::use(strings.back());
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            integers.push_back(v.toLongLong());
            pt, soci::use(integers.back());
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            doubles.push_back(v.toDouble());
            pt, soci::use(doubles.back());
            return;
        default:
            strings.push_back(v.toString().toUtf8().toStdString());
            pt, soci::use(strings.back());
            return;
        }
    }
};


// One statement handle on the session's connection, freed when it goes.
struct OdbcStatement {
    explicit OdbcStatement(SQLHDBC dbc)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) {
            h = SQL_NULL_HSTMT;
            throw translate(soci::odbc_soci_error(SQL_HANDLE_DBC, dbc, "allocating a statement"));
        }
    }
    ~OdbcStatement()
    {
        if (h != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    DbError error(const char* step) const
    {
        return translate(soci::odbc_soci_error(SQL_HANDLE_STMT, h, step));
    }

    // The value of column c of the fetched row, typed as the data layer
    // hands values out: texts, doubles for decimals, integers, date texts.
    QVariant cell(SQLUSMALLINT c, SQLSMALLINT type) const
    {
        SQLLEN ind = 0;
        switch (type) {
        case SQL_DECIMAL:
        case SQL_NUMERIC:
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_REAL: {
            double d = 0;
            if (!SQL_SUCCEEDED(SQLGetData(h, c, SQL_C_DOUBLE, &d, 0, &ind)))
                throw error("reading");
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(d);
        }
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIT:
        case SQL_BIGINT: {
            SQLBIGINT n = 0;
            if (!SQL_SUCCEEDED(SQLGetData(h, c, SQL_C_SBIGINT, &n, 0, &ind)))
                throw error("reading");
            return ind == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(n));
        }
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT t{};
            if (!SQL_SUCCEEDED(SQLGetData(h, c, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &ind)))
                throw error("reading");
            if (ind == SQL_NULL_DATA)
                return QVariant();
            return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                                     t.hour, t.minute, t.second);
        }
        default:
            return text(c);
        }
    }

    // A text column read in pieces until the driver has no more.
    QVariant text(SQLUSMALLINT c) const
    {
        std::string out;
        char buf[1024];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN r = SQLGetData(h, c, SQL_C_CHAR, buf, sizeof buf, &ind);
            if (r == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(r))
                throw error("reading");
            if (ind == SQL_NULL_DATA)
                return QVariant();
            // A piece that filled the buffer ends in its terminating NUL.
            if (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf))
                out.append(buf, sizeof buf - 1);
            else
                out.append(buf, std::size_t(ind));
            if (r == SQL_SUCCESS)
                break;
        }
        return QString::fromUtf8(out.data(), qsizetype(out.size()));
    }

    SQLHSTMT h = SQL_NULL_HSTMT;
};

// The values bound to a statement's `?`, kept alive while it runs.
struct OdbcParams {
    std::deque<std::string> strings;
    std::deque<SQLBIGINT> integers;
    std::deque<double> doubles;
    std::deque<SQLLEN> lengths;

    void bind(OdbcStatement& st, SQLUSMALLINT n, const QVariant& v)
    {
        SQLRETURN r;
        if (v.isNull() || !v.isValid()) {
            lengths.push_back(SQL_NULL_DATA);
            r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr,
                                 0, &lengths.back());
        } else if (v.metaType() == QMetaType::fromType<Money>()) {
            r = bindText(st, n, v.value<Money>().toSql().toStdString());
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                integers.push_back(SQLBIGINT(v.toLongLong()));
                lengths.push_back(0);
                r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                     &integers.back(), 0, &lengths.back());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                doubles.push_back(v.toDouble());
                lengths.push_back(0);
                r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                     &doubles.back(), 0, &lengths.back());
                break;
            default:
                r = bindText(st, n, v.toString().toUtf8().toStdString());
                break;
            }
        }
        if (!SQL_SUCCEEDED(r))
            throw st.error("binding");
    }

    SQLRETURN bindText(OdbcStatement& st, SQLUSMALLINT n, std::string value)
    {
        strings.push_back(std::move(value));
        std::string& s = strings.back();
        lengths.push_back(SQLLEN(s.size()));
        return SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                std::max<SQLULEN>(1, s.size()), 0, s.data(), SQLLEN(s.size()),
                                &lengths.back());
    }
};

} // namespace

Db::Db(std::unique_ptr<soci::session> session) : session_(std::move(session)) {}

Db::~Db() = default;

std::unique_ptr<Db> Db::open(const QString& connectionString)
{
    auto s = std::make_unique<soci::session>();
    try {
        // The program talks UTF-8; the server converts to the tables' TIS-620.
        // The driver refuses SET NAMES, so the character set is a connection key.
        QString text = connectionString;
        if (!text.contains(QLatin1String("CHARSET="), Qt::CaseInsensitive))
            text += QStringLiteral("CHARSET=utf8mb4;");
        s->open(*soci::factory_odbc(), text.toStdString());
    } catch (const soci::soci_error& e) {
        throw translate(e, DbError::Kind::Connect);
    }
    return std::unique_ptr<Db>(new Db(std::move(s)));
}

std::vector<Row> Db::query(const QString& sql, const QVariantList& params)
{
    int count = 0;
    namePlaceholders(sql, &count);
    if (count != params.size())
        throw DbError(DbError::Kind::Statement, QString(), 0,
                      QStringLiteral("placeholders and values differ in number"));
    // Read through the ODBC handle of the session: SOCI sizes a text buffer
    // by the column's length in characters, which cuts UTF-8 Thai text (three
    // bytes a letter) and leaves stray bytes; SQLGetData reads it whole.
    auto* backend = static_cast<soci::odbc_session_backend*>(session_->get_backend());
    OdbcStatement st(backend->hdbc_);
    const std::string text = sql.toStdString();
    if (!SQL_SUCCEEDED(SQLPrepareA(st.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                   SQLINTEGER(text.size()))))
        throw st.error("preparing");
    OdbcParams bound;
    for (int i = 0; i < params.size(); ++i)
        bound.bind(st, SQLUSMALLINT(i + 1), params.at(i));
    const SQLRETURN run = SQLExecute(st.h);
    if (run != SQL_NO_DATA && !SQL_SUCCEEDED(run))
        throw st.error("executing");

    SQLSMALLINT columns = 0;
    SQLNumResultCols(st.h, &columns);
    std::vector<Row> rows;
    if (columns <= 0)
        return rows;
    QStringList names;
    std::vector<SQLSMALLINT> types;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
        SQLCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColA(st.h, c, name, sizeof name, &nameLength, &type, &size,
                                           &digits, &nullable)))
            throw st.error("describing");
        names << QString::fromUtf8(reinterpret_cast<const char*>(name));
        types.push_back(type);
    }
    for (;;) {
        const SQLRETURN f = SQLFetch(st.h);
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            throw st.error("fetching");
        QVector<QVariant> values;
        values.reserve(columns);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c)
            values << st.cell(c, types[c - 1]);
        rows.emplace_back(names, std::move(values));
    }
    return rows;
}

std::optional<Row> Db::queryOne(const QString& sql, const QVariantList& params)
{
    auto rows = query(sql, params);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

QVariant Db::scalar(const QString& sql, const QVariantList& params)
{
    auto row = queryOne(sql, params);
    return row ? row->value(0) : QVariant();
}

long long Db::exec(const QString& sql, const QVariantList& params)
{
    int count = 0;
    const std::string text = namePlaceholders(sql, &count);
    if (count != params.size())
        throw DbError(DbError::Kind::Statement, QString(), 0,
                      QStringLiteral("placeholders and values differ in number"));
    try {
        Binder b;
        soci::details::prepare_temp_type pt = (session_->prepare << text);
        for (const QVariant& v : params)
            b.bind(pt, v);
        soci::statement st(pt);
        st.execute(true);
        return st.get_affected_rows();
    } catch (const soci::soci_error& e) {
        throw translate(e);
    }
}

long long Db::lastInsertId()
{
    return scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

void Db::begin()
{
    try {
        session_->begin();
        inTransaction_ = true;
    } catch (const soci::soci_error& e) {
        throw translate(e);
    }
}

void Db::commit()
{
    try {
        session_->commit();
        inTransaction_ = false;
    } catch (const soci::soci_error& e) {
        throw translate(e);
    }
}

void Db::rollback()
{
    try {
        session_->rollback();
        inTransaction_ = false;
    } catch (const soci::soci_error& e) {
        inTransaction_ = false;
        throw translate(e);
    }
}

UnitOfWork::UnitOfWork(Db& db) : db_(db)
{
    db_.begin();
}

UnitOfWork::~UnitOfWork()
{
    if (!done_) {
        try {
            db_.rollback();
        } catch (...) {
            // The connection is gone; the server drops the transaction itself.
        }
    }
}

void UnitOfWork::commit()
{
    db_.commit();
    done_ = true;
}

QString quoteIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(DbError::Kind::Identifier, QString(), 0,
                      QStringLiteral("ชื่อ \"%1\" ใช้เป็นชื่อตารางไม่ได้").arg(name));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

} // namespace qv
