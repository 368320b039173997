/*
 * Loads, checks and stores the shop-wide settings, held in the digitset row whose ClientIP is
 * 'localhost'. Two column lists fix the positions of the texts and switches, and the loading,
 * writing, messages and refresh of the running state all rely on those positions. The insert
 * method is for a shop row that does not exist yet and update for one that does; each gives false
 * and writes nothing in the opposite case. Neither runs checkSettings, so values have to be
 * checked before they are passed in.
 */
#include "admin/ShopSettingsStore.h"

#include "core/db/Db.h"

#include <QStringList>

namespace qv {

namespace {

// Fixed text, so it can go straight into the SQL. The row that insert writes has to match this
// condition, or load would not find it.
const char* const kShopRow = "ClientIP = 'localhost'";

int flag(bool on)
{
    return on ? 1 : 0;
}

// Only 0 to 9 pass, where QChar::isDigit would also take Thai digits. An empty text gives true, so
// checkSettings tests for empty first.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// What a write of the shop row runs before its COMMIT: should the answer be
// lost, the columns written read on a fresh connection as it left them.
CommitCheck shopRowAsLeft(Db& db, const QStringList& columns)
{
    // Ordering by id gives the rows a fixed sequence, so two reads can be compared even if more
    // than one row matches.
    return rowsAsLeft(db,
                      QStringLiteral("SELECT %1 FROM digitset WHERE %2 ORDER BY id")
                          .arg(columns.join(QStringLiteral(", ")), QLatin1String(kShopRow)),
                      {});
}

} // namespace

// The position is the contract: entry i names the column of texts[i], and the message for an empty
// box i stands at the same index in settingsProblemText. Entries 15 and 16 are also read by number
// in refreshSavedSettings, so a change of order here has to be made there too.
const std::array<QString, ShopSettingsValues::kTexts>& shopTextColumns()
{
    static const std::array<QString, ShopSettingsValues::kTexts> columns = {
        QStringLiteral("GroupCode"),    QStringLiteral("ProductCode"),    QStringLiteral("VenderCode"),
        QStringLiteral("CustoCode"),    QStringLiteral("BillNumber"),     QStringLiteral("NoteNumber"),
        QStringLiteral("DiscVender"),   QStringLiteral("DiscCustomer"),   QStringLiteral("PaidDocNo"),
        QStringLiteral("ReceiveDocNo"), QStringLiteral("ReceiptName"),    QStringLiteral("ReceiptAddress"),
        QStringLiteral("TaxName"),      QStringLiteral("TaxAddress"),     QStringLiteral("TaxID"),
        QStringLiteral("BillCash"),     QStringLiteral("BillCredit")};
    return columns;
}

const std::array<QString, ShopSettingsValues::kSwitches>& shopSwitchColumns()
{
    // Same contract as the texts: refreshSavedSettings reads switches 0 to 4 by number in this
    // order.
    static const std::array<QString, ShopSettingsValues::kSwitches> columns = {
        QStringLiteral("StockControl"), QStringLiteral("RealShow"), QStringLiteral("RealPrint"),
        QStringLiteral("AutoSwitch"), QStringLiteral("PosCredit")};
    return columns;
}

std::optional<SettingsProblem> checkSettings(const ShopSettingsValues& values)
{
    // Stops at the first problem in box order: with text 0 empty and letters in a later counter,
    // only box 0 is reported.
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i) {
        const QString& text = values.texts[std::size_t(i)];
        if (text.isEmpty())
            return SettingsProblem{i, SettingsProblem::Kind::Empty};
        if (ShopSettingsValues::isCounter(i) && !allDigits(text))
            return SettingsProblem{i, SettingsProblem::Kind::NotDigits};
    }
    return std::nullopt;
}

QString settingsProblemText(const SettingsProblem& problem)
{
    static const char* const kEmpty[ShopSettingsValues::kTexts] = {
        "กรุณาใส่ข้อมูลจำนวนหลักของรหัสกลุ่มสินค้า",
        "กรุณาใส่ข้อมูลจำนวนหลักของรหัสสินค้า",
        "กรุณาใส่ข้อมูลจำนวนหลักของรหัสผู้ขายสินค้า",
        "กรุณาใส่ข้อมูลจำนวนหลักของรหัสลูกค้า",
        "กรุณาใส่หมายเลขบิลสำหรับการขาย",
        "กรุณาใส่หมายเลขใบวางบิล",
        "กรุณาใส่หมายเลขใบลดหนี้ร้านค้า",
        "กรุณาใส่หมายเลขใบลดหนี้ลูกค้า",
        "กรุณาใส่หมายเลขใบสำคัญจ่าย",
        "กรุณาใส่หมายเลขใบสำคัญรับ",
        "กรุณาใส่ชื่อกิจการในใบเสร็จรับเงิน / ใบส่งของชั่วคราว",
        "กรุณาใส่ที่อยู่กิจการในใบเสร็จรับเงิน / ใบส่งของชั่วคราว",
        "กรุณาใส่ชื่อผู้ประกอบการ (ระบบภาษี)",
        "กรุณาใส่ที่อยู่สถานที่ประกอบการ (ระบบภาษี)",
        "กรุณาใส่เลขประจำตัวผู้เสียภาษี (ระบบภาษี)",
        "กรุณาใส่ชื่อสำหรับบิลเงินสด เช่น ใบเสร็จรับเงิน",
        "กรุณาใส่ชื่อสำหรับบิลเงินเชื่อ เช่น ใบส่งของชั่วคราว",
    };
    // Guards the table lookup below; a box number outside the table gives an empty text.
    if (problem.box < 0 || problem.box >= ShopSettingsValues::kTexts)
        return QString();
    if (problem.kind == SettingsProblem::Kind::NotDigits)
        return QStringLiteral("หมายเลขเอกสารต้องเป็นตัวเลข 0 ถึง 9 เท่านั้น");
    return QString::fromUtf8(kEmpty[problem.box]);
}

void refreshSavedSettings(AppState& state, const ShopSettingsValues& values)
{
    ShopSettings& s = state.shopSettings;
    // Only the two bill names and the five switches are copied; the other fifteen texts do not
    // reach the running state here.
    s.billCash = values.texts[15];
    s.billCredit = values.texts[16];
    s.stockControl = values.switches[0];
    s.realShow = values.switches[1];
    s.realPrint = values.switches[2];
    s.autoSwitch = values.switches[3];
    s.posCredit = values.switches[4];
}

std::optional<ShopSettingsValues> ShopSettingsStore::load()
{
    // Should several rows match, the one with the lowest id is used.
    const auto row =
        db_.queryOne(QStringLiteral("SELECT * FROM digitset WHERE %1 ORDER BY id LIMIT 1").arg(QLatin1String(kShopRow)));
    if (!row)
        return std::nullopt;
    ShopSettingsValues v;
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i)
        v.texts[std::size_t(i)] = row->text(shopTextColumns()[std::size_t(i)]);
    for (int i = 0; i < ShopSettingsValues::kSwitches; ++i) {
        const QString& c = shopSwitchColumns()[std::size_t(i)];
        // A switch is on only when its column exists, is not NULL and holds exactly 1; anything
        // else reads as off.
        v.switches[std::size_t(i)] = row->has(c) && !row->isNull(c) && row->integer(c) == 1;
    }
    return v;
}

bool ShopSettingsStore::shopRowExists()
{
    return db_.queryOne(QStringLiteral("SELECT 1 FROM digitset WHERE %1 LIMIT 1").arg(QLatin1String(kShopRow)))
        .has_value();
}

bool ShopSettingsStore::insert(const ShopSettingsValues& values)
{
    UnitOfWork work(db_);
    // A missing row cannot be locked: two first saves meet on the terminal
    // rows there are, then the second finds the shop row the first stored.
    db_.query(QStringLiteral("SELECT id FROM digitset ORDER BY id FOR UPDATE"));
    // Looked up only after the lock above, so a shop row stored by another terminal during the
    // wait is seen. Returning here leaves the transaction without a commit and nothing written.
    if (db_.queryOne(QStringLiteral("SELECT id FROM digitset WHERE %1 LIMIT 1 FOR UPDATE").arg(QLatin1String(kShopRow))))
        return false;
    // The three lists grow in step, except that ClientIP has its value written in the statement
    // and so no parameter: 23 columns and marks, 22 parameters.
    QStringList columns{QStringLiteral("ClientIP")};
    QStringList marks{QStringLiteral("'localhost'")};
    QVariantList params;
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i) {
        columns << shopTextColumns()[std::size_t(i)];
        marks << QStringLiteral("?");
        params << values.texts[std::size_t(i)];
    }
    for (int i = 0; i < ShopSettingsValues::kSwitches; ++i) {
        columns << shopSwitchColumns()[std::size_t(i)];
        marks << QStringLiteral("?");
        params << flag(values.switches[std::size_t(i)]);
    }
    db_.exec(QStringLiteral("INSERT INTO digitset (%1) VALUES (%2)")
                 .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             params);
    work.setCommitCheck(shopRowAsLeft(db_, columns));
    work.commit();
    return true;
}

bool ShopSettingsStore::update(const ShopSettingsValues& values, const ShopSettingsValues& loaded)
{
    UnitOfWork work(db_);
    // The shop row is locked before anything is written: a till posting
    // under its terminal code waits, or has finished, and keeps its number.
    if (!db_.queryOne(QStringLiteral("SELECT id FROM digitset WHERE %1 LIMIT 1 FOR UPDATE").arg(QLatin1String(kShopRow))))
        return false;
    QStringList written;
    QVariantList params;
    for (int i = 0; i < ShopSettingsValues::kTexts; ++i) {
        const auto at = std::size_t(i);
        // A counter the user did not change is left out, so a number that moved on since loading
        // is not set back. Loaded as "120" and now 121 in the row, it stays 121 while the box
        // still says "120"; typing "200" does write it. The other texts are written whether
        // changed or not.
        if (ShopSettingsValues::isCounter(i) && values.texts[at] == loaded.texts[at])
            continue;
        written << shopTextColumns()[at];
        params << values.texts[at];
    }
    // Switches are written on every update, so the last save wins for them.
    for (int i = 0; i < ShopSettingsValues::kSwitches; ++i) {
        written << shopSwitchColumns()[std::size_t(i)];
        params << flag(values.switches[std::size_t(i)]);
    }
    // Joining puts " = ?, " between the names and the pattern adds the last " = ?", so two columns
    // give "A = ?, B = ?". The parameters were added in the same order as the names.
    db_.exec(QStringLiteral("UPDATE digitset SET %1 = ? WHERE %2")
                 .arg(written.join(QStringLiteral(" = ?, ")), QLatin1String(kShopRow)),
             params);
    // A counter left alone may move with a posting meanwhile: not compared.
    work.setCommitCheck(shopRowAsLeft(db_, written));
    work.commit();
    return true;
}

} // namespace qv
