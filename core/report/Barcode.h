#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

namespace qv::report {

// The bars of a barcode fitted into `box` (millimetres): "code39" (the text
// may carry its start and stop asterisks, as the sticker rows do),
// "code128" or "ean13". Throws ReportError(kErrBarcode) for a value the
// symbology cannot hold.
QVector<QRectF> barcodeBars(const QString& type, const QString& data, const QRectF& box);

} // namespace qv::report
