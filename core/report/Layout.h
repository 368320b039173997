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
#include <memory>
#include <optional>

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

// Stands for the number of pages in the texts of a report still being laid
// out; replaced by the count when the last page is done.
inline constexpr QChar kPageCountMark{char16_t(0xE000)};

// A report laid out a few pages at a time, so that its first page can be
// shown while the rest is laid out. It keeps its own copy of what it lays
// out until the last page is done, and frees it then.
class LayoutRun {
public:
    // Sorts and groups the rows and starts the first page. Throws
    // ReportError as layoutReport() does.
    LayoutRun(Template tpl, DataTable data, QHash<QString, Value> formulas, LayoutOptions options = LayoutOptions());
    // The same for rows still being read: `feed` gives them, in the
    // template's order when `inOrder` (see queryInTemplateOrder()). Pages
    // are then laid out from the first rows, unless a page needs later ones
    // (running totals, totals in the report header); otherwise once every
    // row is in. The order is checked as the rows come: should a row come
    // before one it sorts after, every page is laid out again, from the
    // start, once the last row is in. Failures of the read come out of
    // layOut() as the ReportError it ended with.
    LayoutRun(Template tpl, std::unique_ptr<RowFeed> feed, bool inOrder, QHash<QString, Value> formulas,
              LayoutOptions options = LayoutOptions());
    ~LayoutRun();
    LayoutRun(const LayoutRun&) = delete;
    LayoutRun& operator=(const LayoutRun&) = delete;

    // Lays out at least `pages` more pages (fewer at the end); true when the
    // report has ended. Throws ReportError as layoutReport() does.
    bool layOut(int pages);
    bool finished() const { return !state_; }
    // Rows are still being read: layOut() may be waiting for them.
    bool waitingForRows() const;
    // Blocks at most `ms` until more rows have come (or the last).
    void waitForRows(int ms) const;
    // What is asked before each new page from now on (none: nothing).
    void setKeepGoing(std::function<bool()> keepGoing);
    // The pages done so far; the same object for the run's whole life.
    const Document& document() const { return *doc_; }
    Document takeDocument() { return std::move(*doc_); }
    void setTitle(const QString& title) { doc_->title = title; }

private:
    // Takes the rows read since into the layout.
    void takeRows();

    struct State;
    std::unique_ptr<Document> doc_;
    std::unique_ptr<State> state_;
};

// The query asking the server for the rows in the template's order (its
// groups, then its sort): `sqlQuery` itself when the template orders
// nothing; nothing when the server cannot be asked (a key the template
// derives, a query that is not a plain read of one table).
std::optional<QString> queryInTemplateOrder(const Template& tpl, const QString& sqlQuery);

// Sorts and groups the rows as the template says and lays out its bands on
// pages. Throws ReportError: kErrColumn for a column the data lacks,
// kErrBarcode, kErrCancelled.
Document layoutReport(const Template& tpl, const DataTable& data, const QHash<QString, Value>& formulas,
                      const LayoutOptions& options = LayoutOptions());

} // namespace qv::report
