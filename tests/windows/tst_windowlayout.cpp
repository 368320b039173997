/*
 * Shows every window of the catalogue on one demo shop and gathers what is wrong with its layout,
 * so that a window fails once, with its whole list of problems. The test compares the window's
 * frame with the screen, then checkControls walks the tree of visible controls, and each check
 * adds its findings to the one string list passed down. Captions and headings are measured with
 * font metrics; boxes, labels and grid rows are also drawn to images with a Thai sample, to find
 * pixels cut off above or below. The walk sees only visible controls, so the window has to be
 * shown first. The tables at the top hold the accepted exceptions.
 */
#include "support/windows/WindowCatalogue.h"

#include "core/ui/Fonts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>

#include <climits>

using namespace qv;
using namespace qv::test;

namespace {

// Controls meant to lie over one another, by window ("*": any window) and
// the two controls' names (object name, else class name), with the reason.
struct AllowedOverlap {
    // Compared with the catalogue entry's name, which need not be the widget's object name or
    // class.
    const char* window;
    // The order of the two names doesn't matter; overlapAllowed tries the pair both ways.
    const char* first;
    const char* second;
    const char* reason;
};
const AllowedOverlap kAllowedOverlaps[] = {
    {"MainWindow", "LabelOrgName0", "LabelOrgName1", "the shop's name lies over its offset shadow"},
    {"MainWindow", "LabelOrgAddress0", "LabelOrgAddress1", "the shop's address lies over its offset shadow"},
    {"ServerProbeWindow", "Label1", "Label2", "the title lies over its offset shadow"},
    {"MonthCalendar", "Label2", "MSFlexGrid1",
     "the corner mark's box reaches under the grid's corner; its glyph stays in the dialog's corner"},
    {"InputBoxDialog", "Shape1", "Text1", "the frame is drawn around the text box"},
    {"InputBoxDialog", "Shape1", "Command1", "the frame is drawn around the accept button"},
    {"pos_sales_press", "priceFrame", "priceLevel", "the price level is drawn inside its frame"},
    {"pos_sales_press", "totalFrame", "totalHeading", "the total's heading is drawn inside its frame"},
    {"pos_sales_press", "totalFrame", "total", "the total is drawn inside its frame"},
};

// Boxes and labels that hold only codes, digits or amounts, never Thai text,
// by window and control, with the reason.
struct NoThai {
    const char* window;
    // A class name here stands for every control of that class in the window that has no object
    // name.
    const char* box;
    const char* reason;
};
const NoThai kNoThai[] = {
    {"vender_cost_util", "box0", "the vendor's code"},
    {"vender_cost_util", "box1", "the product's code"},
    {"vender_cost_util", "box2", "the price"},
    {"LoginWindow", "QLineEdit", "the user's code (the other box is the password's)"},
    {"pos_sales_press", "total", "the bill's total, an amount"},
    {"purchase_press", "LabelTotal", "the document's total, an amount"},
    {"return_press", "LabelTotal", "the document's total, an amount"},
};

// Windows that cannot fit a screen of this width even with their controls
// moved, with the reason.
struct TooLarge {
    const char* window;
    // The excuse holds on screens of this width or narrower: a row with 1024 excuses nothing on a
    // screen 1280 wide.
    int screenWidth;
    const char* reason;
};
const TooLarge kTooLarge[] = {
    {"sales_press", 1024, "the sales invoice's grid and product line are 1180 px wide as designed; no move of its "
                          "controls makes them narrower"},
    {"PickListDialog kind 7", 1024, "this pick-list opens over the sales invoice at that window's size (1198 px)"},
    {"ProductBrowserDialog", 1024, "its group list and product list stand side by side, 1171 px of designed columns"},
    {"CostHistoryWindow", 1024, "its grid of cost changes is 1110 px of designed columns"},
};

QString nameOf(const QWidget* w)
{
    // Controls without an object name share their class name, so one table row can match several
    // of them.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool matches(const char* pattern, const QString& name)
{
    // Apart from "*" there are no wildcards: the whole name must match, case included.
    return QLatin1String(pattern) == QLatin1String("*") || name == QLatin1String(pattern);
}

bool overlapAllowed(const QString& window, const QWidget* a, const QWidget* b)
{
    for (const AllowedOverlap& o : kAllowedOverlaps) {
        if (!matches(o.window, window))
            continue;
        // The pair arrives in the order of the parent's children, which says nothing about the
        // order in the table, so both are tried.
        if ((matches(o.first, nameOf(a)) && matches(o.second, nameOf(b)))
            || (matches(o.first, nameOf(b)) && matches(o.second, nameOf(a))))
            return true;
    }
    return false;
}

bool tooLargeAllowed(const QString& window, int screenWidth)
{
    // An exact name is needed here, "*" has no special meaning. A match lifts the whole screen
    // check for that window, its height and position included.
    for (const TooLarge& t : kTooLarge)
        if (window == QLatin1String(t.window) && screenWidth <= t.screenWidth)
            return true;
    return false;
}

// A control whose children are its own parts, not controls of the window.
bool isLeaf(const QWidget* w)
{
    // checkControls doesn't go below these. Otherwise the scroll bars of a grid or the line edit
    // inside a combo box would be reported as controls that overlap or run out of their parent.
    return w->inherits("QAbstractScrollArea") || w->inherits("QAbstractSpinBox") || w->inherits("QComboBox")
        || w->inherits("QAbstractButton") || w->inherits("QLineEdit") || w->inherits("QLabel")
        || w->inherits("QProgressBar") || w->inherits("QAbstractSlider") || w->inherits("QTabBar")
        || w->inherits("QCalendarWidget") || w->inherits("QMenuBar");
}

// The visible controls directly in `parent`.
QList<QWidget*> controlsIn(const QWidget* parent)
{
    // Direct children only, since checkControls recurses by itself and would otherwise meet a
    // control several times. Child dialogs are windows of their own and are left out, as are the
    // controls on a tab page that isn't showing.
    QList<QWidget*> out;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisible())
            out << child;
    return out;
}

QString describe(const QWidget* w)
{
    // The position is relative to the control's parent, not to the window or the screen.
    const QRect g = w->geometry();
    return QStringLiteral("%1 [%2,%3 %4x%5]").arg(nameOf(w)).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

QString plainText(QString text)
{
    // Drops the mnemonic marks, which take no room on screen, and turns a doubled one into the
    // single character drawn: "&Save" becomes "Save" and "A && B" becomes "A & B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// Whether `text` drawn in `fm` into `room` with `align` fits: its advance
// within the width, and the ink of its lines within the height (the line's
// leading may run past a box whose glyphs still show whole).
QString misfit(const QFontMetrics& fm, const QString& text, const QRect& room, Qt::Alignment align)
{
    // An empty result means the text fits; otherwise the result ends a sentence the caller begins
    // with the control's name.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    const int block = int(lines.size()) * fm.height();
    // Centred unless the alignment says top or bottom. The start may lie above the room: a 20 px
    // line in a room of rows 0..13 starts at -3. With an ascent of 16 the baseline is row 13, so
    // ink from -12 to -1 around it covers rows 1..12 and still fits.
    int top = room.top() + (room.height() - block) / 2;
    if (align & Qt::AlignTop)
        top = room.top();
    else if (align & Qt::AlignBottom)
        top = room.bottom() + 1 - block;
    // These starting values pass both height tests, so a text of blank lines alone is judged by
    // its width only.
    int inkTop = INT_MAX;
    int inkBottom = INT_MIN;
    for (int i = 0; i < lines.size(); ++i) {
        // A blank line has no ink to measure but keeps its place, since the baseline below is
        // counted from the line's index.
        if (lines[i].trimmed().isEmpty())
            continue;
        // The rectangle is relative to the baseline, with negative values above it, so adding the
        // baseline gives rows of the room.
        const QRect ink = fm.tightBoundingRect(lines[i]);
        const int baseline = top + i * fm.height() + fm.ascent();
        inkTop = std::min(inkTop, baseline + ink.top());
        inkBottom = std::max(inkBottom, baseline + ink.bottom());
    }
    // QRect's bottom() is the last row inside the rectangle, hence "<=" here and the "+ 1" for
    // text aligned to the bottom.
    if (width <= room.width() && inkTop >= room.top() && inkBottom <= room.bottom())
        return {};
    return QStringLiteral("needs %1 px across and rows %2..%3, has %4x%5 (rows %6..%7)")
        .arg(width)
        .arg(inkTop)
        .arg(inkBottom)
        .arg(room.width())
        .arg(room.height())
        .arg(room.top())
        .arg(room.bottom());
}

void checkLabel(const QLabel* label, QStringList& problems)
{
    const QString text = label->text();
    // A label showing a picture draws no text.
    if (text.trimmed().isEmpty() || !label->pixmap().isNull())
        return;
    // contentsRect() leaves out the frame but not the label's own margin, so that is taken off
    // here on all four sides.
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // A negative indent is Qt's default and means none was set. Taking the indent off the width is
    // enough, whichever side it is on, because the checks compare widths and not horizontal
    // positions.
    if (label->indent() > 0)
        room.setWidth(room.width() - label->indent());
    const QFontMetrics fm(label->font());
    QString wrong;
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A text document has a margin of its own by default, which would be added to the size
        // needed.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        // With word wrap the width needed is set to the room's, so only the height can fail;
        // without it the document's ideal width counts too.
        const QSize need(label->wordWrap() ? room.width() : int(doc.idealWidth()), int(doc.size().height()));
        if (need.width() > room.width() || need.height() > room.height())
            wrong = QStringLiteral("needs %1x%2").arg(need.width()).arg(need.height());
    } else if (label->wordWrap()) {
        // The very tall rectangle lets the text wrap to as many lines as it needs. The width can
        // still fail, when a single word is wider than the room.
        const QRect r = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
        if (r.width() > room.width() || r.height() > room.height())
            wrong = QStringLiteral("needs %1x%2 wrapped").arg(r.width()).arg(r.height());
    } else {
        wrong = misfit(fm, text, room, label->alignment());
    }
    if (!wrong.isEmpty())
        problems << QStringLiteral("the text \"%1\" of %2 %3").arg(text, describe(label), wrong);
}

// Measures a caption against the part of the button that the style leaves for its contents.
// Buttons that are neither push buttons, check boxes nor radio buttons, such as tool buttons, are
// not measured.
void checkButton(const QAbstractButton* button, QStringList& problems)
{
    const QString text = plainText(button->text());
    if (text.trimmed().isEmpty())
        return;
    // Filled by hand because the buttons' own initStyleOption() is protected.
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr)
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button) != nullptr)
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton*>(button) == nullptr)
        return;
    QRect room = button->style()->subElementRect(element, &opt, button);
    // The icon shares the contents rectangle with the caption: an icon 16 px wide in 80 px of
    // contents leaves 60 for the text.
    if (!button->icon().isNull() && element == QStyle::SE_PushButtonContents)
        room.setWidth(room.width() - button->iconSize().width() - 4);
    const QString wrong = misfit(QFontMetrics(button->font()), text, room, Qt::AlignVCenter);
    if (!wrong.isEmpty())
        problems << QStringLiteral("the caption \"%1\" of %2 %3").arg(text, describe(button), wrong);
}

void checkGroupTitle(const QGroupBox* group, QStringList& problems)
{
    const QString title = plainText(group->title());
    if (title.isEmpty())
        return;
    // A title with an advance of 90 px needs a group box at least 106 px wide.
    const int need = QFontMetrics(group->font()).horizontalAdvance(title) + 16;
    if (need > group->width())
        problems << QStringLiteral("the title \"%1\" of %2 needs %3").arg(title, describe(group)).arg(need);
}

// Declared ahead because checkGrid calls it, while its definition needs the drawing helpers that
// follow.
void checkGridInk(const QAbstractItemView* grid, const QHeaderView* header, QStringList& problems);

// A grid or list: its columns within its viewport, their headings whole,
// amounts right-aligned.
void checkGrid(const QAbstractItemView* grid, QStringList& problems)
{
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        header = table->horizontalHeader();
    else if (const auto* tree = qobject_cast<const QTreeView*>(grid))
        header = tree->isHeaderHidden() ? nullptr : tree->header();
    // A view without a header, such as a plain list or a tree with its header hidden, ends here
    // and gets no ink check either.
    if (header == nullptr)
        return;
    if (grid->horizontalScrollBar()->isVisible())
        problems << QStringLiteral("%1 shows a horizontal scroll bar: its columns take %2 px of %3")
                        .arg(describe(grid))
                        .arg(header->length())
                        .arg(grid->viewport()->width());
    // The style's header margin counts once on each side of the heading.
    const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
            continue;
        const QString heading = header->model()->headerData(section, Qt::Horizontal).toString();
        QFont font = header->font();
        // The model may give a heading its own font. Without one the variant is invalid, can't be
        // converted, and the header's font stays.
        const QVariant own = header->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
        if (own.canConvert<QFont>())
            font = own.value<QFont>();
        const int need = QFontMetrics(font).horizontalAdvance(heading) + margin;
        if (!heading.isEmpty() && need > header->sectionSize(section))
            problems << QStringLiteral("the heading \"%1\" of %2 needs %3 px, has %4")
                            .arg(heading, describe(grid))
                            .arg(need)
                            .arg(header->sectionSize(section));
    }
    checkGridInk(grid, header, problems);
    const QAbstractItemModel* model = grid->model();
    if (model == nullptr)
        return;
    // Matches "1,234.50" and "-12.00", but not "1234.50" or "12.5": thousands need their commas,
    // and two decimals are required.
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        // The first 30 rows stand for the column, and the first wrong amount ends it, so a column
        // is reported once.
        for (int row = 0; row < std::min(model->rowCount(), 30); ++row) {
            const QModelIndex index = model->index(row, column);
            if (!amount.match(index.data().toString()).hasMatch())
                continue;
            // A cell that gives no alignment reads as 0 and so counts as not right-aligned.
            const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
            if (!(align & Qt::AlignRight)) {
                problems << QStringLiteral("the amount \"%1\" in column \"%2\" of %3 is not right-aligned")
                                .arg(index.data().toString(),
                                     model->headerData(column, Qt::Horizontal).toString(), describe(grid));
                break;
            }
        }
    }
}

// Thai letters with marks stacked above them (an upper vowel with a tone
// mark, a tone mark with the cancellation mark) and below them (a lower
// vowel under a letter with a tail).
const QString kStackedMarks = QStringLiteral("ปากกาลูกลื่น ที่นี่ ครั้ง ญู ฎุ");

// The pieces of the sample a room of `width` shows whole: the sample, or
// where it is wider, each of its words.
QStringList samplePieces(const QFontMetrics& fm, int width)
{
    // Splitting keeps the marks of every word in the test even when the column or box is too
    // narrow for the whole sample.
    if (fm.horizontalAdvance(kStackedMarks) <= width)
        return {kStackedMarks};
    return kStackedMarks.split(QLatin1Char(' '));
}

// The pixels `paint` draws differently with the text than without it, on
// an image of `size`: the text's ink.
int inkPixels(QSize size, const std::function<void(QPainter&, const QString&)>& paint, const QString& text)
{
    // Frame and background come out the same in both pictures and cancel out, which leaves the
    // text alone to be counted.
    QImage with(size, QImage::Format_RGB32);
    QImage without(size, QImage::Format_RGB32);
    with.fill(Qt::white);
    without.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&with);
        paint(p, text);
    }
    {
        QPainter p(&without);
        paint(p, QString());
    }
    // A pixel the glyphs' edges touch only faintly is no ink a reader misses.
    const auto inked = [](QRgb a, QRgb b) {
        // The largest difference among the three colour channels decides: on white, black text
        // differs by 255 and counts, while a pale grey of 200 differs by 55 and doesn't.
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) >= 128;
    };
    int n = 0;
    for (int y = 0; y < size.height(); ++y) {
        // In the RGB32 format a pixel is one QRgb, so a scan line can be read as an array of them.
        const auto* a = reinterpret_cast<const QRgb*>(with.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        for (int x = 0; x < size.width(); ++x)
            n += inked(a[x], b[x]);
    }
    return n;
}

// Whether some ink of the sample drawn by `paint` into `size` is cut: the
// same drawing into a room as wide and much taller shows more of it. The
// taller room moves the text by whole pixels, so uncut ink stays the same.
QString cutInk(QSize size, int fontHeight, int roomWidth, const QFontMetrics& fm,
               const std::function<void(QPainter&, const QString&, QSize)>& paint)
{
    // Four font heights make the extra height even, so centred text moves by exactly two: with a
    // font height of 20, a box of 24 px is drawn again at 104 and its text sits 40 px lower. The
    // width stays, so text cut at the side is cut alike in both pictures and isn't reported.
    const QSize tall(size.width(), size.height() + 4 * fontHeight);
    for (const QString& piece : samplePieces(fm, roomWidth)) {
        const int shown = inkPixels(size, [&](QPainter& p, const QString& t) { paint(p, t, size); }, piece);
        const int whole = inkPixels(tall, [&](QPainter& p, const QString& t) { paint(p, t, tall); }, piece);
        // With 180 ink pixels in the real size and 200 in the tall one, 20 are reported as cut.
        // The first piece that is cut ends the check.
        if (shown < whole)
            return QStringLiteral("cuts %1 of the %2 ink pixels of \"%3\"").arg(whole - shown).arg(whole).arg(piece);
    }
    return {};
}

// Gives a stand-in the look of a window's control, so that it is drawn at any
// height while the control stays as the window placed it.
void copyLook(const QWidget* from, QWidget* to)
{
    to->setFont(from->font());
    to->setStyleSheet(from->styleSheet());
    to->setContentsMargins(from->contentsMargins());
    to->setLayoutDirection(from->layoutDirection());
}

QString describeFont(const QFont& f)
{
    // QFontInfo gives the family really used for drawing, so a substituted font shows up in the
    // message. The size reads -1 for a font set in pixels.
    return QStringLiteral("%1 %2pt").arg(QFontInfo(f).family()).arg(f.pointSizeF());
}

void checkBoxInk(const QString& window, const QLineEdit* box, QStringList& problems)
{
    // Other echo modes don't show the typed text as it is, so Thai marks can't be cut there.
    if (box->echoMode() != QLineEdit::Normal)
        return;
    for (const NoThai& n : kNoThai)
        if (matches(n.window, window) && matches(n.box, nameOf(box)))
            return;
    // Drawing on a twin leaves the real box's text and size alone, and nothing connected to the
    // box is set off.
    QLineEdit twin;
    copyLook(box, &twin);
    twin.setFrame(box->hasFrame());
    twin.setAlignment(box->alignment());
    twin.setTextMargins(box->textMargins());
    const QFontMetrics fm(box->font());
    // The 8 px taken off the width only decide whether the sample is drawn whole or word by word;
    // the drawing itself uses the full size of the box.
    const QString wrong = cutInk(box->size(), fm.height(), box->contentsRect().width() - 8, fm,
                                 [&](QPainter& p, const QString& text, QSize size) {
                                     twin.resize(size);
                                     twin.setText(text);
                                     // Setting the text leaves the cursor at its end, which would
                                     // scroll a long sample; going back to the start shows its
                                     // beginning in both sizes.
                                     twin.setCursorPosition(0);
                                     twin.render(&p);
                                 });
    if (!wrong.isEmpty())
        problems << QStringLiteral("the box %1 in %2 %3").arg(describe(box), describeFont(box->font()), wrong);
}

void checkLabelInk(const QString& window, const QLabel* label, QStringList& problems)
{
    // Unlike checkLabel, this goes on when the label is empty, so a label that gets its text later
    // is tested with the sample as well.
    if (!label->pixmap().isNull())
        return;
    for (const NoThai& n : kNoThai)
        if (matches(n.window, window) && matches(n.box, nameOf(label)))
            return;
    // The properties that move or shrink the text are copied one by one. Word wrap isn't, so each
    // piece is drawn on a single line.
    QLabel twin;
    copyLook(label, &twin);
    twin.setTextFormat(Qt::PlainText);
    twin.setAlignment(label->alignment());
    twin.setMargin(label->margin());
    twin.setIndent(label->indent());
    twin.setFrameStyle(label->frameStyle());
    twin.setLineWidth(label->lineWidth());
    twin.setMidLineWidth(label->midLineWidth());
    const QFontMetrics fm(label->font());
    const QString wrong = cutInk(label->size(), fm.height(), label->contentsRect().width() - 2 * label->margin(), fm,
                                 [&](QPainter& p, const QString& text, QSize size) {
                                     twin.resize(size);
                                     twin.setText(text);
                                     twin.render(&p);
                                 });
    if (!wrong.isEmpty())
        problems << QStringLiteral("the label %1 in %2 %3").arg(describe(label), describeFont(label->font()), wrong);
}

// A row of the grid as its cells draw it: `height` high, in the cell's font
// and alignment, as wide as its widest column.
void checkRowInk(const QAbstractItemView* grid, const QHeaderView* header, const QString& what, int row, int height,
                 QStringList& problems)
{
    // The widest visible column has the best chance of holding the whole sample; of equally wide
    // ones the first is taken.
    int column = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && (column < 0 || header->sectionSize(c) > header->sectionSize(column)))
            column = c;
    // A hidden row has no height, and nothing of it could be drawn.
    if (column < 0 || height <= 0)
        return;
    // Built by hand, since the view's own function for filling the option is protected. It starts
    // from the grid's look and takes the model's font and alignment where the cell has them.
    QStyleOptionViewItem opt;
    opt.initFrom(grid->viewport());
    opt.widget = grid;
    opt.font = grid->font();
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.textElideMode = grid->textElideMode();
    opt.features = QStyleOptionViewItem::HasDisplay;
    const QAbstractItemModel* model = grid->model();
    // The row to be added next is passed as rowCount(). It has no index in the model yet and keeps
    // the grid's defaults.
    if (row < model->rowCount()) {
        const QModelIndex index = model->index(row, column);
        const QVariant font = index.data(Qt::FontRole);
        // What the model's font leaves unset, such as its family, is filled in from the grid's
        // font.
        if (font.canConvert<QFont>())
            opt.font = font.value<QFont>().resolve(grid->font());
        const QVariant align = index.data(Qt::TextAlignmentRole);
        if (align.isValid())
            opt.displayAlignment = Qt::Alignment(align.toInt());
    }
    // Has to follow the choice of font, because initFrom() set the metrics of the viewport's font.
    opt.fontMetrics = QFontMetrics(opt.font);
    // The grid line takes one pixel of the cell each way: a section of 200 in a row of 24 leaves
    // 199 by 23 for drawing.
    const int gridLine = qobject_cast<const QTableView*>(grid) != nullptr
            && static_cast<const QTableView*>(grid)->showGrid() ? 1 : 0;
    const QSize cell(header->sectionSize(column) - gridLine, height - gridLine);
    const QString wrong = cutInk(cell, opt.fontMetrics.height(), cell.width() - 8, opt.fontMetrics,
                                 [&](QPainter& p, const QString& text, QSize size) {
                                     opt.rect = QRect(QPoint(0, 0), size);
                                     opt.text = text;
                                     // The grid's own style draws the item, so its padding and
                                     // vertical placement count as they do on screen.
                                     grid->style()->drawControl(QStyle::CE_ItemViewItem, &opt, &p, grid);
                                 });
    if (!wrong.isEmpty())
        problems << QStringLiteral("%1 of %2 in %3 %4").arg(what, describe(grid), describeFont(opt.font), wrong);
}

// Every row height and font a grid shows, and the row it adds next.
void checkGridInk(const QAbstractItemView* grid, const QHeaderView* header, QStringList& problems)
{
    const QAbstractItemModel* model = grid->model();
    if (model == nullptr)
        return;
    // Rows of the same height and font would give the same result, so each combination is drawn
    // once: 30 rows alike cost one check.
    QSet<QString> seen;
    for (int row = 0; row < std::min(model->rowCount(), 30); ++row) {
        const int height = grid->visualRect(model->index(row, 0)).height();
        const QString key = QStringLiteral("%1 %2").arg(height).arg(model->index(row, 0).data(Qt::FontRole).toString());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        checkRowInk(grid, header, QStringLiteral("row %1").arg(row + 1), row, height, problems);
    }
    // Only a table has a vertical header to give the height of a future row, so trees skip this
    // step.
    if (const auto* table = qobject_cast<const QTableView*>(grid))
        checkRowInk(grid, header, QStringLiteral("a new row"), model->rowCount(),
                    table->verticalHeader()->defaultSectionSize(), problems);
}

// Every problem of the controls in `parent`, and in theirs.
void checkControls(const QString& window, const QWidget* parent, QStringList& problems)
{
    const QList<QWidget*> controls = controlsIn(parent);
    const QRect room = parent->rect();
    for (int i = 0; i < controls.size(); ++i) {
        QWidget* c = controls[i];
        // A child's geometry is in its parent's coordinates, as is rect(), so the two compare
        // directly.
        if (!room.contains(c->geometry()))
            problems << QStringLiteral("%1 runs out of %2 (%3x%4)")
                            .arg(describe(c), nameOf(parent))
                            .arg(room.width())
                            .arg(room.height());
        // Starting at i + 1 reports a pair once and never compares a control with itself. Only
        // siblings are compared; controls in different frames are kept apart by lying inside
        // frames that don't overlap.
        for (int j = i + 1; j < controls.size(); ++j)
            if (c->geometry().intersects(controls[j]->geometry()) && !overlapAllowed(window, c, controls[j]))
                problems << QStringLiteral("%1 overlaps %2").arg(describe(c), describe(controls[j]));
        if (const auto* label = qobject_cast<const QLabel*>(c)) {
            checkLabel(label, problems);
            checkLabelInk(window, label, problems);
        } else if (const auto* box = qobject_cast<const QLineEdit*>(c))
            checkBoxInk(window, box, problems);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(c))
            checkButton(button, problems);
        else if (const auto* grid = qobject_cast<const QAbstractItemView*>(c))
            checkGrid(grid, problems);
        // Stands outside the chain above because a group box is a container: its title is checked
        // here and its contents by the recursion.
        if (const auto* group = qobject_cast<const QGroupBox*>(c))
            checkGroupTitle(group, problems);
        if (!isLeaf(c))
            checkControls(window, c, problems);
    }
}

} // namespace

// Runs one test row for each catalogue window, all on the same shop, so anything a window changes
// in the shop is there for the rows after it.
class TestWindowLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoShop> shop_;

private slots:
    void initTestCase()
    {
        // Comes before the shop, so the shop's widgets and all the windows are created after this
        // call.
        useWindowFonts();
        shop_ = std::make_unique<DemoShop>();
    }
    void cleanupTestCase() { shop_.reset(); }

    // Each window shown at its own size with the demo data: it fits the
    // screen, every control lies inside its window and frame, none lies over
    // another unless allowed, and every caption fits its control.
    void everyWindowFitsItsScreen_data()
    {
        addCatalogueRows();
    }
    void everyWindowFitsItsScreen()
    {
        QFETCH(int, entry);
        const CatalogueWindow& entryWindow = windowCatalogue().at(entry);
        // Emptied so that, if the window refuses to open, the failure shows only the messages of
        // this attempt.
        shop_->messenger.shown.clear();
        std::unique_ptr<QWidget> w = entryWindow.open(*shop_);
        QVERIFY2(w, qPrintable(shop_->messenger.texts().join(QLatin1Char('\n'))));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (entryWindow.shown) {
            // The step types into the window, so it has to be the active one and not just visible.
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            entryWindow.shown(w.get());
        }
        // Lets pending layout and paint events run, so that the sizes measured below are the final
        // ones.
        QCoreApplication::processEvents();

        QStringList problems;
        const QRect screen = w->screen()->availableGeometry();
        // The frame's geometry includes the title bar and borders, and the available geometry
        // leaves out space such as a task bar.
        if (!screen.contains(w->frameGeometry()) && !tooLargeAllowed(entryWindow.name, screen.width()))
            problems << QStringLiteral("the window [%1,%2 %3x%4] runs out of the %5x%6 screen")
                            .arg(w->frameGeometry().x())
                            .arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height());
        checkControls(entryWindow.name, w.get(), problems);
        // Closed before the verdict, because a failing QVERIFY2 returns from the function at once.
        w->close();
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
