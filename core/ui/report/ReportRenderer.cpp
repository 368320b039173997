/*
 * Turns the draw operations of a laid-out document into QPainter calls. One routine, paintPage,
 * serves the screen image, the PDF and the printer, so the three follow the same drawing rules.
 * Positions are in millimetres and are scaled by the dpi the caller passes, while font sizes are
 * in points and scale with the paint device, so that dpi has to be the device's own. Pictures come
 * from a cache keyed by their path, which painting only reads. The document is held by reference:
 * it must outlive the renderer, and after it grows loadPictures has to run before the new pages
 * are painted.
 */
#include "core/ui/report/ReportRenderer.h"

#include "core/report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace qv::report {

namespace {

QFont fontFor(const FontSpec& spec, QPaintDevice* device)
{
    QFont f;
    // Thai glyphs come from the Thai families when the named one lacks them.
    f.setFamilies({spec.family, QStringLiteral("Garuda"), QStringLiteral("Loma"), QStringLiteral("Waree")});
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Tied to the device, the point size follows its resolution: 12 pt is 50 pixels high at 300
    // dpi.
    return QFont(f, device);
}

// QPageLayout takes the size in upright form and the turn as a separate orientation, so a wide
// page has its sides swapped: 297 x 210 mm becomes 210 x 297 with Landscape. A square page counts
// as portrait.
QPageSize pageSizeOf(const Document& doc, QPageLayout::Orientation* orientation)
{
    const bool landscape = doc.width > doc.height;
    *orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QSizeF portrait = landscape ? QSizeF(doc.height, doc.width) : QSizeF(doc.width, doc.height);
    // ExactMatch keeps a size that is merely close to a standard one as it is.
    return QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace

ReportRenderer::ReportRenderer(const Document& doc) : doc_(doc)
{
    loadPictures();
}

void ReportRenderer::loadPictures()
{
    // A report laid out again from its start: its pages are looked at again.
    if (picturesUpTo_ > doc_.pages.size())
        picturesUpTo_ = 0;
    // The counter moves past a page only when all its pictures are in the cache. After a throw it
    // still stands on the failing page, so the next call tries that page again.
    for (; picturesUpTo_ < doc_.pages.size(); ++picturesUpTo_)
        for (const DrawOp& op : doc_.pages.at(picturesUpTo_).ops)
            if (op.kind == DrawOp::Kind::Picture && !pictures_.contains(op.text)) {
                QImage img(op.text);
                // A null image means the file is missing or is in no format Qt can read.
                if (img.isNull())
                    throw ReportError(kErrPicture,
                                      QStringLiteral("เปิดรูปภาพ %1 ของรายงานไม่ได้").arg(op.text));
                pictures_.insert(op.text, img);
            }
}

void ReportRenderer::paintPage(QPainter& p, int index, double dpi) const
{
    if (index < 0 || index >= doc_.pages.size())
        return;
    // Pixels per millimetre: about 11.81 at 300 dpi, so a 210 mm width is 2480 pixels.
    const double k = dpi / 25.4;
    auto px = [k](const QRectF& r) { return QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawOp& op : doc_.pages.at(index).ops) {
        const QColor colour = QColor::fromRgba(op.color);
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.text.isEmpty())
                break;
            const QRectF r = px(op.rect);
            int flags = op.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            flags |= op.align == HAlign::Left ? Qt::AlignLeft : op.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
            flags |= op.valign == VAlign::Top ? Qt::AlignTop : op.valign == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
            // The clip cuts off text that overflows its rectangle; the inner save and restore keep
            // it from cutting the operations that follow.
            p.save();
            p.setClipRect(r);
            p.setFont(fontFor(op.font, p.device()));
            p.setPen(colour);
            // A page shown before the last one is laid out: the count is not known yet.
            if (op.text.contains(kPageCountMark))
                p.drawText(r, flags, QString(op.text).replace(kPageCountMark, QStringLiteral("..")));
            else
                p.drawText(r, flags, op.text);
            p.restore();
            break;
        }
        case DrawOp::Kind::Line: {
            // A thin pen is kept at one pixel or more: 0.1 mm at 96 dpi would be 0.38 pixels. The
            // flat cap ends the line at its end points, where Qt's default cap would add half a
            // pen width at each end.
            QPen pen(colour, std::max(1.0, op.penWidth * k));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(QLineF(op.line.p1() * k, op.line.p2() * k));
            break;
        }
        case DrawOp::Kind::Box: {
            const QRectF r = px(op.rect);
            if (op.filled)
                p.fillRect(r, QColor::fromRgba(op.fill));
            // Unlike a line, a box with pen width 0 gets no outline, so it can be a plain filled
            // area.
            if (op.penWidth > 0) {
                p.setPen(QPen(colour, std::max(1.0, op.penWidth * k)));
                // drawRect also fills with the current brush; without one, the fill painted above
                // stays visible.
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        }
        case DrawOp::Kind::Picture: {
            const QImage img = pictures_.value(op.text);
            if (img.isNull())
                break;
            const QRectF box = px(op.rect);
            // The picture keeps its proportions and is centred: 400 x 200 in a 100 x 100 box
            // becomes 100 x 50 with 25 free above and below.
            QSizeF size = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.left() + (box.width() - size.width()) / 2,
                                box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
            p.drawImage(target, img);
            break;
        }
        case DrawOp::Kind::Bars:
            // Smoothing would blur the bar edges into grey where they fall between pixels; it is
            // switched on again for the operations after.
            p.setRenderHint(QPainter::Antialiasing, false);
            for (const QRectF& bar : op.bars)
                p.fillRect(px(bar), colour);
            p.setRenderHint(QPainter::Antialiasing, true);
            break;
        }
    }
    p.restore();
}

// An index outside the document gives a blank white page, as paintPage then draws nothing.
QImage ReportRenderer::pageImage(int index, double dpi) const
{
    const QSize size(qRound(doc_.width / 25.4 * dpi), qRound(doc_.height / 25.4 * dpi));
    QImage img(size, QImage::Format_RGB32);
    // Set before the painter opens, because the fonts take their scale from it. 96 dpi is 3780
    // dots per metre.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage has undefined pixels until it is filled.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, index, dpi);
    return img;
}

void ReportRenderer::writePdf(const QString& path) const
{
    {
        // Finds a path that cannot be written before any page is painted. Opening it creates the
        // file or empties an existing one, and the block closes it before the writer takes the
        // path.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(kErrPdf, QStringLiteral("เขียนแฟ้ม PDF %1 ไม่ได้").arg(path));
    }
    QPdfWriter writer(path);
    constexpr int dpi = 300;
    writer.setResolution(dpi);
    writer.setTitle(doc_.title);
    writer.setCreator(QStringLiteral("Quorvane"));
    QPageLayout::Orientation orientation;
    const QPageSize size = pageSizeOf(doc_, &orientation);
    // With no margins the painter's origin is the corner of the sheet, which is where the page
    // positions count from.
    writer.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&writer))
        throw ReportError(kErrPdf, QStringLiteral("เขียนแฟ้ม PDF %1 ไม่ได้").arg(path));
    for (int i = 0; i < doc_.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(p, i, dpi);
    }
    p.end();
}

void ReportRenderer::print(const QString& printerName) const
{
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw ReportError(kErrPrinter, printerName.isEmpty()
                                           ? QStringLiteral("ไม่พบเครื่องพิมพ์หลักของเครื่องนี้")
                                           : QStringLiteral("ไม่พบเครื่องพิมพ์ %1").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(doc_.title);
    // Puts the origin at the corner of the paper instead of the corner of the printable area.
    printer.setFullPage(true);
    QPageLayout::Orientation orientation;
    const QPageSize size = pageSizeOf(doc_, &orientation);
    printer.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&printer))
        throw ReportError(kErrPrinter, QStringLiteral("เครื่องพิมพ์ %1 ไม่รับงานพิมพ์").arg(info.printerName()));
    const QString failed = QStringLiteral("เครื่องพิมพ์ %1 พิมพ์งานไม่สำเร็จ").arg(info.printerName());
    // The driver decides the resolution, so it is asked for here and not fixed as for the PDF.
    const double dpi = printer.resolution();
    for (int i = 0; i < doc_.pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            // A job that lost its later pages is cancelled, never sent as done.
            printer.abort();
            p.end();
            throw ReportError(kErrPrinter, failed);
        }
        paintPage(p, i, dpi);
    }
    // Some failures show only when the job is closed, so a job whose pages were all painted can
    // still throw here.
    if (!p.end() || printer.printerState() == QPrinter::Error)
        throw ReportError(kErrPrinter, failed);
}

} // namespace qv::report
