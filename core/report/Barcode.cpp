#include "core/report/Barcode.h"

#include "core/report/ReportError.h"

#include <zint.h>

#include <memory>

namespace qv::report {

QVector<QRectF> barcodeBars(const QString& type, const QString& data, const QRectF& box)
{
    QString text = data.trimmed();
    int symbology = BARCODE_CODE39;
    if (type == QLatin1String("code128")) {
        symbology = BARCODE_CODE128;
    } else if (type == QLatin1String("ean13")) {
        symbology = BARCODE_EANX;
    } else {
        // The sticker rows frame the code in Code 39's start and stop signs;
        // the library adds those itself.
        if (text.size() >= 2 && text.startsWith(QLatin1Char('*')) && text.endsWith(QLatin1Char('*')))
            text = text.mid(1, text.size() - 2);
        text = text.toUpper();
    }
    if (text.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym)
        throw ReportError(kErrBarcode, QStringLiteral("สร้างบาร์โค้ดไม่ได้"));
    sym->symbology = symbology;
    sym->show_hrt = 0;
    sym->input_mode = DATA_MODE;
    const QByteArray bytes = text.toUtf8();
    const bool ascii = bytes.size() == text.size();
    if (!ascii
        || ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                           int(bytes.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(sym.get(), 0) >= ZINT_ERROR || !sym->vector) {
        throw ReportError(kErrBarcode, QStringLiteral("ทำบาร์โค้ด %1 จาก \"%2\" ไม่ได้").arg(type, data));
    }
    const double w = sym->vector->width;
    const double h = sym->vector->height;
    QVector<QRectF> bars;
    if (w <= 0 || h <= 0)
        return bars;
    // Bars only: stretch across the box, full height.
    double top = h, bottom = 0;
    for (auto* r = sym->vector->rectangles; r; r = r->next) {
        top = std::min<double>(top, r->y);
        bottom = std::max<double>(bottom, r->y + r->height);
    }
    const double span = bottom > top ? bottom - top : h;
    for (auto* r = sym->vector->rectangles; r; r = r->next)
        bars << QRectF(box.left() + r->x / w * box.width(), box.top() + (r->y - top) / span * box.height(),
                       r->width / w * box.width(), r->height / span * box.height());
    return bars;
}

} // namespace qv::report
