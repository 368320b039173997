#pragma once

#include "core/report/Expression.h"
#include "core/report/Format.h"
#include "core/report/Value.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv::report {

// A report template, read from a text file of the program folder. The file
// format is described in TemplateFormat.md beside this header.

struct FontSpec {
    QString family = QStringLiteral("Garuda");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class ItemKind { Text, Field, Formula, Sum, Count, Running, Line, Box, Picture, Barcode, Calc };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Item {
    ItemKind kind = ItemKind::Text;
    int line = 0;      // line of the template file, for messages
    QRectF rect;       // millimetres from the band's top left; a line runs topLeft -> bottomRight
    QString source;    // literal text, column, formula name or picture file
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    std::optional<NumberFormat> numberFormat; // none: the default for the value
    QString dateFormat;   // non-empty: the value is a date
    QString prefix;
    QString suffix;
    quint32 color = 0xff000000; // ARGB
    double penWidth = 0.2;      // lines and boxes, millimetres
    bool filled = false;
    quint32 fill = 0xffffffff;
    QString barcodeType = QStringLiteral("code39");
    bool barcodeText = false;   // print the code under the bars
    bool resetByGroup = false;  // running totals and counts: start again with each innermost group
    std::optional<Expression> expression; // Calc: columns total over the band's rows, formulas as set
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct Band {
    bool present = false;
    double height = 0;
    bool newPageBefore = false;
    bool newPageAfter = false;
    QList<Item> items;
};

struct Group {
    QString column;
    Band header;
    Band footer;
};

struct SortKey {
    QString column;
    bool descending = false;
};

struct PageSetup {
    double width = 210;
    double height = 297;
    bool rollPaper = false; // the page is as long as what is printed on it
    double left = 10, top = 10, right = 10, bottom = 10;
};

// A column the template works out for every row from the query's columns,
// earlier derived columns and formulas.
struct DerivedColumn {
    QString name;
    Expression expression;
    int line = 0;
};

struct Template {
    QString fileName;
    QString folder;  // pictures are found here
    QString title;
    PageSetup page;
    FontSpec font;
    QList<SortKey> sort;
    QHash<QString, Value> formulaDefaults; // keys from formulaKey()
    QList<DerivedColumn> derived;
    Band reportHeader;
    Band pageHeader;
    QList<Group> groups; // outermost first
    Band detail;
    Band pageFooter;
    Band reportFooter;

    // Query columns the template reads (groups, sorts, fields, totals,
    // barcodes, and the columns its expressions name); derived columns are
    // not among them, and a name an expression uses may also be a formula.
    QStringList columnsUsed() const;
};

// Throws ReportError(kErrTemplateSyntax) naming the line of the first fault.
Template parseTemplate(const QString& text, const QString& fileName = QString());
// Throws ReportError(kErrTemplateOpen) when the file cannot be read.
Template loadTemplate(const QString& path);

} // namespace qv::report
