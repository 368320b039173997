#include "core/db/Db.h"

#include "core/Startup.h"
#include "core/Tis620.h"

#include <QRegularExpression>
#include <soci/odbc/soci-odbc.h>
#include <soci/soci.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <limits>
#include <optional>
#include <thread>

namespace qv {

namespace {

// The client's codes for a link that broke: server gone away, lost during a
// query or at the handshake, and the ODBC states of a broken link or a
// time-out.
bool linkBroken(const QString& state, int native)
{
    return native == 2006 || native == 2013 || native == 2055 || state == QLatin1String("08S01")
        || state == QLatin1String("08003") || state == QLatin1String("HYT00");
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
    else if (fallback != DbError::Kind::Connect && linkBroken(state, native))
        kind = DbError::Kind::ConnectionLost;
    return DbError(kind, state, native, scrubSecrets(detail));
}

// Text for the server, in the connection's character set. The message says
// what is wrong, never the text itself (it may be long, or hold what the
// message box cannot show).
std::string encode(const QString& text)
{
    const auto bytes = toTis620(text);
    if (!bytes)
        throw DbError(DbError::Kind::TextNotStorable, QStringLiteral("22007"), 1366,
                      QStringLiteral("มีอักขระที่ไม่ใช่อักษรไทยหรืออังกฤษ"));
    if (hasControlCharacter(text))
        throw DbError(DbError::Kind::TextNotStorable, QStringLiteral("22007"), 1366,
                      QStringLiteral("มีอักขระควบคุมที่พิมพ์ไม่ได้"));
    return bytes->toStdString();
}

// A key's value in a connect text, such as READ_TIMEOUT=30.
QString connectValue(const QString& text, const QString& key)
{
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*([^;]*)").arg(key),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The message of a connection that cannot be opened: the server and its port.
QString serverNotFound(const QString& connectText)
{
    QString host = connectValue(connectText, QStringLiteral("SERVER"));
    if (host.startsWith(QLatin1Char('{')) && host.endsWith(QLatin1Char('}')))
        host = host.mid(1, host.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    bool ok = false;
    const int port = connectValue(connectText, QStringLiteral("PORT")).toInt(&ok);
    return serverNotFoundText(host, ok ? port : 3306);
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

// How a value is bound: as text (NULL too, by its indicator), a whole
// number or a double.
enum class ValueKind { Text, Integer, Double };

ValueKind kindOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid() || v.metaType() == QMetaType::fromType<Money>())
        return ValueKind::Text;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Double;
    default:
        return ValueKind::Text;
    }
}

// A value of the text kind that is not NULL, as the server gets it.
std::string boundText(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toSql().toStdString();
    return encode(v.toString());
}

// Holds the bound values alive while a statement runs.
struct Binder {
    std::deque<std::string> strings;
    std::deque<long long> integers;
    std::deque<double> doubles;
    std::deque<soci::indicator> indicators;

    void bind(soci::details::prepare_temp_type& pt, const QVariant& v)
    {
        switch (kindOf(v)) {
        case ValueKind::Integer:
            integers.push_back(v.toLongLong());
            pt, soci::use(integers.back());
            return;
        case ValueKind::Double:
            doubles.push_back(v.toDouble());
            pt, soci::use(doubles.back());
            return;
        case ValueKind::Text:
            if (v.isNull() || !v.isValid()) {
                strings.emplace_back();
                indicators.push_back(soci::i_null);
                pt, soci::use(strings.back(), indicators.back());
            } else {
                strings.push_back(boundText(v));
                pt, soci::use(strings.back());
            }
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

// The statement's text for the server, its placeholders counted against
// its values.
std::string statementText(const QString& sql, const QVariantList& params)
{
    int count = 0;
    std::string text = namePlaceholders(sql, &count);
    if (count != params.size())
        throw DbError(DbError::Kind::Statement, QString(), 0,
                      QStringLiteral("placeholders and values differ in number"));
    return text;
}

// The statement with its values bound; `b` keeps them alive while it runs.
soci::details::prepare_temp_type prepare(soci::session& session, const QString& sql,
                                         const QVariantList& params, Binder& b)
{
    soci::details::prepare_temp_type pt = (session.prepare << statementText(sql, params));
    for (const QVariant& v : params)
        b.bind(pt, v);
    return pt;
}

// The rows of a statement just executed (`more` as execute() or the last
// fetch answered, and left as the last fetch answers), at most `limit` of
// them, with the column names, which the row has from its execution on.
ResultSet readRows(soci::statement& st, const soci::row& r, bool& more,
                   std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    ResultSet result;
    for (std::size_t i = 0; i < r.size(); ++i)
        result.columns << QString::fromStdString(r.get_properties(i).get_name());
    while (more && result.rows.size() < limit) {
        QVector<QVariant> values;
        values.reserve(int(r.size()));
        for (std::size_t i = 0; i < r.size(); ++i)
            values << cell(r, i);
        result.rows.emplace_back(result.columns, std::move(values));
        more = st.fetch();
    }
    return result;
}

} // namespace

Db::Db(std::unique_ptr<soci::session> session, QString connectText)
    : session_(std::move(session)), connectText_(std::move(connectText))
{
    bool ok = false;
    const int read = connectValue(connectText_, QStringLiteral("READ_TIMEOUT")).toInt(&ok);
    readTimeoutMs_ = ok && read > 0 ? read * 1000 : 0;
    readConnectionId();
}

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
    return std::unique_ptr<Db>(new Db(connect(text), text));
}

std::unique_ptr<Db> Db::openDataSource(const QString& connectText)
{
    return std::unique_ptr<Db>(new Db(connect(connectText), connectText));
}

namespace {

// A connection idle this long is asked whether it still lives before a
// statement that could not be run again safely.
constexpr qint64 kProbeAfterIdleMs = 1000;

// What the user is told of work the server is known not to have stored.
const QString kNotStored = QStringLiteral("รายการนี้ยังไม่ได้บันทึก ให้ลองทำใหม่อีกครั้ง");

} // namespace

void Db::readConnectionId()
{
    try {
        soci::row r;
        *session_ << "SELECT CONNECTION_ID()", soci::into(r);
        connectionId_ = cell(r, 0).toLongLong();
    } catch (const soci::soci_error& e) {
        throw translate(e, DbError::Kind::Connect);
    }
    sinceLastUse_.start();
}

void Db::reconnect()
{
    std::unique_ptr<soci::session> fresh;
    try {
        fresh = connect(connectText_);
    } catch (const DbError& e) {
        broken_ = true;
        throw DbError(DbError::Kind::Connect, e.sqlState(), e.nativeCode(),
                      serverNotFound(connectText_) + QLatin1Char('\n') + e.detail());
    }
    // The old connection goes; the server drops whatever it had open.
    session_.swap(fresh);
    fresh.reset();
    isolation_.reset();
    inTransaction_ = false;
    broken_ = false;
    readConnectionId();
}

void Db::prepareToRun(bool probeWhenIdle)
{
    if (pinned())
        return;
    if (!broken_ && probeWhenIdle && sinceLastUse_.isValid() && sinceLastUse_.elapsed() >= kProbeAfterIdleMs)
        broken_ = !session_->is_connected();
    if (broken_)
        reconnect();
}

DbError Db::lost(const DbError& cause, qint64 elapsedMs, bool changedNothing)
{
    broken_ = true;
    const bool timedOut = cause.sqlState() == QLatin1String("HYT00")
        || (readTimeoutMs_ > 0 && elapsedMs + 250 >= readTimeoutMs_);
    return DbError(timedOut ? DbError::Kind::Timeout : DbError::Kind::ConnectionLost, cause.sqlState(),
                   cause.nativeCode(),
                   inTransaction_ || changedNothing ? kNotStored
                                                    : QStringLiteral("ไม่ทราบว่ารายการนี้บันทึกแล้วหรือไม่ ให้ตรวจสอบก่อนทำซ้ำ"));
}

// Runs one statement. A broken link inside a transaction ends it; outside one
// a statement that changes nothing (`repeatable`) runs once more on a
// reopened connection, any other is reported, and the next one reopens.
template <typename Work>
auto Db::guarded(bool repeatable, Work&& work) -> decltype(work())
{
    if (broken_ && pinned())
        throw lost(DbError(DbError::Kind::ConnectionLost, QStringLiteral("08S01"), 2013, QString()), 0, true);
    prepareToRun(!repeatable);
    QElapsedTimer t;
    t.start();
    try {
        auto result = work();
        sinceLastUse_.restart();
        return result;
    } catch (const soci::soci_error& e) {
        const DbError error = translate(e);
        if (!isConnectionLost(error))
            throw error;
        const DbError failure = lost(error, t.elapsed(), repeatable);
        if (pinned() || !repeatable || failure.kind() == DbError::Kind::Timeout)
            throw failure;
    }
    reconnect();
    try {
        auto result = work();
        sinceLastUse_.restart();
        return result;
    } catch (const soci::soci_error& e) {
        const DbError error = translate(e);
        if (isConnectionLost(error))
            throw lost(error, t.elapsed(), repeatable);
        throw error;
    }
}

ResultSet Db::select(const QString& sql, const QVariantList& params)
{
    return guarded(true, [&] {
        Binder b;
        soci::row r;
        soci::details::prepare_temp_type pt = prepare(*session_, sql, params, b);
        pt, soci::into(r);
        soci::statement st(pt);
        // The row is described at execution, so an empty result has its names too.
        bool more = st.execute(true);
        return readRows(st, r, more);
    });
}

void Db::selectInPieces(const QString& sql, int pieceRows, const std::function<bool(ResultSet&&)>& take)
{
    guarded(false, [&] {
        Binder b;
        soci::row r;
        soci::details::prepare_temp_type pt = prepare(*session_, sql, {}, b);
        pt, soci::into(r);
        soci::statement st(pt);
        bool more = st.execute(true);
        // A piece at a time; an empty result is one empty piece.
        for (;;) {
            ResultSet piece = readRows(st, r, more, std::size_t(std::max(pieceRows, 1)));
            if (!take(std::move(piece)) || !more)
                break;
        }
        return 0;
    });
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
    return guarded(false, [&] {
        Binder b;
        soci::statement st(prepare(*session_, sql, params, b));
        st.execute(true);
        return (long long)st.get_affected_rows();
    });
}

long long Db::lastInsertId()
{
    return scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

void Db::begin(Isolation isolation)
{
    // Nothing is open yet, so a link found broken here is reopened and the
    // transaction begins on the fresh one, its isolation set anew. The
    // session keeps the level, so it is sent only when it changes.
    guarded(true, [&] {
        if (isolation_ != isolation) {
            *session_ << (isolation == Isolation::ReadCommitted
                              ? "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"
                              : "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
            isolation_ = isolation;
        }
        session_->begin();
        return 0;
    });
    inTransaction_ = true;
}

void Db::commit()
{
    if (broken_) {
        inTransaction_ = false;
        throw lost(DbError(DbError::Kind::ConnectionLost, QStringLiteral("08S01"), 2013, QString()), 0, true);
    }
    QElapsedTimer t;
    t.start();
    try {
        session_->commit();
        inTransaction_ = false;
        sinceLastUse_.restart();
    } catch (const soci::soci_error& e) {
        const DbError error = translate(e);
        if (!isConnectionLost(error))
            throw error;
        const DbError failure = lost(error, t.elapsed(), false);
        inTransaction_ = false;
        lostCommitConnection_ = connectionId_;
        throw failure;
    }
}

void Db::rollback()
{
    if (broken_) {
        // The server drops the transaction of a connection it lost.
        inTransaction_ = false;
        return;
    }
    try {
        session_->rollback();
        inTransaction_ = false;
    } catch (const soci::soci_error& e) {
        inTransaction_ = false;
        const DbError error = translate(e);
        if (isConnectionLost(error))
            broken_ = true;
        throw error;
    }
}

bool Db::resolveUnknownCommit(const CommitCheck& check)
{
    prepareToRun(true);
    if (lostCommitConnection_ != 0) {
        // The lost session must be over before its rows are looked for: its
        // COMMIT has then either run whole or not at all.
        try {
            exec(QStringLiteral("KILL CONNECTION %1").arg(lostCommitConnection_));
        } catch (const DbError&) {
            // already gone (unknown thread)
        }
        QElapsedTimer waited;
        waited.start();
        const qint64 limit = std::max<qint64>(readTimeoutMs_, 5000);
        while (scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"),
                      {lostCommitConnection_})
                   .toLongLong()
               > 0) {
            if (waited.elapsed() > limit)
                throw DbError(DbError::Kind::Timeout, QString(), 0,
                              QStringLiteral("การทำงานเดิมบนฐานข้อมูลยังไม่จบ"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        lostCommitConnection_ = 0;
    }
    return check(*this);
}

bool Db::settleLostCommit(const CommitCheck& check, const DbError& cause)
{
    try {
        return resolveUnknownCommit(check);
    } catch (const DbError&) {
        throw CommitOutcomeUnknown(cause);
    }
}

UnitOfWork::UnitOfWork(Db& db) : db_(db)
{
    db_.begin();
}

UnitOfWork::UnitOfWork(Db& db, CommitCheck check) : db_(db), check_(std::move(check))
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
    try {
        db_.commit();
    } catch (const DbError& e) {
        // A link already broken before the COMMIT left nothing to commit;
        // only a COMMIT sent on this connection has an unknown outcome.
        if (!isConnectionLost(e) || db_.lostCommitConnection_ != db_.connectionId_)
            throw;
        // The COMMIT went out and no answer came back: stored or not, this
        // connection has nothing left to roll back.
        done_ = true;
        if (!check_)
            throw CommitOutcomeUnknown(e);
        if (!db_.settleLostCommit(check_, e))
            throw DbError(e.kind(), e.sqlState(), e.nativeCode(), kNotStored);
        return;
    }
    done_ = true;
}

CommitCheck rowsAsLeft(Db& db, const QString& sql, const QVariantList& params)
{
    std::vector<Row> left = db.query(sql, params);
    return [sql, params, left = std::move(left)](Db& fresh) {
        const std::vector<Row> now = fresh.query(sql, params);
        if (now.size() != left.size())
            return false;
        for (std::size_t r = 0; r < now.size(); ++r) {
            if (now[r].size() != left[r].size())
                return false;
            for (int c = 0; c < now[r].size(); ++c)
                if (now[r].value(c) != left[r].value(c))
                    return false;
        }
        return true;
    };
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
