#pragma once

#include "core/report/Layout.h"

#include <QHash>
#include <QImage>
#include <QString>

class QPainter;

namespace qv::report {

// Paints laid-out report pages with QPainter on any device: a PDF file, a
// printer or a preview image. Pictures are loaded once, before anything is
// painted, so a missing one stops the run before any output.
class ReportRenderer {
public:
    // Throws ReportError(kErrPicture) for a picture that cannot be loaded.
    explicit ReportRenderer(const Document& doc);

    // Loads the pictures of pages added to the document since (a report
    // still being laid out); throws as the constructor does.
    void loadPictures();

    const Document& document() const { return doc_; }
    // Paints page `index` with its top left corner at the device's origin;
    // `dpi` is the device's resolution.
    void paintPage(QPainter& p, int index, double dpi) const;
    // The page as an image at `dpi`, white background.
    QImage pageImage(int index, double dpi) const;

    // Throw ReportError(kErrPdf / kErrPrinter); nothing is sent when the
    // file or the printer cannot be had. An empty printer name means the
    // default printer (the CUPS default destination).
    void writePdf(const QString& path) const;
    void print(const QString& printerName = QString()) const;

private:
    const Document& doc_;
    QHash<QString, QImage> pictures_;
    qsizetype picturesUpTo_ = 0; // pages whose pictures are loaded
};

} // namespace qv::report
