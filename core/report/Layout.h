#pragma once

#include "core/report/ReportData.h"
#include "core/report/Template.h"
#include "core/report/Value.h"

#include <QDateTime>
#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>

namespace qv::report {

// One thing drawn on a page; every length in millimetres from the page's top
// left corner.
struct DrawOp {
    enum class Kind { Text, Line, Box, Picture, Bars };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;    // Text: what is printed; Picture: the file
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    quint32 color = 0xff000000;
    double penWidth = 0.2;
    bool filled = false;
    quint32 fill = 0xffffffff;
    QVector<QRectF> bars;
};

struct Page {
    QVector<DrawOp> ops;
    // The texts of the page from top to bottom, left to right (for checks).
    QStringList texts() const;
};

// A report laid out on pages, ready for any destination.
struct Document {
    QString title;
    double width = 210;
    double height = 297;
    QVector<Page> pages;
    int rowCount = 0;
};

struct LayoutOptions {
    QDateTime printedAt = QDateTime::currentDateTime();
    QString datePattern = QStringLiteral("dd/MM/yyyy"); // {date} in texts
    // Asked before each new page; false stops the run (kErrCancelled).
    std::function<bool()> keepGoing;
};

// Sorts and groups the rows as the template says and lays out its bands on
// pages. Throws ReportError: kErrColumn for a column the data lacks,
// kErrBarcode, kErrCancelled.
Document layoutReport(const Template& tpl, const DataTable& data, const QHash<QString, Value>& formulas,
                      const LayoutOptions& options = LayoutOptions());

} // namespace qv::report
