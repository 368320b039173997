/*
 * Reads a report template, a line-based UTF-8 text, into a Template. loadTemplate decodes the file
 * and parseTemplate hands the text to a Parser, which cuts each line into tokens and sends them to
 * section, directive or item. Lines before the first [section] are directives for the whole
 * report; after it they are items of the section opened last. The first mistake ends the parse
 * with a ReportError naming file and line, so no half-read template is returned. columnsUsed then
 * tells which columns the query has to deliver.
 */
#include "core/report/Template.h"

#include "core/report/Format.h"
#include "core/report/Formula.h"
#include "core/report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace qv::report {

namespace {

// One word of a template line. At most one of quoted and keyed is set: a token that starts with a
// quote is never split at "=".
struct Token {
    QString key;    // before "=" in key=value; empty otherwise
    QString value;  // the word, the quoted text, or what follows "="
    bool quoted = false; // the whole token was one quoted text
    bool keyed = false;
};

// Holds the state of one parse and serves for one text: line number, open band and seen sections
// are not reset by run().
class Parser {
public:
    Parser(QString fileName) : fileName_(std::move(fileName)) {}

    Template run(const QString& text);

private:
    // Never returns, so code after a failed check can rely on what was checked without an else
    // branch.
    [[noreturn]] void fail(const QString& why) const
    {
        throw ReportError(kErrTemplateSyntax,
                          QStringLiteral("แม่แบบรายงาน %1 บรรทัด %2: %3")
                              .arg(fileName_, QString::number(lineNo_), why));
    }

    QList<Token> tokenize(const QString& line) const;
    // The same place text that fail() puts before its reason, handed to Expression::parse along
    // with the expression.
    QString where() const
    {
        return QStringLiteral("แม่แบบรายงาน %1 บรรทัด %2").arg(fileName_, QString::number(lineNo_));
    }
    void section(const QList<Token>& t);
    void directive(const QList<Token>& t);
    void item(const QList<Token>& t);
    double number(const Token& t) const;
    quint32 colour(const QString& text) const;

    QString fileName_;
    // Counts from 1 while parsing, because run() raises it before it looks at the line. Blank and
    // comment lines count too, so messages match an editor's line numbers.
    int lineNo_ = 0;
    Template tpl_;
    // The band that takes the next items, pointing into tpl_. Null until the first section, which
    // is how run() tells directives from items.
    Band* band_ = nullptr;
    // Set together with band_; item() reads it to decide where sum and running are allowed.
    BandKind bandKind_ = BandKind::Detail;
    // Lower-case "name column" keys of the sections read so far, used to refuse a second one.
    QSet<QString> seenSections_;
};

// Splits a line at white space outside quotes. For example, field 10 5 30 6 Name prefix="No. "
// gives seven tokens, the last with key "prefix" and value "No. ", its trailing space kept.
QList<Token> Parser::tokenize(const QString& line) const
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        // A '#' starts a comment only where a token would begin. Inside a token it is ordinary
        // text, which lets color=#FF0000 through.
        if (i >= n || line.at(i) == QLatin1Char('#'))
            break;
        Token tok;
        QString buf;
        qsizetype eqAt = -1;
        bool anyQuote = false;
        const bool startsQuoted = line.at(i) == QLatin1Char('"');
        while (i < n && !line.at(i).isSpace()) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('"')) {
                anyQuote = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (line.at(i) == QLatin1Char('"')) {
                        // Two quotes in a row inside quoted text stand for one, so "a""b" gives
                        // a"b.
                        if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                            buf += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    buf += line.at(i++);
                }
                if (!closed)
                    fail(QStringLiteral("ข้อความในเครื่องหมายคำพูดไม่มีเครื่องหมายปิด"));
                // A closing quote does not end the token; characters that follow without a space
                // are joined to it.
                continue;
            }
            // Only the first "=" before any quote separates key from value. In prefix="a=b" the
            // position stays 6 and the value is a=b.
            if (c == QLatin1Char('=') && eqAt < 0 && !anyQuote)
                eqAt = buf.size();
            buf += c;
            ++i;
        }
        if (startsQuoted) {
            tok.value = buf;
            // A token that opens with a quote is text even if it contains "=", which lets captions
            // hold any characters.
            tok.quoted = true;
        } else if (eqAt > 0) {
            // Keys are lowered here, so later comparisons can use lower-case names directly;
            // values keep their case. A word that starts with "=" has no key and stays a plain
            // word.
            tok.key = buf.left(eqAt).toLower();
            tok.value = buf.mid(eqAt + 1);
            tok.keyed = true;
        } else {
            tok.value = buf;
        }
        out << tok;
    }
    return out;
}

// Accepts bare numbers with a '.' as decimal point, whatever the system locale. A keyed token is
// refused, so callers reading key=value pass a copy with keyed cleared.
double Parser::number(const Token& t) const
{
    bool ok = false;
    const double d = t.value.toDouble(&ok);
    if (!ok || t.quoted || t.keyed)
        fail(QStringLiteral("ต้องเป็นตัวเลข: %1").arg(t.value));
    return d;
}

// The leading '#' is optional but exactly six characters must remain. The top byte is set to
// opaque: #1A2B3C becomes 0xff1A2B3C.
quint32 Parser::colour(const QString& text) const
{
    QString t = text;
    if (t.startsWith(QLatin1Char('#')))
        t.remove(0, 1);
    bool ok = false;
    const uint rgb = t.toUInt(&ok, 16);
    if (!ok || t.size() != 6)
        fail(QStringLiteral("สีต้องเขียนเป็น #RRGGBB: %1").arg(text));
    return 0xff000000u | rgb;
}

// Opens a band, from the text between the brackets, and makes it the target of the items that
// follow. For example, groupheader Dept height=8 opens the header of the group on Dept.
void Parser::section(const QList<Token>& t)
{
    // Empty brackets, or brackets holding just a comment, give no tokens; without this check
    // first() would read an empty list.
    if (t.isEmpty())
        fail(QStringLiteral("ไม่มีชื่อแถบ"));
    const QString name = t.first().value.toLower();
    int next = 1;
    QString column;
    // Group bands have the column as their second token, so their options start at index 2 instead
    // of 1.
    if (name == QLatin1String("groupheader") || name == QLatin1String("groupfooter")) {
        if (t.size() < 2 || t.at(1).keyed || t.at(1).quoted)
            fail(QStringLiteral("แถบกลุ่มต้องบอกคอลัมน์ที่ใช้จัดกลุ่ม"));
        column = t.at(1).value;
        next = 2;
    }
    // The column is part of the key, so groups on different columns can each have a header and a
    // footer, while the same pair twice is refused in any letter case.
    const QString id = name + QLatin1Char(' ') + column.toLower();
    if (seenSections_.contains(id))
        fail(QStringLiteral("แถบ %1 ซ้ำ").arg(name));
    seenSections_.insert(id);

    if (name == QLatin1String("reportheader")) {
        band_ = &tpl_.reportHeader;
        bandKind_ = BandKind::ReportHeader;
    } else if (name == QLatin1String("pageheader")) {
        band_ = &tpl_.pageHeader;
        bandKind_ = BandKind::PageHeader;
    } else if (name == QLatin1String("detail")) {
        band_ = &tpl_.detail;
        bandKind_ = BandKind::Detail;
    } else if (name == QLatin1String("pagefooter")) {
        band_ = &tpl_.pageFooter;
        bandKind_ = BandKind::PageFooter;
    } else if (name == QLatin1String("reportfooter")) {
        band_ = &tpl_.reportFooter;
        bandKind_ = BandKind::ReportFooter;
    } else if (!column.isEmpty()) {
        Group* g = nullptr;
        // Header and footer of one column share a Group, whichever comes first. The column is
        // matched without regard to case and keeps its first spelling. New groups are appended, so
        // the list follows the order of first mention.
        for (Group& existing : tpl_.groups)
            if (existing.column.compare(column, Qt::CaseInsensitive) == 0)
                g = &existing;
        if (!g) {
            // Appending may move the list's storage and leave band_ pointing at the old place.
            // That does no harm because band_ is set anew just below, before it is used again.
            tpl_.groups.append(Group{column, {}, {}});
            g = &tpl_.groups.last();
        }
        const bool header = name == QLatin1String("groupheader");
        band_ = header ? &g->header : &g->footer;
        bandKind_ = header ? BandKind::GroupHeader : BandKind::GroupFooter;
    } else {
        fail(QStringLiteral("ไม่รู้จักแถบ %1").arg(name));
    }
    band_->present = true;
    bool haveHeight = false;
    for (int i = next; i < t.size(); ++i) {
        const Token& o = t.at(i);
        if (o.key == QLatin1String("height")) {
            // number() refuses keyed tokens, so a copy is passed with the flag cleared and just
            // the part after "=" is judged.
            Token v = o;
            v.keyed = false;
            band_->height = number(v);
            haveHeight = true;
        } else if (o.key == QLatin1String("newpage") && o.value == QLatin1String("before")) {
            band_->newPageBefore = true;
        } else if (o.key == QLatin1String("newpage") && o.value == QLatin1String("after")) {
            band_->newPageAfter = true;
        } else {
            fail(QStringLiteral("ไม่รู้จักค่า %1 ของแถบ").arg(o.keyed ? o.key : o.value));
        }
    }
    // The height must be written out for each band; 0 is allowed, a negative one is not.
    if (!haveHeight || band_->height < 0)
        fail(QStringLiteral("แถบต้องบอกความสูง height="));
}

// Handles a line before the first section. Words such as formula have another meaning here than in
// item(), so the position in the file decides which one applies.
void Parser::directive(const QList<Token>& t)
{
    const QString word = t.first().value.toLower();
    if (word == QLatin1String("title")) {
        if (t.size() != 2 || !t.at(1).quoted)
            fail(QStringLiteral("title ต้องตามด้วยข้อความในเครื่องหมายคำพูด"));
        tpl_.title = t.at(1).value;
    } else if (word == QLatin1String("page")) {
        bool portrait = true;
        bool named = false;
        for (int i = 1; i < t.size(); ++i) {
            const Token& o = t.at(i);
            const QString v = o.value.toLower();
            if (o.key == QLatin1String("width") || o.key == QLatin1String("height")) {
                Token n = o;
                n.keyed = false;
                (o.key == QLatin1String("width") ? tpl_.page.width : tpl_.page.height) = number(n);
            } else if (o.keyed) {
                fail(QStringLiteral("ไม่รู้จักค่า %1 ของหน้า").arg(o.key));
            } else if (v == QLatin1String("a4")) {
                tpl_.page.width = 210, tpl_.page.height = 297, named = true;
            } else if (v == QLatin1String("a5")) {
                tpl_.page.width = 148, tpl_.page.height = 210, named = true;
            } else if (v == QLatin1String("letter")) {
                tpl_.page.width = 215.9, tpl_.page.height = 279.4, named = true;
            } else if (v == QLatin1String("portrait")) {
                portrait = true;
            } else if (v == QLatin1String("landscape")) {
                portrait = false;
            } else if (v == QLatin1String("roll")) {
                tpl_.page.rollPaper = true;
            } else {
                fail(QStringLiteral("ไม่รู้จักขนาดหน้า %1").arg(o.value));
            }
        }
        // The swap waits until the line is read, so the words may come in any order: "page
        // landscape a4" gives 297 by 210. Sizes given only by width= and height= are taken as
        // written and not turned.
        if (named && !portrait)
            std::swap(tpl_.page.width, tpl_.page.height);
        // Roll paper needs a width only; its height is not checked here, and run() skips the page
        // height check for it too.
        if (tpl_.page.width <= 0 || (!tpl_.page.rollPaper && tpl_.page.height <= 0))
            fail(QStringLiteral("ขนาดหน้าต้องมากกว่าศูนย์"));
    } else if (word == QLatin1String("margins")) {
        for (int i = 1; i < t.size(); ++i) {
            // A word without "=" has an empty key and so falls through to the failure at the end.
            const Token& o = t.at(i);
            Token n = o;
            n.keyed = false;
            if (o.key == QLatin1String("left"))
                tpl_.page.left = number(n);
            else if (o.key == QLatin1String("top"))
                tpl_.page.top = number(n);
            else if (o.key == QLatin1String("right"))
                tpl_.page.right = number(n);
            else if (o.key == QLatin1String("bottom"))
                tpl_.page.bottom = number(n);
            else
                fail(QStringLiteral("margins รับ left= top= right= bottom="));
        }
    } else if (word == QLatin1String("font")) {
        if (t.size() < 3 || !t.at(1).quoted)
            fail(QStringLiteral("font ต้องตามด้วยชื่อแบบอักษรในเครื่องหมายคำพูดและขนาด"));
        // This becomes the starting font of the items, which copy it as they are read. Directives
        // end at the first section, so it can no longer change by then.
        tpl_.font.family = t.at(1).value;
        tpl_.font.size = number(t.at(2));
        for (int i = 3; i < t.size(); ++i) {
            const QString v = t.at(i).value.toLower();
            if (v == QLatin1String("bold"))
                tpl_.font.bold = true;
            else if (v == QLatin1String("italic"))
                tpl_.font.italic = true;
            else
                fail(QStringLiteral("ไม่รู้จักค่า %1 ของแบบอักษร").arg(t.at(i).value));
        }
    } else if (word == QLatin1String("sort")) {
        if (t.size() < 2)
            fail(QStringLiteral("sort ต้องบอกคอลัมน์"));
        // "sort Dept desc Name" gives two keys, Dept descending and Name ascending. Further sort
        // lines add their keys after the earlier ones.
        for (int i = 1; i < t.size(); ++i) {
            const QString v = t.at(i).value;
            if (t.at(i).keyed || t.at(i).quoted)
                fail(QStringLiteral("sort รับชื่อคอลัมน์ ตามด้วย asc หรือ desc"));
            if (v.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0
                || v.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0) {
                // The test on i stops a line that begins with asc or desc from changing the last
                // key of an earlier sort line.
                if (tpl_.sort.isEmpty() || i == 1)
                    fail(QStringLiteral("asc หรือ desc ต้องตามหลังชื่อคอลัมน์"));
                tpl_.sort.last().descending = v.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
            } else {
                tpl_.sort.append(SortKey{v, false});
            }
        }
    } else if (word == QLatin1String("column")) {
        if (t.size() != 3 || t.at(1).quoted || t.at(1).keyed || !t.at(2).quoted)
            fail(QStringLiteral("column ต้องเป็น column ชื่อ \"นิพจน์\""));
        for (const DerivedColumn& d : tpl_.derived)
            if (d.name.compare(t.at(1).value, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("คอลัมน์ %1 ซ้ำ").arg(d.name));
        // The expression is parsed at once, with where() giving this line as its place. The line
        // number is stored with the column as well.
        tpl_.derived.append(DerivedColumn{t.at(1).value, Expression::parse(t.at(2).value, where()), lineNo_});
    } else if (word == QLatin1String("formula")) {
        if (t.size() != 3 || t.at(1).quoted || t.at(1).keyed)
            fail(QStringLiteral("formula ต้องเป็น formula ชื่อ ค่าเริ่มต้น"));
        const Token& d = t.at(2);
        Value v;
        if (d.quoted) {
            v = Value::text(d.value);
        } else {
            const double n = number(d);
            // Without a '.' the number is cut to whole units and scaled as an integer, so 12
            // becomes 12 * kScale; 12.50 goes through the double conversion instead.
            v = d.value.contains(QLatin1Char('.')) ? Value::fromDouble(n)
                                                   : Value::number(qint64(n) * Value::kScale, true);
        }
        tpl_.formulaDefaults.insert(formulaKey(t.at(1).value), v);
    } else {
        fail(QStringLiteral("ไม่รู้จักคำสั่ง %1 (รายการต้องอยู่ในแถบ)").arg(t.first().value));
    }
}

// Reads one item in the order kind, four numbers, source if the kind has one, then options in any
// order. The checks that follow depend on the kind, and an option the kind does not take ends the
// parse.
void Parser::item(const QList<Token>& t)
{
    static const QHash<QString, ItemKind> kinds = {
        {QStringLiteral("text"), ItemKind::Text},       {QStringLiteral("field"), ItemKind::Field},
        {QStringLiteral("formula"), ItemKind::Formula}, {QStringLiteral("sum"), ItemKind::Sum},
        {QStringLiteral("count"), ItemKind::Count},     {QStringLiteral("running"), ItemKind::Running},
        {QStringLiteral("line"), ItemKind::Line},       {QStringLiteral("box"), ItemKind::Box},
        {QStringLiteral("picture"), ItemKind::Picture}, {QStringLiteral("barcode"), ItemKind::Barcode},
        {QStringLiteral("calc"), ItemKind::Calc},
    };
    const QString word = t.first().value.toLower();
    if (!kinds.contains(word) || t.first().keyed || t.first().quoted)
        fail(QStringLiteral("ไม่รู้จักรายการ %1").arg(t.first().value));
    Item it;
    it.kind = kinds.value(word);
    it.line = lineNo_;
    // Starts from the template font; the options below change this copy and leave the other items
    // alone.
    it.font = tpl_.font;
    if (t.size() < 5)
        fail(QStringLiteral("%1 ต้องมีตำแหน่ง x y กว้าง สูง").arg(word));
    const double a = number(t.at(1)), b = number(t.at(2)), c = number(t.at(3)), d = number(t.at(4));
    if (it.kind == ItemKind::Line)
        it.rect = QRectF(QPointF(a, b), QPointF(c, d));
    else
        it.rect = QRectF(a, b, c, d);
    if (it.kind != ItemKind::Line && (c < 0 || d < 0))
        fail(QStringLiteral("ความกว้างและความสูงต้องไม่ติดลบ"));

    // Index 5 is the first token after the four numbers. Kinds with a source consume it and move
    // on; count, line and box have none, so their options start right here.
    int next = 5;
    switch (it.kind) {
    case ItemKind::Text:
    case ItemKind::Picture:
        // Literal text and picture names must be quoted, while column and formula names must be
        // bare, so mixing the two up is caught at load.
        if (t.size() <= next || !t.at(next).quoted)
            fail(QStringLiteral("%1 ต้องมีข้อความในเครื่องหมายคำพูด").arg(word));
        it.source = t.at(next++).value;
        break;
    case ItemKind::Field:
    case ItemKind::Formula:
    case ItemKind::Sum:
    case ItemKind::Running:
    case ItemKind::Barcode:
        if (t.size() <= next || t.at(next).quoted || t.at(next).keyed)
            fail(QStringLiteral("%1 ต้องบอกชื่อคอลัมน์หรือสูตร").arg(word));
        it.source = t.at(next++).value;
        break;
    case ItemKind::Calc:
        if (t.size() <= next || !t.at(next).quoted)
            fail(QStringLiteral("calc ต้องมีนิพจน์ในเครื่องหมายคำพูด"));
        it.source = t.at(next++).value;
        // The source text is kept beside the parsed expression, and columnsUsed() collects the
        // names from the latter.
        it.expression = Expression::parse(it.source, where());
        break;
    default:
        break;
    }

    if (it.kind == ItemKind::Sum && (bandKind_ == BandKind::Detail))
        fail(QStringLiteral("sum ใช้ในแถบ detail ไม่ได้ ให้ใช้ running"));
    if (it.kind == ItemKind::Running
        && !(bandKind_ == BandKind::Detail || bandKind_ == BandKind::GroupFooter
             || bandKind_ == BandKind::GroupHeader))
        fail(QStringLiteral("running ใช้ได้ในแถบ detail และแถบกลุ่มเท่านั้น"));

    // These kinds print a value, so the font, alignment, format and affix options apply to them
    // alone. On a line, box or picture such an option reaches the failure at the end of the chain.
    const bool printable = it.kind != ItemKind::Line && it.kind != ItemKind::Box
        && it.kind != ItemKind::Picture;
    for (int i = next; i < t.size(); ++i) {
        const Token& o = t.at(i);
        // A keyed token is matched by its key and a bare one by its lowered text. The keyed tests
        // below keep the two apart, so "bold=1" and a bare "size" are both refused.
        const QString k = o.keyed ? o.key : o.value.toLower();
        auto num = [&] {
            Token n = o;
            n.keyed = false;
            return number(n);
        };
        if (printable && k == QLatin1String("font") && o.keyed) {
            it.font.family = o.value;
        } else if (printable && k == QLatin1String("size") && o.keyed) {
            it.font.size = num();
            if (it.font.size <= 0)
                fail(QStringLiteral("ขนาดตัวอักษรต้องมากกว่าศูนย์"));
        } else if (printable && !o.keyed && k == QLatin1String("bold")) {
            it.font.bold = true;
        } else if (printable && !o.keyed && k == QLatin1String("italic")) {
            it.font.italic = true;
        } else if (printable && !o.keyed && k == QLatin1String("underline")) {
            it.font.underline = true;
        } else if (printable && !o.keyed && k == QLatin1String("wrap")) {
            it.wrap = true;
        } else if (printable && k == QLatin1String("align") && o.keyed) {
            // Option values here are compared as written, so "align=Right" is refused; the barcode
            // type below is lowered first.
            if (o.value == QLatin1String("left"))
                it.align = HAlign::Left;
            else if (o.value == QLatin1String("center"))
                it.align = HAlign::Center;
            else if (o.value == QLatin1String("right"))
                it.align = HAlign::Right;
            else
                fail(QStringLiteral("align รับ left center right"));
        } else if (printable && k == QLatin1String("valign") && o.keyed) {
            if (o.value == QLatin1String("top"))
                it.valign = VAlign::Top;
            else if (o.value == QLatin1String("middle"))
                it.valign = VAlign::Middle;
            else if (o.value == QLatin1String("bottom"))
                it.valign = VAlign::Bottom;
            else
                fail(QStringLiteral("valign รับ top middle bottom"));
        } else if (printable && k == QLatin1String("format") && o.keyed) {
            it.numberFormat = NumberFormat::parse(o.value);
            // A pattern that cannot be parsed is refused while the template loads, not when the
            // first row is printed.
            if (!it.numberFormat)
                fail(QStringLiteral("รูปแบบตัวเลขไม่ถูกต้อง: %1").arg(o.value));
        } else if (printable && k == QLatin1String("date") && o.keyed) {
            if (o.value.isEmpty())
                fail(QStringLiteral("date ต้องบอกรูปแบบวันที่"));
            it.dateFormat = o.value;
        } else if (printable && k == QLatin1String("prefix") && o.keyed) {
            it.prefix = o.value;
        } else if (printable && k == QLatin1String("suffix") && o.keyed) {
            it.suffix = o.value;
        } else if (k == QLatin1String("color") && o.keyed && it.kind != ItemKind::Picture) {
            it.color = colour(o.value);
        } else if ((it.kind == ItemKind::Line || it.kind == ItemKind::Box) && k == QLatin1String("width")
                   && o.keyed) {
            // For lines and boxes width= is the pen's thickness; the extent of the item comes from
            // the four numbers.
            it.penWidth = num();
        } else if (it.kind == ItemKind::Box && k == QLatin1String("fill") && o.keyed) {
            // Giving a fill colour is what turns filling on; a box without fill= keeps the
            // default.
            it.filled = true;
            it.fill = colour(o.value);
        } else if (it.kind == ItemKind::Barcode && k == QLatin1String("type") && o.keyed) {
            const QString v = o.value.toLower();
            if (v != QLatin1String("code39") && v != QLatin1String("code128") && v != QLatin1String("ean13")
                && v != QLatin1String("auto"))
                fail(QStringLiteral("type ของบาร์โค้ดรับ code39 code128 ean13 auto"));
            it.barcodeType = v;
        } else if (it.kind == ItemKind::Barcode && !o.keyed && k == QLatin1String("showtext")) {
            it.barcodeText = true;
        } else if ((it.kind == ItemKind::Running || it.kind == ItemKind::Count) && k == QLatin1String("reset")
                   && o.keyed) {
            if (o.value == QLatin1String("group"))
                it.resetByGroup = true;
            else if (o.value == QLatin1String("report"))
                it.resetByGroup = false;
            else
                fail(QStringLiteral("reset รับ group หรือ report"));
        } else {
            fail(QStringLiteral("ไม่รู้จักค่า %1 ของ %2").arg(o.keyed ? o.key + QLatin1Char('=') : o.value, word));
        }
    }
    band_->items.append(it);
}

// Walks the text line by line and keeps the order that section() and item() rely on: a band is
// open before an item is read.
Template Parser::run(const QString& text)
{
    tpl_.fileName = fileName_;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        ++lineNo_;
        // Trimming also removes the '\r' of Windows line ends, since the text is split at '\n'
        // only.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString rest = close < 0 ? QString() : line.mid(close + 1).trimmed();
            if (close < 0 || !(rest.isEmpty() || rest.startsWith(QLatin1Char('#'))))
                fail(QStringLiteral("ชื่อแถบต้องปิดด้วย ]"));
            // The text between the brackets is passed on: in "[detail height=5]" the bracket
            // closes at 16, so 15 characters from index 1 are taken. The first ']' ends the name,
            // and only a comment may follow it.
            section(tokenize(line.mid(1, close - 1)));
            continue;
        }
        const QList<Token> t = tokenize(line);
        if (t.isEmpty())
            continue;
        if (!band_)
            directive(t);
        else
            item(t);
    }
    // Checked after the last line because margins, page size and band heights come from different
    // lines. With 297 of height, margins of 10 and 10, a header of 30 and a footer of 15 use 65
    // and pass. Equality fails, as nothing would be left for rows. The message names the last
    // line.
    if (!tpl_.page.rollPaper) {
        const double fixed = tpl_.page.top + tpl_.page.bottom + tpl_.pageHeader.height + tpl_.pageFooter.height;
        if (fixed >= tpl_.page.height)
            fail(QStringLiteral("หัวและท้ายหน้ากับขอบกระดาษสูงเกินหน้ากระดาษ"));
    }
    return tpl_;
}

} // namespace

// Collects names from sort keys, groups, items and derived expressions, then removes those the
// template computes itself. With a column Total defined as Qty * Price and a field Total, the
// result is Qty and Price.
QStringList Template::columnsUsed() const
{
    QStringList out;
    auto add = [&](const QString& c) {
        // Names differing only in case count as one, and the first spelling met is kept.
        for (const QString& o : out)
            if (o.compare(c, Qt::CaseInsensitive) == 0)
                return;
        out << c;
    };
    for (const SortKey& k : sort)
        add(k.column);
    for (const Group& g : groups)
        add(g.column);
    QList<const Band*> bands{&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter};
    for (const Group& g : groups)
        bands << &g.header << &g.footer;
    for (const Band* b : bands)
        for (const Item& it : b->items) {
            // For these kinds the source is a column name. Text, picture and formula items also
            // have a source, but it names no column, so they are left out.
            if (it.kind == ItemKind::Field || it.kind == ItemKind::Sum || it.kind == ItemKind::Running
                || it.kind == ItemKind::Barcode)
                add(it.source);
            if (it.expression)
                for (const QString& n : it.expression->names())
                    add(n);
        }
    // Inputs of a derived column are needed even when no item shows it. One derived column may
    // name another; that name is taken out again below.
    for (const DerivedColumn& d : derived)
        for (const QString& n : d.expression.names())
            add(n);
    QStringList query;
    for (const QString& c : out) {
        bool isDerived = false;
        for (const DerivedColumn& d : derived)
            isDerived = isDerived || d.name.compare(c, Qt::CaseInsensitive) == 0;
        if (!isDerived)
            query << c;
    }
    return query;
}

Template parseTemplate(const QString& text, const QString& fileName)
{
    return Parser(fileName).run(text);
}

// Besides parsing, sets the folder, which parseTemplate cannot know from the text alone.
Template loadTemplate(const QString& path)
{
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    // The isFile test refuses a folder or a missing path before opening is tried. This message
    // gives the full path, the later ones just the file name.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        throw ReportError(kErrTemplateOpen, QStringLiteral("เปิดแม่แบบรายงาน %1 ไม่ได้").arg(path));
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder converts when its result is assigned to a QString, so hasError() has to be asked
    // after this line. Keeping the result in an auto variable would postpone the conversion past
    // the check.
    const QString text = utf8(bytes);
    if (utf8.hasError())
        throw ReportError(kErrTemplateOpen,
                          QStringLiteral("แม่แบบรายงาน %1 ไม่ใช่ข้อความ UTF-8").arg(name));
    Template t = parseTemplate(text, name);
    t.folder = QFileInfo(path).absolutePath();
    return t;
}

} // namespace qv::report
