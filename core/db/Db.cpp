#include "core/db/Db.h"

#include "core/Tis620.h"

#include <QRegularExpression>
#include <soci/odbc/soci-odbc.h>
#include <soci/soci.h>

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
        detail = fromTis620(QByteArray(reinterpret_cast<const char*>(o->odbc_error_message())));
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

// Text for the server, in the connection's character set.
std::string encode(const QString& text)
{
    const auto bytes = toTis620(text);
    if (!bytes)
        throw DbError(DbError::Kind::TextNotStorable, QStringLiteral("22007"), 1366,
                      QStringLiteral("ข้อความ \"%1\" มีอักขระที่ไม่ใช่อักษรไทยหรืออังกฤษ").arg(text));
    return bytes->toStdString();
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
    return encode(out);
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
        if (v.metaType() == QMetaType::fromType<Money>()) {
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
            strings.push_back(encode(v.toString()));
            pt, soci::use(strings.back());
            return;
        }
    }
};

QVariant cell(const soci::row& r, std::size_t i)
{
    if (r.get_indicator(i) == soci::i_null)
        return QVariant();
    switch (r.get_properties(i).get_data_type()) {
    case soci::dt_string:
        return fromTis620(QByteArray::fromStdString(r.get<std::string>(i)));
    case soci::dt_double:
        return r.get<double>(i);
    case soci::dt_integer:
        return qlonglong(r.get<int>(i));
    case soci::dt_long_long:
        return qlonglong(r.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return qulonglong(r.get<unsigned long long>(i));
    case soci::dt_date: {
        std::tm t = r.get<std::tm>(i);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &t);
        return QString::fromLatin1(buf);
    }
    default:
        return QVariant();
    }
}

// The statement with its values bound; `b` keeps them alive while it runs.
soci::details::prepare_temp_type prepare(soci::session& session, const QString& sql,
                                         const QVariantList& params, Binder& b)
{
    int count = 0;
    const std::string text = namePlaceholders(sql, &count);
    if (count != params.size())
        throw DbError(DbError::Kind::Statement, QString(), 0,
                      QStringLiteral("placeholders and values differ in number"));
    soci::details::prepare_temp_type pt = (session.prepare << text);
    for (const QVariant& v : params)
        b.bind(pt, v);
    return pt;
}

} // namespace

Db::Db(std::unique_ptr<soci::session> session) : session_(std::move(session)) {}

Db::~Db() = default;

namespace {

std::unique_ptr<soci::session> connect(const QString& text)
{
    auto s = std::make_unique<soci::session>();
    try {
        soci::connection_parameters params(*soci::factory_odbc(), text.toStdString());
        // Without this the driver tries to open a logon dialog when the
        // logon is refused, and says only that the dialog failed.
        params.set_option(soci::odbc_option_driver_complete, "0");
        s->open(params);
    } catch (const soci::soci_error& e) {
        throw translate(e, DbError::Kind::Connect);
    }
    return s;
}

} // namespace

std::unique_ptr<Db> Db::open(const QString& connectionString)
{
    // The connection talks TIS-620, the tables' own character set: the
    // driver sizes its read buffers by characters, which in UTF-8 would cut
    // Thai text to a third. (It refuses SET NAMES, hence the key.)
    QString text = connectionString;
    if (!text.contains(QLatin1String("CHARSET="), Qt::CaseInsensitive))
        text += QStringLiteral("CHARSET=tis620;");
    return std::unique_ptr<Db>(new Db(connect(text)));
}

std::unique_ptr<Db> Db::openDataSource(const QString& connectText)
{
    return std::unique_ptr<Db>(new Db(connect(connectText)));
}

ResultSet Db::select(const QString& sql, const QVariantList& params)
{
    ResultSet result;
    try {
        Binder b;
        soci::row r;
        soci::details::prepare_temp_type pt = prepare(*session_, sql, params, b);
        pt, soci::into(r);
        soci::statement st(pt);
        // The row is described at execution, so an empty result has its names too.
        bool more = st.execute(true);
        for (std::size_t i = 0; i < r.size(); ++i)
            result.columns << QString::fromStdString(r.get_properties(i).get_name());
        while (more) {
            QVector<QVariant> values;
            values.reserve(int(r.size()));
            for (std::size_t i = 0; i < r.size(); ++i)
                values << cell(r, i);
            result.rows.emplace_back(result.columns, std::move(values));
            more = st.fetch();
        }
    } catch (const soci::soci_error& e) {
        throw translate(e);
    }
    return result;
}

std::vector<Row> Db::query(const QString& sql, const QVariantList& params)
{
    return select(sql, params).rows;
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
    try {
        Binder b;
        soci::statement st(prepare(*session_, sql, params, b));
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
