#include "core/report/Format.h"
#include "core/report/Formula.h"
#include "core/report/ReportError.h"
#include "core/report/Template.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace qv::report;

namespace {

// The widest amount a report's money and quantity columns are given: just
// under a million baht, what a small shop's totals reach.
constexpr double kWidestAmount = 999999.99;

// A 40-character Thai name.
QString longThaiName()
{
    return QStringLiteral("ห้างหุ้นส่วนจำกัด ศรีสุขใจมินิมาร์ทและค้าส่งสาขาบางบัวทอง").left(40);
}

QString widestAmount(const Item& it)
{
    const NumberFormat f = it.numberFormat.value_or(NumberFormat());
    return f.apply(qint64(kWidestAmount * Value::kScale));
}

bool isDerived(const Template& t, const QString& column)
{
    for (const DerivedColumn& d : t.derived)
        if (d.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The longest text a formula is given: a count, an amount, a name, a date;
// else its default.
QString formulaSample(const Template& t, const QString& name, const Item* it = nullptr)
{
    const Value v = t.formulaDefaults.value(qv::report::formulaKey(name));
    const QString key = name.toLower();
    if (key.contains(QLatin1String("count")) || key.contains(QLatin1String("page")))
        return QStringLiteral("9,999");
    if (v.isNumber())
        return it != nullptr ? widestAmount(*it) : NumberFormat().apply(qint64(kWidestAmount * Value::kScale));
    if (key.contains(QLatin1String("name")) || key.contains(QLatin1String("org")))
        return longThaiName();
    if (key.contains(QLatin1String("date")))
        return QStringLiteral("31/12/2026");
    return v.toText();
}

// The longest text an item prints, or nothing for an item whose longest
// value the template does not tell (a unit, an address, a bank).
std::optional<QString> sampleText(const Template& t, const Item& it)
{
    QString text;
    const QString key = it.source.toLower();
    switch (it.kind) {
    case ItemKind::Text: {
        text = it.source;
        text.replace(QLatin1String("{page}"), QLatin1String("99"));
        text.replace(QLatin1String("{pages}"), QLatin1String("99"));
        text.replace(QLatin1String("{date}"), QLatin1String("31/12/2026"));
        text.replace(QLatin1String("{time}"), QLatin1String("23:59"));
        static const QRegularExpression formula(QStringLiteral("\\{@([A-Za-z0-9_]+)\\}"));
        QRegularExpressionMatch m;
        while ((m = formula.match(text)).hasMatch())
            text.replace(m.capturedStart(), m.capturedLength(), formulaSample(t, m.captured(1)));
        return text;
    }
    case ItemKind::Formula:
        text = formulaSample(t, it.source, &it);
        break;
    case ItemKind::Sum:
    case ItemKind::Running:
    case ItemKind::Calc:
        text = widestAmount(it);
        break;
    case ItemKind::Count:
        text = QStringLiteral("9,999");
        break;
    case ItemKind::Field:
        if (it.numberFormat || isDerived(t, it.source))
            text = widestAmount(it);
        else if (!it.dateFormat.isEmpty() || key.contains(QLatin1String("date")))
            text = QStringLiteral("31/12/2026");
        else if (key.contains(QLatin1String("name")) && !key.contains(QLatin1String("bank")))
            text = longThaiName();
        else if (key.contains(QLatin1String("docno")) || key.contains(QLatin1String("billno")))
            text = QStringLiteral("P010000001");
        else
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    if (text.isEmpty())
        return text;
    return it.prefix + text + it.suffix;
}

// The printer's font of an item, measured at 600 dots per inch.
QFontMetricsF metricsOf(const FontSpec& spec)
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(600 / 0.0254));
        i.setDotsPerMeterY(qRound(600 / 0.0254));
        return i;
    }();
    QFont f;
    f.setFamilies({spec.family, QStringLiteral("Garuda"), QStringLiteral("Loma"), QStringLiteral("Waree")});
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    return QFontMetricsF(QFont(f, &device), &device);
}

struct Printed {
    QRectF ink;
    QString text;
};

// Every problem of one band: a text longer than its box, an item past the
// band or the page's printed width, two texts whose glyphs meet.
void checkBand(const Template& t, const QString& bandName, const Band& band, QStringList& problems)
{
    const double mmPerDot = 25.4 / 600;
    const double pageWidth = t.page.width - t.page.left - t.page.right;
    QVector<Printed> printed;
    for (const Item& it : band.items) {
        const std::optional<QString> sample = sampleText(t, it);
        if (!sample || sample->trimmed().isEmpty())
            continue;
        const QFontMetricsF fm = metricsOf(it.font);
        QSizeF need;
        if (it.wrap)
            need = fm.boundingRect(QRectF(0, 0, it.rect.width() / mmPerDot, 1e6), Qt::TextWordWrap, *sample).size()
                * mmPerDot;
        else
            need = QSizeF(fm.horizontalAdvance(*sample), fm.height()) * mmPerDot;
        const QString where = QStringLiteral("[%1] line %2 \"%3\" (%4x%5 mm at %6,%7)")
                                  .arg(bandName)
                                  .arg(it.line)
                                  .arg(*sample)
                                  .arg(it.rect.width(), 0, 'f', 1)
                                  .arg(it.rect.height(), 0, 'f', 1)
                                  .arg(it.rect.left(), 0, 'f', 1)
                                  .arg(it.rect.top(), 0, 'f', 1);
        if (need.width() > it.rect.width() + 0.05 || (it.wrap && need.height() > it.rect.height() + 0.05))
            problems << QStringLiteral("%1 needs %2x%3 mm").arg(where).arg(need.width(), 0, 'f', 1).arg(need.height(), 0, 'f', 1);
        if (it.rect.right() > pageWidth + 0.05 || it.rect.left() < 0 || it.rect.bottom() > band.height + 0.05)
            problems << QStringLiteral("%1 runs past the band (%2 mm high) or the page (%3 mm printed width)")
                            .arg(where)
                            .arg(band.height)
                            .arg(pageWidth);
        // The glyphs: as wide as the text, placed by its alignment, as high
        // as a line about the box's middle (or its top or bottom).
        const double w = std::min(need.width(), it.rect.width());
        const double h = std::min(need.height(), it.rect.height());
        double x = it.rect.left();
        if (it.align == HAlign::Center)
            x += (it.rect.width() - w) / 2;
        else if (it.align == HAlign::Right)
            x = it.rect.right() - w;
        double y = it.rect.top() + (it.rect.height() - h) / 2;
        if (it.valign == VAlign::Top)
            y = it.rect.top();
        else if (it.valign == VAlign::Bottom)
            y = it.rect.bottom() - h;
        const QRectF ink(x, y, w, h);
        for (const Printed& other : printed) {
            const QRectF both = other.ink.intersected(ink);
            if (both.width() > 0.05 && both.height() > 0.05)
                problems << QStringLiteral("%1 prints over \"%2\"").arg(where, other.text);
        }
        printed << Printed{ink, *sample};
    }
}

} // namespace

class TestTemplateLayout : public QObject {
    Q_OBJECT

private slots:
    // Every shipped template with its longest values (the widest amount, a
    // 40-character Thai name): in no band do two printed texts meet, and
    // every text fits its box, its band and the page.
    void everyTemplatePrintsClean_data()
    {
        QTest::addColumn<QString>("path");
        const QDir assets(QStringLiteral(QV_SOURCE_DIR "/assets"));
        const QStringList files = assets.entryList({QStringLiteral("*.rpt"), QStringLiteral("*.Rpt")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << assets.filePath(f);
    }
    void everyTemplatePrintsClean()
    {
        QFETCH(QString, path);
        Template t;
        try {
            t = loadTemplate(path);
        } catch (const ReportError& e) {
            QFAIL(qPrintable(e.message()));
        }
        QStringList problems;
        checkBand(t, QStringLiteral("reportheader"), t.reportHeader, problems);
        checkBand(t, QStringLiteral("pageheader"), t.pageHeader, problems);
        for (const Group& g : t.groups) {
            checkBand(t, QStringLiteral("groupheader ") + g.column, g.header, problems);
            checkBand(t, QStringLiteral("groupfooter ") + g.column, g.footer, problems);
        }
        checkBand(t, QStringLiteral("detail"), t.detail, problems);
        checkBand(t, QStringLiteral("pagefooter"), t.pageFooter, problems);
        checkBand(t, QStringLiteral("reportfooter"), t.reportFooter, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTemplateLayout)
#include "tst_templatelayout.moc"
