/*
 * Holds the database error values and masks passwords in driver text. userMessage() picks a Thai
 * headline from the kind, for Statement from the server codes too, and adds the detail below it.
 */
#include "core/db/DbError.h"

#include <QRegularExpression>

namespace qv {

QString scrubSecrets(QString text)
{
    // The braced form is tried first because its value may hold semicolons: "PWD={a;b}};c};UID=x"
    // becomes "PWD=***;UID=x". With no closing brace the match runs to the end of the text.
    static const QRegularExpression pwd(QStringLiteral("PWD=(\\{(?:[^}]|\\}\\})*\\}?|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    text.replace(pwd, QStringLiteral("PWD=***"));
    return text.trimmed();
}

// The base class is initialized before the members, so what() gets its copy of `detail` before
// detail_ moves it away.
DbError::DbError(Kind kind, QString sqlState, int nativeCode, QString detail)
    : std::runtime_error(detail.toStdString()), kind_(kind), sqlState_(std::move(sqlState)),
      nativeCode_(nativeCode), detail_(std::move(detail))
{
}

QString DbError::userMessage() const
{
    QString head;
    switch (kind_) {
    case Kind::Connect:
        head = QStringLiteral("ไม่สามารถติดต่อฐานข้อมูลได้");
        break;
    case Kind::TextNotStorable:
        head = QStringLiteral("ข้อความมีอักขระที่ระบบบันทึกไม่ได้ หรือยาวเกินไป ยังไม่ได้บันทึกข้อมูล");
        break;
    case Kind::Duplicate:
        head = QStringLiteral("มีรหัสนี้อยู่แล้วในระบบ ยังไม่ได้บันทึกข้อมูล");
        break;
    case Kind::Identifier:
        head = QStringLiteral("ชื่อตารางไม่ถูกต้อง");
        break;
    case Kind::Statement:
        // A deadlock that outlived its retries, or a lock wait that ran out:
        // another terminal holds the same rows; the transaction is gone whole.
        if (nativeCode_ == 1213 || nativeCode_ == 1205 || sqlState_ == QLatin1String("40001"))
            head = QStringLiteral("เครื่องอื่นกำลังบันทึกข้อมูลชุดเดียวกันอยู่ ยังไม่ได้บันทึกรายการนี้ ให้ลองทำใหม่อีกครั้ง");
        else
            head = QStringLiteral("ฐานข้อมูลแจ้งข้อผิดพลาด");
        break;
    case Kind::ConnectionLost:
        head = QStringLiteral("การเชื่อมต่อกับฐานข้อมูลขาดหาย");
        break;
    case Kind::Timeout:
        head = QStringLiteral("ฐานข้อมูลไม่ตอบภายในเวลาที่กำหนด");
        break;
    }
    if (detail_.isEmpty())
        return head;
    return head + QStringLiteral("\n") + detail_;
}

// Any cause but a time-out becomes ConnectionLost, so isConnectionLost() holds for this error too.
// The cause's own detail gives way to the advice to check first.
CommitOutcomeUnknown::CommitOutcomeUnknown(const DbError& cause)
    : DbError(cause.kind() == Kind::Timeout ? Kind::Timeout : Kind::ConnectionLost, cause.sqlState(),
              cause.nativeCode(),
              QStringLiteral("ไม่ทราบว่าข้อมูลชุดนี้บันทึกแล้วหรือไม่ ให้ตรวจสอบก่อนทำรายการซ้ำ"))
{
}

} // namespace qv
