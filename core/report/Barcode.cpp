/*
 * Chooses a symbology for a value, has the zint library encode it and scales the resulting bars
 * into a box in millimetres. choose() makes the decision for both public functions, so the fit
 * that barcodeFit() reports and the bars that barcodeBars() returns agree for the same value and
 * width.
 */
#include "core/report/Barcode.h"

#include "core/report/ReportError.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace qv::report {

namespace {

using Symbol = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// The sticker rows frame the code in Code 39's start and stop signs; the
// library adds those itself.
QString unframed(const QString& text)
{
    // The length test keeps a lone "*" from counting as both signs. "*A1*" gives "A1", and "**"
    // gives an empty text.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('*')) && text.endsWith(QLatin1Char('*')))
        return text.mid(1, text.size() - 2);
    return text;
}

// Small letters and an asterisk inside the value are refused, which sends "auto" on to Code 128
// instead of changing the value.
bool code39Characters(const QString& text)
{
    for (const QChar c : text)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || QStringView(u" -.$/+%").contains(c)))
            return false;
    return true;
}

bool printableAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// `text` encoded in `symbology`; null when the symbology cannot hold it.
Symbol encode(int symbology, const QString& text)
{
    Symbol sym(nullptr, ZBarcode_Delete);
    const QByteArray bytes = text.toUtf8();
    // An ASCII character takes one byte in UTF-8, any other takes more bytes than QString units,
    // so equal sizes prove the text is ASCII.
    if (text.isEmpty() || bytes.size() != text.size()) // ASCII only
        return sym;
    sym.reset(ZBarcode_Create());
    if (!sym)
        throw ReportError(kErrBarcode, QStringLiteral("สร้างบาร์โค้ดไม่ได้"));
    sym->symbology = symbology;
    sym->show_hrt = 0;
    sym->input_mode = DATA_MODE;
    // Results below ZINT_ERROR are warnings and are accepted. The vector belongs to the symbol and
    // is freed with it.
    if (ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()))
            >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(sym.get(), 0) >= ZINT_ERROR || !sym->vector || sym->width <= 0)
        sym.reset();
    return sym;
}

struct Choice {
    BarcodeFit fit;
    Symbol symbol;
};

Choice choose(const QString& type, const QString& data, double widthMm)
{
    const QString text = unframed(data.trimmed());
    if (type == QLatin1String("auto")) {
        // The symbol's width counts modules, the narrowest bars: 100 of them in 20 mm are 0.2 mm
        // each and fit, 110 are about 0.18 mm and do not.
        const auto fits = [widthMm](const Symbol& s) { return widthMm / s->width >= kNarrowestBarMm; };
        // Remembers that some symbology could encode the value, which tells TooNarrow from
        // Uncarried at the end.
        bool carried = false;
        if (code39Characters(text)) {
            if (Symbol s = encode(BARCODE_CODE39, text)) {
                carried = true;
                if (fits(s))
                    return {{BarcodeFit::Drawn, QStringLiteral("code39")}, std::move(s)};
            }
        }
        if (printableAscii(text)) {
            if (Symbol s = encode(BARCODE_CODE128, text)) {
                carried = true;
                if (fits(s))
                    return {{BarcodeFit::Drawn, QStringLiteral("code128")}, std::move(s)};
            }
        }
        return {{carried ? BarcodeFit::TooNarrow : BarcodeFit::Uncarried, {}}, Symbol(nullptr, ZBarcode_Delete)};
    }
    // A named type gets no width check. Code 128 and EAN take the value with any framing asterisks
    // left in.
    Symbol s(nullptr, ZBarcode_Delete);
    if (type == QLatin1String("code128"))
        s = encode(BARCODE_CODE128, data.trimmed());
    else if (type == QLatin1String("ean13"))
        s = encode(BARCODE_EANX, data.trimmed());
    else
        s = encode(BARCODE_CODE39, text.toUpper());
    if (!s)
        return {{BarcodeFit::Uncarried, {}}, std::move(s)};
    return {{BarcodeFit::Drawn, type}, std::move(s)};
}

} // namespace

BarcodeFit barcodeFit(const QString& type, const QString& data, double widthMm)
{
    return choose(type, data, widthMm).fit;
}

QVector<QRectF> barcodeBars(const QString& type, const QString& data, const QRectF& box)
{
    // Tested before choose(), so an empty value draws nothing for a named type too, instead of
    // throwing.
    if (unframed(data.trimmed()).isEmpty())
        return {};
    const Choice c = choose(type, data, box.width());
    if (!c.symbol) {
        if (type == QLatin1String("auto"))
            return {};
        throw ReportError(kErrBarcode, QStringLiteral("ทำบาร์โค้ด %1 จาก \"%2\" ไม่ได้").arg(type, data));
    }
    const zint_symbol& sym = *c.symbol;
    const double w = sym.vector->width;
    const double h = sym.vector->height;
    QVector<QRectF> bars;
    if (w <= 0 || h <= 0)
        return bars;
    // Bars only: stretch across the box, full height.
    double top = h, bottom = 0;
    for (auto* r = sym.vector->rectangles; r; r = r->next) {
        top = std::min<double>(top, r->y);
        bottom = std::max<double>(bottom, r->y + r->height);
    }
    // Heights are measured from the bars alone: bars from 10 to 60 in a vector 70 high give a span
    // of 50, which is stretched over the whole box. Without rectangles the span falls back to the
    // vector's height.
    const double span = bottom > top ? bottom - top : h;
    for (auto* r = sym.vector->rectangles; r; r = r->next)
        bars << QRectF(box.left() + r->x / w * box.width(), box.top() + (r->y - top) / span * box.height(),
                       r->width / w * box.width(), r->height / span * box.height());
    return bars;
}

} // namespace qv::report
