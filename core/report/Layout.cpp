/*
 * Turns a template and rows of data into a document of pages holding draw operations at absolute
 * positions. Layouter loads the columns the template uses, sorts the rows or checks their order,
 * marks where groups begin, then walks the rows once, placing footers, headers and details and
 * cutting pages as they fill. LayoutRun owns the template, the data and the Layouter that refers
 * to them, and takes rows from a feed between calls, so pages can be ready before the last row. A
 * Layouter needs begin() first; layOut() is then repeated until it returns true.
 */
#include "core/report/Layout.h"

#include "core/db/Db.h"
#include "core/report/Barcode.h"
#include "core/report/Format.h"
#include "core/report/Formula.h"
#include "core/report/ReportError.h"

#include <QCollator>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <limits>

namespace qv::report {

// The texts in reading order, top to bottom and then left to right. Tops within 0.01 of each other
// count as one line, and texts at the same place keep the order they were drawn in.
QStringList Page::texts() const
{
    QVector<const DrawOp*> t;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty())
            t << &op;
    std::stable_sort(t.begin(), t.end(), [](const DrawOp* a, const DrawOp* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const DrawOp* op : t)
        out << op->text;
    return out;
}

namespace {

// Slack for the page-fit test in place(): a band that ends exactly at the bottom must not move to
// the next page because of a rounding error in the summed heights.
constexpr double kEps = 1e-6;

// Rows a band's totals cover, and the row its fields print (sorted positions).
struct Scope {
    // Positions here count along order_, not along the rows of the data. With no rows, first 0 and
    // last -1 make the loops over the scope run zero times and the count come to 0.
    int first = 0;
    int last = -1; // inclusive; last < first: no rows
    int fieldRow = -1;
};

// Keeps references to its template, data, formulas, options and document, so these must outlive it
// and stay where they are; some tables are even keyed by the addresses of the template's items.
// The next row, the open page and the running totals survive between layOut() calls, which lets
// the work stop after a row and go on later.
class Layouter {
public:
    Layouter(const Template& t, const DataTable& d, const QHash<QString, Value>& f, const LayoutOptions& o,
             Document& doc)
        : t_(t), d_(d), f_(f), o_(o), doc_(doc)
    {
    }

    // Sorts and groups the rows and starts the first page. `inOrder`: the
    // rows come in the template's order and more may follow (rowsAdded(),
    // complete()); their order is checked as they come.
    void begin(bool inOrder = false, bool complete = true);
    // Lays out rows until `pages` more pages are complete or the rows end,
    // then the last page; true when the report has ended. While rows are
    // still to come, it stops where it would need them.
    bool layOut(int pages);
    // Rows were appended to the data.
    void rowsAdded();
    // No more rows will come.
    void complete();
    // A row came before one it sorts after: the pages are not valid.
    bool outOfOrder() const { return outOfOrder_; }

private:
    int column(const QString& name, int line);
    int derivedIndex(const QString& name) const;
    bool hasFormula(const QString& name) const;
    void derive(int index);
    Value derivedValue(int index, int row) const;
    // Takes the rows from `known_` on into the columns used.
    void extendValues();
    // The group breaks of the sorted rows from `from` on.
    void findBreaks(int from);
    int compareRows(int a, int b) const; // by the groups, then the sort keys
    // Rows from `from` on as they came, once their order is checked.
    void takeInOrder(int from);
    // The header of group `level` starting at `p` totals rows that have not come yet.
    bool headerWaits(int level, int p) const;
    // Calc: a name that is a column totals the band's rows, else it is a formula.
    Value calc(const Item& it, const Scope& s) const;
    void resolve();
    void sortRows();
    const Value& cell(int pos, int col) const { return values_.find(col)->at(order_.at(pos)); }
    int instanceEnd(int level, int start) const;

    double bodyBottom() const { return t_.page.height - t_.page.bottom - t_.pageFooter.height; }
    void startPage();
    void endPage();
    // usePending false: a break asked for after the band before does not
    // apply (the report footer follows the last group on its page).
    void place(const Band& b, const Scope& s, bool body, bool usePending = true);
    void emitBand(const Band& b, double y, const Scope& s);
    void emitItem(const Item& it, double x0, double y0, const Scope& s);
    Value itemValue(const Item& it, const Scope& s) const;
    // The value the run set for a formula, else the template's default.
    Value formula(const QString& name) const;
    QString display(const Item& it, const Value& v) const;
    QString expand(const QString& text) const;
    void addText(const Item& it, const QRectF& r, const QString& text);
    void markRow(int pos);

    const Template& t_;
    const DataTable& d_;
    const QHash<QString, Value>& f_;
    const LayoutOptions& o_;

    QHash<const Item*, int> colOf_;
    QHash<const Item*, int> accOf_;
    // The running totals and counts. These four lists share one index, given by accOf_: the scaled
    // sum, whether it counts rows, whether a new group clears it, and whether it prints as a whole
    // number.
    QVector<qint64> acc_;
    QVector<bool> accCount_;
    QVector<bool> accByGroup_;
    QVector<bool> accIntegral_;
    QVector<int> groupCol_;
    QSet<int> deriving_;
    QHash<const Item*, QVector<int>> calcCols_; // per name of the expression: column, or -1 a formula
    QHash<int, QVector<Value>> values_; // used columns, by original row
    QVector<int> filled_;                // values_ keys in the order filled (inputs first)
    struct Derivation {
        QStringList names;
        QVector<int> cols; // -1: the formula in consts
        QVector<Value> consts;
    };
    QHash<int, Derivation> derivations_;
    QVector<int> order_;
    // Per sorted position, the outermost group that starts there, or the number of groups when
    // none does. With groups A and B, a new A gives 0 even if B stays the same, a new B alone
    // gives 1, and neither gives 2.
    QVector<int> breakLevel_;
    struct SortColumn {
        int col;
        bool desc;
    };
    QVector<SortColumn> keys_; // groups first, then the sort
    QCollator collator_{QLocale(QLocale::Thai, QLocale::Thailand)};
    int known_ = 0;          // rows taken into the columns
    bool inOrder_ = false;   // rows laid out as they come
    bool complete_ = true;
    bool outOfOrder_ = false;
    QVector<bool> headerTotals_; // per group: its header totals its rows

    Document& doc_;
    Page page_;
    int next_ = 0; // the next row to lay out (sorted position)
    QVector<int> groupStart_;
    bool ended_ = false;
    double y_ = 0;
    double pageHeaderY_ = 0;
    bool hasBody_ = false;
    // Set by a band with newPageAfter and acted on by the next band placed, so no empty page is
    // added when nothing follows.
    bool pendingBreak_ = false;
    int pageFirst_ = -1;
    int pageLast_ = -1;
    QVector<QPair<int, int>> pagesMarks_; // (page, op) holding kPageCountMark
};

// Derived columns are numbered after the query's: with 5 query columns, the second derived one is
// 6. This lets values_, the sort keys and the group columns treat both alike.
int Layouter::derivedIndex(const QString& name) const
{
    for (int k = 0; k < t_.derived.size(); ++k)
        if (t_.derived.at(k).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(d_.columns.size()) + k;
    return -1;
}

bool Layouter::hasFormula(const QString& name) const
{
    const QString key = formulaKey(name);
    return f_.contains(key) || t_.formulaDefaults.contains(key);
}

// A derived column's values, row by row; its names are columns (the query's
// first, then derived ones) or else formulas.
void Layouter::derive(int index)
{
    const DerivedColumn& d = t_.derived.at(index - int(d_.columns.size()));
    // Reached again while still being worked out, the column depends on itself: A = B + 1 with B =
    // A leads from derive(A) through column(B) back to derive(A). Without this test the recursion
    // would not end.
    if (deriving_.contains(index))
        throw ReportError(kErrColumn, QStringLiteral("คอลัมน์ %1 ของแม่แบบ %2 อ้างถึงตัวเอง (บรรทัด %3)")
                                          .arg(d.name, t_.fileName, QString::number(d.line)));
    deriving_.insert(index);
    QVector<int> cols;
    QVector<Value> consts;
    const QStringList names = d.expression.names();
    for (const QString& n : names) {
        // Columns win over formulas of the same name. A name that is neither also goes to
        // column(), which throws the error that gives the template line.
        if (d_.indexOf(n) >= 0 || derivedIndex(n) >= 0 || !hasFormula(n)) {
            cols << column(n, d.line);
            consts << Value();
        } else {
            cols << -1;
            consts << formula(n);
        }
    }
    // Stored before the loop because derivedValue() reads it, and kept afterwards so that
    // extendValues() can work out rows that come later.
    derivations_.insert(index, Derivation{names, cols, consts});
    QVector<Value> out;
    out.reserve(known_);
    for (int r = 0; r < known_; ++r)
        out << derivedValue(index, r);
    values_.insert(index, std::move(out));
    filled_ << index;
    deriving_.remove(index);
}

Value Layouter::derivedValue(int index, int row) const
{
    const DerivedColumn& d = t_.derived.at(index - int(d_.columns.size()));
    const Derivation& how = *derivations_.find(index);
    return d.expression.evaluate([&](const QString& n) {
        for (int k = 0; k < how.names.size(); ++k)
            if (how.names.at(k).compare(n, Qt::CaseInsensitive) == 0)
                return how.cols.at(k) < 0 ? how.consts.at(k) : values_.find(how.cols.at(k))->at(row);
        return Value();
    });
}

// Follows the order of filled_: a derived value at row r reads its input columns at r, so those
// must already be extended. known_ moves last, since it is the start of the new rows for each
// column.
void Layouter::extendValues()
{
    const int n = int(d_.rows.size());
    for (int col : std::as_const(filled_)) {
        QVector<Value>& v = *values_.find(col);
        v.reserve(n);
        if (col < d_.columns.size()) {
            for (int r = known_; r < n; ++r)
                v << Value::fromVariant(d_.rows.at(r).value(col));
        } else {
            for (int r = known_; r < n; ++r)
                v << derivedValue(col, r);
        }
    }
    known_ = n;
}

// Loads a column's values on first use, so columns the template does not use are not converted.
// Query columns win over derived ones of the same name. known_ must be set by then, as it says how
// many rows to load.
int Layouter::column(const QString& name, int line)
{
    int i = d_.indexOf(name);
    if (i < 0 && (i = derivedIndex(name)) >= 0) {
        if (!values_.contains(i))
            derive(i);
        return i;
    }
    if (i < 0) {
        QString where = line > 0 ? QStringLiteral(" (บรรทัด %1)").arg(line) : QString();
        throw ReportError(kErrColumn, QStringLiteral("ข้อมูลของรายงานไม่มีคอลัมน์ %1 ที่แม่แบบ %2 ใช้%3")
                                          .arg(name, t_.fileName, where));
    }
    if (!values_.contains(i)) {
        QVector<Value> v;
        v.reserve(known_);
        for (int r = 0; r < known_; ++r)
            v << Value::fromVariant(d_.rows.at(r).value(i));
        values_.insert(i, std::move(v));
        filled_ << i;
    }
    return i;
}

void Layouter::resolve()
{
    for (const Group& g : t_.groups)
        groupCol_ << column(g.column, 0);
    QList<QPair<const Band*, bool>> bands{{&t_.reportHeader, false}, {&t_.pageHeader, false},
                                          {&t_.detail, true},        {&t_.pageFooter, false},
                                          {&t_.reportFooter, false}};
    for (const Group& g : t_.groups)
        bands << qMakePair(&g.header, false) << qMakePair(&g.footer, false);
    for (const auto& [band, detail] : bands) {
        for (const Item& it : band->items) {
            switch (it.kind) {
            case ItemKind::Field:
            case ItemKind::Sum:
            case ItemKind::Running:
            case ItemKind::Barcode:
                colOf_.insert(&it, column(it.source, it.line));
                break;
            case ItemKind::Calc: {
                QVector<int> cols;
                for (const QString& n : it.expression->names())
                    cols << ((d_.indexOf(n) >= 0 || derivedIndex(n) >= 0 || !hasFormula(n)) ? column(n, it.line)
                                                                                           : -1);
                calcCols_.insert(&it, cols);
                break;
            }
            default:
                break;
            }
            // A count in the detail band goes up row by row and needs a total of its own; in other
            // bands itemValue() works the count out from the band's scope.
            if (it.kind == ItemKind::Running || (it.kind == ItemKind::Count && detail)) {
                accOf_.insert(&it, int(acc_.size()));
                acc_ << 0;
                accCount_ << (it.kind == ItemKind::Count);
                accByGroup_ << (it.resetByGroup && !t_.groups.isEmpty());
                // One value with a fraction makes the running total count as not whole on each
                // line, also on those before it. This needs the whole column, which is why
                // pagesFromFirstRows() turns such templates away.
                bool integral = true;
                if (it.kind == ItemKind::Running)
                    for (const Value& v : *values_.find(colOf_.value(&it)))
                        if (!v.isNull() && !v.integral())
                            integral = false;
                accIntegral_ << integral;
            }
        }
    }
}

void Layouter::sortRows()
{
    const int n = known_;
    order_.resize(n);
    for (int i = 0; i < n; ++i)
        order_[i] = i;
    // Each key as a class (null, number, text) and a value per row: a
    // number's scaled value, or a text's rank among the column's distinct
    // texts in Thai order. The collation runs once per distinct text, not
    // once per row: a year's lines repeat a few thousand codes and dates.
    struct Key {
        int col;
        bool desc;
        QVector<quint8> kind;
        QVector<qint64> value;
    };
    QVector<Key> keys;
    for (const SortColumn& c : std::as_const(keys_))
        keys << Key{c.col, c.desc, {}, {}};
    if (!keys.isEmpty() && n > 1) {
        const QCollator& collator = collator_;
        for (Key& k : keys) {
            const QVector<Value>& column = *values_.find(k.col);
            k.kind.resize(n);
            k.value.resize(n);
            QHash<QString, int> distinct;
            QStringList texts;
            for (int i = 0; i < n; ++i) {
                const Value& v = column.at(i);
                if (v.isNull()) {
                    k.kind[i] = 0;
                } else if (v.isNumber()) {
                    k.kind[i] = 1;
                    k.value[i] = v.scaled();
                } else {
                    k.kind[i] = 2;
                    const QString t = v.toText();
                    auto it = distinct.constFind(t);
                    if (it == distinct.cend()) {
                        it = distinct.insert(t, int(texts.size()));
                        texts << t;
                    }
                    // For now the index of the text in texts; the rank replaces it below. For B,
                    // A, B the rows hold 0, 1, 0; A ranks 0 and B ranks 1, so they end up with 1,
                    // 0, 1.
                    k.value[i] = it.value();
                }
            }
            if (texts.isEmpty())
                continue;
            QVector<QCollatorSortKey> sortKeys;
            sortKeys.reserve(texts.size());
            for (const QString& t : std::as_const(texts))
                sortKeys << collator.sortKey(t);
            QVector<int> byOrder(texts.size());
            for (int i = 0; i < byOrder.size(); ++i)
                byOrder[i] = i;
            std::sort(byOrder.begin(), byOrder.end(),
                      [&](int a, int b) { return sortKeys.at(a).compare(sortKeys.at(b)) < 0; });
            // Texts the collation holds equal share a rank.
            QVector<qint64> rank(texts.size());
            qint64 r = 0;
            for (int i = 0; i < byOrder.size(); ++i) {
                if (i > 0 && sortKeys.at(byOrder.at(i - 1)).compare(sortKeys.at(byOrder.at(i))) != 0)
                    ++r;
                rank[byOrder.at(i)] = r;
            }
            for (int i = 0; i < n; ++i)
                if (k.kind.at(i) == 2)
                    k.value[i] = rank.at(k.value.at(i));
        }
        // Stable, so rows with equal keys keep the order they came in. The class is compared
        // before the value, because a scaled number and a text's rank share one field. Ascending
        // gives nulls, numbers, texts; descending turns all of it round.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            for (const Key& k : keys) {
                int c = 0;
                if (k.kind.at(a) != k.kind.at(b))
                    c = k.kind.at(a) < k.kind.at(b) ? -1 : 1;
                else if (k.value.at(a) != k.value.at(b))
                    c = k.value.at(a) < k.value.at(b) ? -1 : 1;
                if (c != 0)
                    return k.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    findBreaks(0);
}

// Compares each row with the one before it, so a new batch looks back at the last row of the batch
// before. The rows must already be in their final order. The outermost group that differs decides
// the level, and position 0 starts all groups.
void Layouter::findBreaks(int from)
{
    const int n = int(order_.size());
    const int levels = int(groupCol_.size());
    breakLevel_.resize(n);
    for (int p = from; p < n; ++p) {
        int level = p == 0 ? 0 : levels;
        if (p > 0)
            for (int l = 0; l < levels; ++l)
                if (!(cell(p, groupCol_[l]) == cell(p - 1, groupCol_[l]))) {
                    level = l;
                    break;
                }
        breakLevel_[p] = level;
    }
}

// Takes rows of the data, not sorted positions. It has to order as sortRows() does, by class and
// then by scaled value or Thai collation, or rows accepted as they come would stand differently
// from the same rows sorted.
int Layouter::compareRows(int a, int b) const
{
    auto rank = [](const Value& v) { return v.isNull() ? 0 : v.isNumber() ? 1 : 2; };
    for (const SortColumn& k : keys_) {
        const Value& x = values_.find(k.col)->at(a);
        const Value& y = values_.find(k.col)->at(b);
        int c = rank(x) - rank(y);
        if (c == 0 && x.isNumber())
            c = x.scaled() < y.scaled() ? -1 : x.scaled() > y.scaled() ? 1 : 0;
        else if (c == 0 && rank(x) == 2)
            c = collator_.compare(x.toText(), y.toText());
        if (c != 0)
            return k.desc ? -c : c;
    }
    return 0;
}

void Layouter::takeInOrder(int from)
{
    // Begins at from itself, so the first new row is checked against the last old one; row 0 has
    // none before it. On a wrong order, order_ and the breaks stay as they were, and layOut()
    // makes no more pages until LayoutRun starts again with all rows.
    for (int p = std::max(1, from); p < known_; ++p)
        if (compareRows(p - 1, p) > 0) {
            outOfOrder_ = true;
            return;
        }
    for (int p = from; p < known_; ++p)
        order_ << p;
    findBreaks(from);
}

void Layouter::rowsAdded()
{
    const int from = known_;
    extendValues();
    if (inOrder_ && !outOfOrder_)
        takeInOrder(from);
}

void Layouter::complete()
{
    complete_ = true;
    doc_.rowCount = int(order_.size());
}

// A group that reaches the last known row may go on in rows still to come, so its totals are not
// final until another group starts or the rows end. Headers without totals do not wait.
bool Layouter::headerWaits(int level, int p) const
{
    return !complete_ && headerTotals_.at(level) && instanceEnd(level, p) >= int(order_.size());
}

// One past the last row of the group instance that begins at start. For break levels 0, 2, 1, 2,
// 0, level 0 from row 0 ends at 4 and level 1 at 2; a break of an outer group also ends the inner
// ones.
int Layouter::instanceEnd(int level, int start) const
{
    int p = start + 1;
    while (p < order_.size() && breakLevel_.at(p) > level)
        ++p;
    return p;
}

void Layouter::startPage()
{
    if (o_.keepGoing && !o_.keepGoing())
        throw ReportError(kErrCancelled, QStringLiteral("หยุดการพิมพ์รายงานแล้ว"));
    page_ = Page();
    y_ = t_.page.top;
    hasBody_ = false;
    pageFirst_ = pageLast_ = -1;
    if (doc_.pages.isEmpty() && t_.reportHeader.present) {
        // The report header is drawn before any row is placed, so its totals rest on the rows
        // known now; pagesFromFirstRows() keeps templates with such totals from starting early.
        Scope all{0, int(order_.size()) - 1, order_.isEmpty() ? -1 : 0};
        emitBand(t_.reportHeader, y_, all);
        y_ += t_.reportHeader.height;
    }
    // Space is kept here, but the page header is drawn by endPage(), when the rows it totals are
    // known.
    pageHeaderY_ = y_;
    if (t_.pageHeader.present)
        y_ += t_.pageHeader.height;
}

void Layouter::endPage()
{
    // The header prints the fields of the page's first row and the footer those of its last; both
    // total the rows marked on the page. Without a detail row, pageLast_ is -1 and the scope is
    // empty.
    Scope s{pageFirst_ < 0 ? 0 : pageFirst_, pageLast_, pageFirst_};
    if (t_.pageHeader.present)
        emitBand(t_.pageHeader, pageHeaderY_, s);
    if (t_.pageFooter.present) {
        s.fieldRow = pageLast_;
        const double fy = t_.page.rollPaper ? y_ : bodyBottom();
        emitBand(t_.pageFooter, fy, s);
        if (t_.page.rollPaper)
            y_ += t_.pageFooter.height;
    }
    doc_.pages << std::move(page_);
    page_ = Page();
}

void Layouter::place(const Band& b, const Scope& s, bool body, bool usePending)
{
    if (!b.present)
        return;
    // A page that has no body band yet is not broken: a band taller than the page would otherwise
    // leave an empty page behind, so it is placed and runs over the bottom. Roll paper has no page
    // end and takes all bands on one page.
    if (!t_.page.rollPaper && hasBody_) {
        const bool breakFirst = b.newPageBefore || (usePending && pendingBreak_);
        if (breakFirst || y_ + b.height > bodyBottom() + kEps) {
            endPage();
            startPage();
        }
    }
    // Cleared even if no break was made, so a request lasts for one band.
    pendingBreak_ = false;
    emitBand(b, y_, s);
    y_ += b.height;
    if (body)
        hasBody_ = true;
    if (b.newPageAfter)
        pendingBreak_ = true;
}

// Called after the detail is placed: if that started a new page, endPage() has already closed the
// old one without this row, and the row counts for the page it stands on.
void Layouter::markRow(int pos)
{
    if (pageFirst_ < 0)
        pageFirst_ = pos;
    pageLast_ = pos;
}

void Layouter::emitBand(const Band& b, double y, const Scope& s)
{
    for (const Item& it : b.items)
        emitItem(it, t_.page.left, y, s);
}

Value Layouter::formula(const QString& name) const
{
    const QString key = formulaKey(name);
    // A formula the run set to an empty text still counts as set and hides the default.
    const auto set = f_.constFind(key);
    return set != f_.cend() ? *set : t_.formulaDefaults.value(key);
}

Value Layouter::itemValue(const Item& it, const Scope& s) const
{
    switch (it.kind) {
    case ItemKind::Field:
    case ItemKind::Barcode:
        return s.fieldRow < 0 ? Value() : cell(s.fieldRow, colOf_.value(&it));
    case ItemKind::Formula:
        return formula(it.source);
    case ItemKind::Count:
    case ItemKind::Running:
        // Running totals and counts of the detail band have an entry; a count elsewhere takes the
        // number of rows in its scope, scaled: positions 3 to 7 give 5 * kScale.
        if (accOf_.contains(&it)) {
            const int a = accOf_.value(&it);
            return Value::number(acc_.at(a), accIntegral_.at(a));
        }
        return Value::number(qint64(std::max(0, s.last - s.first + 1)) * Value::kScale, true);
    case ItemKind::Sum: {
        const int c = colOf_.value(&it);
        qint64 sum = 0;
        bool integral = true;
        for (int p = s.first; p <= s.last; ++p) {
            const Value& v = cell(p, c);
            sum += v.numeric();
            if (!v.isNull() && !v.integral())
                integral = false;
        }
        return Value::number(sum, integral);
    }
    case ItemKind::Calc:
        return calc(it, s);
    default:
        return Value::text(it.source);
    }
}

// Each column is summed over the scope first, and the expression works on the sums. For ucost *
// qty over rows 2 * 3 and 4 * 5 that gives 6 * 8 = 48, not 6 + 20 = 26; a product per row needs a
// derived column, summed.
Value Layouter::calc(const Item& it, const Scope& s) const
{
    const QStringList names = it.expression->names();
    const QVector<int>& cols = calcCols_.value(&it);
    return it.expression->evaluate([&](const QString& n) {
        for (int k = 0; k < names.size(); ++k) {
            if (names.at(k).compare(n, Qt::CaseInsensitive) != 0)
                continue;
            if (cols.at(k) < 0)
                return formula(n);
            qint64 sum = 0;
            bool integral = true;
            for (int p = s.first; p <= s.last; ++p) {
                const Value& v = cell(p, cols.at(k));
                sum += v.numeric();
                if (!v.isNull() && !v.integral())
                    integral = false;
            }
            return Value::number(sum, integral);
        }
        return Value();
    });
}

QString Layouter::display(const Item& it, const Value& v) const
{
    QString s;
    if (v.isNull())
        return QString();
    if (!it.dateFormat.isEmpty()) {
        s = formatDate(v, it.dateFormat);
    } else if (const auto n = it.numberFormat ? v.asNumber() : std::nullopt) {
        s = it.numberFormat->apply(*n);
    } else if (v.isNumber()) {
        // The default format is "#,##0.00".
        s = v.integral() ? QString::number(v.scaled() / Value::kScale) : NumberFormat().apply(v.scaled());
    } else {
        s = v.toText();
    }
    // Prefix and suffix go with a value: an empty one prints nothing at all, not a lone unit or
    // label.
    if (s.isEmpty())
        return s;
    return it.prefix + s + it.suffix;
}

// {page}, {pages}, {date}, {time} and {@formula} in a text.
QString Layouter::expand(const QString& text) const
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        // An opening brace without a closing one is plain text, and an unknown name is printed
        // with its braces.
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        if (name == QLatin1String("page")) {
            out += QString::number(doc_.pages.size() + 1);
        } else if (name == QLatin1String("pages")) {
            // The number of pages is not known until the end, so a mark is printed; addText()
            // notes where, and layOut() replaces it.
            out += kPageCountMark;
        } else if (name == QLatin1String("date")) {
            out += o_.printedAt.date().toString(o_.datePattern);
        } else if (name == QLatin1String("time")) {
            out += o_.printedAt.time().toString(QStringLiteral("HH:mm:ss"));
        } else if (name.startsWith(QLatin1Char('@'))) {
            out += formula(name.mid(1)).toText();
        } else {
            out += text.mid(open, close - open + 1);
        }
        i = close + 1;
    }
    return out;
}

void Layouter::addText(const Item& it, const QRectF& r, const QString& text)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.rect = r;
    op.text = text;
    op.font = it.font;
    op.align = it.align;
    op.valign = it.valign;
    op.wrap = it.wrap;
    op.color = it.color;
    // Both sizes are taken before the op is added, which makes them the indexes this page and this
    // op will have.
    if (text.contains(kPageCountMark))
        pagesMarks_ << qMakePair(int(doc_.pages.size()), int(page_.ops.size()));
    page_.ops << op;
}

void Layouter::emitItem(const Item& it, double x0, double y0, const Scope& s)
{
    const QRectF r = it.rect.translated(x0, y0);
    switch (it.kind) {
    case ItemKind::Text:
        addText(it, r, expand(it.source));
        return;
    case ItemKind::Line: {
        DrawOp op;
        op.kind = DrawOp::Kind::Line;
        op.line = QLineF(r.topLeft(), r.bottomRight());
        op.color = it.color;
        op.penWidth = it.penWidth;
        page_.ops << op;
        return;
    }
    case ItemKind::Box: {
        DrawOp op;
        op.kind = DrawOp::Kind::Box;
        op.rect = r;
        op.color = it.color;
        op.penWidth = it.penWidth;
        op.filled = it.filled;
        op.fill = it.fill;
        page_.ops << op;
        return;
    }
    case ItemKind::Picture: {
        DrawOp op;
        op.kind = DrawOp::Kind::Picture;
        op.rect = r;
        op.text = QDir(t_.folder.isEmpty() ? QStringLiteral(".") : t_.folder).filePath(it.source);
        page_.ops << op;
        return;
    }
    case ItemKind::Barcode: {
        const Value v = itemValue(it, s);
        const QString code = v.toText();
        if (code.trimmed().isEmpty())
            return;
        // With a caption, the text takes the lower quarter: in a box 20 high the bars get 15 and
        // the text 5.
        QRectF barsBox = r;
        if (it.barcodeText)
            barsBox.setHeight(r.height() * 0.75);
        DrawOp op;
        op.kind = DrawOp::Kind::Bars;
        op.rect = barsBox;
        op.color = it.color;
        op.bars = barcodeBars(it.barcodeType, code, barsBox);
        page_.ops << op;
        if (it.barcodeText) {
            Item t = it;
            t.align = HAlign::Center;
            addText(t, QRectF(r.left(), barsBox.bottom(), r.width(), r.height() - barsBox.height()), code);
        }
        return;
    }
    default:
        addText(it, r, display(it, itemValue(it, s)));
        return;
    }
}

// The steps depend on each other: known_ tells column() how many rows to load, resolve() fills the
// group columns, the keys are built from these and the sort columns, and both ways of ordering
// need the keys. startPage() comes last because it may draw the report header, which reads order_.
void Layouter::begin(bool inOrder, bool complete)
{
    known_ = int(d_.rows.size());
    inOrder_ = inOrder;
    complete_ = complete;
    resolve();
    for (int c : std::as_const(groupCol_))
        keys_ << SortColumn{c, false};
    for (const SortKey& k : t_.sort)
        keys_ << SortColumn{column(k.column, 0), k.descending};
    for (const Group& g : t_.groups)
        headerTotals_ << std::any_of(g.header.items.cbegin(), g.header.items.cend(), [](const Item& it) {
            return it.kind == ItemKind::Sum || it.kind == ItemKind::Count || it.kind == ItemKind::Calc;
        });
    if (inOrder) {
        takeInOrder(0);
    } else {
        sortRows();
    }
    doc_.title = t_.title;
    doc_.width = t_.page.width;
    doc_.height = t_.page.height;
    doc_.rowCount = int(order_.size());
    groupStart_.fill(0, int(t_.groups.size()));
    startPage();
}

bool Layouter::layOut(int pages)
{
    if (ended_)
        return true;
    if (outOfOrder_)
        return false;
    const int n = int(order_.size());
    const int levels = int(t_.groups.size());
    // Counted from the pages already complete. The test runs between rows, and a row once begun is
    // finished, so a call can complete more pages than asked for.
    const qsizetype until = doc_.pages.size() + std::max(1, pages);
    for (; next_ < n && doc_.pages.size() < until; ++next_) {
        const int p = next_;
        const int level = breakLevel_.at(p);
        bool waits = false;
        // Checked before anything is placed for this row, so a later call can begin the row anew
        // without printing a footer twice.
        for (int l = level; l < levels && !waits; ++l)
            waits = headerWaits(l, p);
        if (waits)
            return false;
        // Groups close from the innermost outwards, over the rows up to p - 1, and this must come
        // before groupStart_ moves to p. The new ones open from the outermost inwards.
        if (p > 0)
            for (int l = levels - 1; l >= level; --l)
                place(t_.groups.at(l).footer, Scope{groupStart_[l], p - 1, p - 1}, true);
        for (int l = level; l < levels; ++l) {
            groupStart_[l] = p;
            place(t_.groups.at(l).header, Scope{p, instanceEnd(l, p) - 1, p}, true);
        }
        const bool innermostStarts = levels > 0 && level < levels;
        // The old group's footers have printed by now, with its totals still in place. The row is
        // added after the reset and before its detail, so a running line includes its own row:
        // amounts 10 and 20, then 5 in a new group, print 10, 30, 5.
        for (int a = 0; a < acc_.size(); ++a) {
            if (accByGroup_.at(a) && innermostStarts)
                acc_[a] = 0;
        }
        for (auto it = accOf_.cbegin(); it != accOf_.cend(); ++it) {
            const int a = it.value();
            acc_[a] += accCount_.at(a) ? Value::kScale : cell(p, colOf_.value(it.key())).numeric();
        }
        place(t_.detail, Scope{p, p, p}, true);
        markRow(p);
    }
    // Reached both when enough pages are made and when the rows have run out but more may come.
    // The closing bands wait for the true end.
    if (next_ < n || !complete_)
        return false;
    if (n > 0)
        for (int l = levels - 1; l >= 0; --l)
            place(t_.groups.at(l).footer, Scope{groupStart_[l], n - 1, n - 1}, true);
    // Without rows, n - 1 is -1: the totals are 0 and the fields blank, but the report still gets
    // its footer and a page.
    place(t_.reportFooter, Scope{0, n - 1, n - 1}, true, false);
    endPage();

    // A roll is as long as its content, so the height set by begin() is replaced now that y_ is
    // final.
    if (t_.page.rollPaper)
        doc_.height = y_ + t_.page.bottom;
    const QString total = QString::number(doc_.pages.size());
    for (const auto& [page, op] : pagesMarks_)
        doc_.pages[page].ops[op].text.replace(kPageCountMark, total);
    ended_ = true;
    return true;
}

// Whether a page can be laid out before the rows after it have come: a
// running total prints by what all its values are (whole or not), and the
// report header's totals cover every row.
bool pagesFromFirstRows(const Template& t)
{
    QList<const Band*> bands{&t.reportHeader, &t.pageHeader, &t.detail, &t.pageFooter, &t.reportFooter};
    for (const Group& g : t.groups)
        bands << &g.header << &g.footer;
    for (const Band* b : bands)
        for (const Item& it : b->items)
            if (it.kind == ItemKind::Running
                || (b == &t.reportHeader
                    && (it.kind == ItemKind::Sum || it.kind == ItemKind::Count || it.kind == ItemKind::Calc)))
                return false;
    return true;
}

// A column name back-quoted for the server; empty when it is not plain.
QString plainColumn(const QString& name)
{
    // quoteIdentifier() throws for a name it does not accept; the empty text lets
    // queryInTemplateOrder() return nullopt instead of failing.
    try {
        return quoteIdentifier(name);
    } catch (const DbError&) {
        return QString();
    }
}

} // namespace

// Wraps the query so that the server sorts by the groups and then the sort keys, as begin() builds
// them. Group Branch with sort DocDate descending gives ORDER BY Branch, DocDate DESC around the
// query, the names quoted. nullopt means that this order cannot be asked of the server.
std::optional<QString> queryInTemplateOrder(const Template& tpl, const QString& sqlQuery)
{
    QStringList keys;
    for (const Group& g : tpl.groups)
        keys << plainColumn(g.column);
    for (const SortKey& k : tpl.sort)
        keys << plainColumn(k.column) + (k.descending ? QStringLiteral(" DESC") : QString());
    if (keys.isEmpty())
        return sqlQuery;
    // Only a plain read of one table (the staged ones): its columns have
    // names of their own, and its order is not one of its own.
    static const QRegularExpression notPlain(QStringLiteral("\\b(ORDER\\s+BY|LIMIT|JOIN|UNION)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString query = sqlQuery.trimmed();
    while (query.endsWith(QLatin1Char(';')))
        query.chop(1);
    // A comma after FROM may separate tables, so it rules the query out, even when it stands in a
    // list such as IN (1, 2).
    const qsizetype from = query.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
    if (!query.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) || from < 0
        || query.indexOf(QLatin1Char(','), from) >= 0 || query.contains(notPlain))
        return std::nullopt;
    for (const QString& k : std::as_const(keys))
        if (k.isEmpty() || k.startsWith(QLatin1Char(' ')))
            return std::nullopt;
    // A derived column is worked out here, not on the server.
    for (const DerivedColumn& d : tpl.derived) {
        for (const Group& g : tpl.groups)
            if (g.column.compare(d.name, Qt::CaseInsensitive) == 0)
                return std::nullopt;
        for (const SortKey& k : tpl.sort)
            if (k.column.compare(d.name, Qt::CaseInsensitive) == 0)
                return std::nullopt;
    }
    return QStringLiteral("SELECT * FROM (") + query + QStringLiteral(") AS qv_rows ORDER BY ")
        + keys.join(QStringLiteral(", "));
}

// Filled in before the Layouter is made, since that keeps references into tpl, data, formulas and
// options. layouter is declared after them and so is destroyed before them.
struct LayoutRun::State {
    Template tpl;
    DataTable data;
    QHash<QString, Value> formulas;
    LayoutOptions options;
    std::unique_ptr<Layouter> layouter;
    std::unique_ptr<RowFeed> feed; // rows still to come
    bool asTheyCome = false;       // pages laid out from the first rows
    bool columnsKnown = false;
};

LayoutRun::LayoutRun(Template tpl, DataTable data, QHash<QString, Value> formulas, LayoutOptions options)
    : doc_(std::make_unique<Document>()),
      state_(std::make_unique<State>(
          State{std::move(tpl), std::move(data), std::move(formulas), std::move(options), {}, {}, false, true}))
{
    state_->layouter = std::make_unique<Layouter>(state_->tpl, state_->data, state_->formulas, state_->options, *doc_);
    state_->layouter->begin();
}

LayoutRun::LayoutRun(Template tpl, std::unique_ptr<RowFeed> feed, bool inOrder, QHash<QString, Value> formulas,
                     LayoutOptions options)
    : doc_(std::make_unique<Document>()),
      state_(std::make_unique<State>(
          State{std::move(tpl), {}, std::move(formulas), std::move(options), {}, std::move(feed), false, false}))
{
    // Rows said to be in order are laid out early if the template allows it; otherwise takeRows()
    // makes the Layouter once the feed has ended.
    state_->asTheyCome = inOrder && pagesFromFirstRows(state_->tpl);
    takeRows();
}

LayoutRun::~LayoutRun() = default;

void LayoutRun::setKeepGoing(std::function<bool()> keepGoing)
{
    // The Layouter reads the options through a reference, so this also reaches a run under way.
    // After the report has ended there is no state, and nothing is set.
    if (state_)
        state_->options.keepGoing = std::move(keepGoing);
}

bool LayoutRun::waitingForRows() const
{
    return state_ && state_->feed;
}

void LayoutRun::waitForRows(int ms) const
{
    if (state_ && state_->feed)
        state_->feed->wait(ms);
}

void LayoutRun::takeRows()
{
    State& st = *state_;
    if (!st.feed)
        return;
    RowFeed::Piece piece = st.feed->take();
    // The columns come with the first piece that has rows, or with the last one when there are
    // none; an earlier empty piece does not settle them.
    if (!st.columnsKnown && (piece.last || !piece.rows.isEmpty())) {
        st.data.columns = piece.columns;
        st.columnsKnown = true;
    }
    const bool added = !piece.rows.isEmpty();
    if (added) {
        if (st.data.rows.isEmpty())
            st.data.rows = std::move(piece.rows);
        else
            st.data.rows.append(std::move(piece.rows));
    }
    if (piece.last)
        st.feed.reset();
    const bool complete = !st.feed;
    const auto begin = [&](bool inOrder) {
        st.layouter = std::make_unique<Layouter>(st.tpl, st.data, st.formulas, st.options, *doc_);
        st.layouter->begin(inOrder, complete);
    };
    // Until the rows may be laid out there is no Layouter, and layOut() returns false. If the last
    // piece comes before a start was made, the rows are sorted here, whatever order they were said
    // to have.
    if (!st.layouter) {
        if (complete)
            begin(false);
        else if (st.asTheyCome && !st.data.rows.isEmpty())
            begin(true);
        return;
    }
    // Before complete(), which sets the document's row count from the rows taken in.
    if (added)
        st.layouter->rowsAdded();
    if (!complete)
        return;
    if (!st.layouter->outOfOrder()) {
        st.layouter->complete();
        return;
    }
    // The rows did not come in the template's order after all: every page
    // is laid out again from the rows sorted here.
    const QString title = doc_->title;
    // The Layouter goes first, and with it the marks and totals that belong to the dropped pages.
    // The document is emptied in place, so doc_ still points to the same object, and its title is
    // put back because begin() sets the template's.
    st.layouter.reset();
    *doc_ = Document();
    begin(false);
    doc_->title = title;
}

bool LayoutRun::layOut(int pages)
{
    if (!state_)
        return true;
    takeRows();
    if (!state_->layouter || !state_->layouter->layOut(pages))
        return false;
    // The rows and the layout's own tables are no longer needed.
    state_.reset();
    return true;
}

Document layoutReport(const Template& tpl, const DataTable& data, const QHash<QString, Value>& formulas,
                      const LayoutOptions& options)
{
    // The run works on its own copies, and with all rows given, one call without a real page limit
    // reaches the end.
    LayoutRun run(tpl, data, formulas, options);
    run.layOut(std::numeric_limits<int>::max());
    return run.takeDocument();
}

} // namespace qv::report
