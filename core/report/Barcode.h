#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

namespace qv::report {

// The narrowest bar "auto" draws: 0.19 mm (7.5 mil), what label printers and
// hand scanners read reliably. Narrower bars would print but not scan.
constexpr double kNarrowestBarMm = 0.19;

// What a barcode item makes of its value within a box `widthMm` wide.
struct BarcodeFit {
    enum Kind {
        Drawn,       // bars in `type`
        Uncarried,   // a character no symbology here carries (Thai letters): no bars
        TooNarrow,   // the bars would be narrower than kNarrowestBarMm: no bars
    };
    Kind kind = Drawn;
    QString type; // "code39", "code128" or "ean13" when drawn
};

// "code39", "code128" and "ean13" always draw their own symbology (Code 39
// in capitals; its value may carry its start and stop asterisks, as the
// sticker rows do) and are Uncarried for a value it cannot hold. "auto"
// takes Code 39 when the value (its framing asterisks aside) uses only its
// characters (capitals, digits, blank and - . $ / + %) and fits the width,
// otherwise Code 128 (printable ASCII) when that fits, so the bars read
// back as the value exactly.
BarcodeFit barcodeFit(const QString& type, const QString& data, double widthMm);

// The bars of a barcode fitted into `box` (millimetres), in the symbology
// barcodeFit() names. "auto" gives no bars when nothing fits; the other
// types throw ReportError(kErrBarcode) for a value they cannot hold.
QVector<QRectF> barcodeBars(const QString& type, const QString& data, const QRectF& box);

} // namespace qv::report
