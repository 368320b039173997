/*
 * Drives the report engine without a database. A template text, a small table built from a text
 * spec and a list of formula texts are parsed and go through layoutReport, which returns a
 * Document of pages made of drawing operations. Most layout cases compare only the texts of each
 * page in drawing order; separate tests look at rectangles, lines and bars. Mistakes in any of the
 * three inputs must end in a ReportError, compared by number and by a part of its description.
 */
#include "core/report/Barcode.h"
#include "core/report/Formula.h"
#include "core/report/Layout.h"
#include "core/report/ReportError.h"
#include "core/report/ReportRun.h"
#include "core/report/Template.h"

#include <QTest>

using namespace qv::report;

namespace {

// "code:s|name:s|amt:d|qty:i" then one line per row; NULL is a null cell.
DataTable table(const QString& spec)
{
    DataTable t;
    // Skipping empty parts drops the piece after the last line break, which would otherwise become
    // an extra row. The head line must be there, because first() needs a list that is not empty.
    const QStringList lines = spec.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList types;
    for (const QString& h : lines.first().split(QLatin1Char('|'))) {
        t.columns << h.section(QLatin1Char(':'), 0, 0);
        types << h.section(QLatin1Char(':'), 1, 1);
    }
    for (int i = 1; i < lines.size(); ++i) {
        QVector<QVariant> row;
        const QStringList cells = lines.at(i).split(QLatin1Char('|'));
        for (int c = 0; c < t.columns.size(); ++c) {
            // value() gives an empty text when a line has fewer cells than the head, so a short
            // row is filled with empty texts or zeros instead of failing.
            const QString v = cells.value(c);
            if (v == QLatin1String("NULL"))
                row << QVariant();
            else if (types.at(c) == QLatin1String("d"))
                row << v.toDouble();
            else if (types.at(c) == QLatin1String("i"))
                row << v.toLongLong();
            else
                row << v;
        }
        t.rows << row;
    }
    return t;
}

QStringList pagesText(const Document& doc)
{
    // One string per page, with texts joined in the order they are drawn. The expected lists
    // therefore check page breaks and the order of bands at once, but not positions.
    QStringList out;
    for (const Page& p : doc.pages)
        out << p.texts().join(QLatin1Char('|'));
    return out;
}

// The margins leave an area of 90 by 90. These are the first two lines of most templates here, so
// the line numbers expected in the syntax errors count from them.
const char* kHead = "page width=100 height=100\nmargins left=5 top=5 right=5 bottom=5\n";

} // namespace

class TestReportTemplate : public QObject {
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("formulas");
        QTest::addColumn<QStringList>("pages");

        const QString head = QString::fromUtf8(kHead);
        // The codes are out of order on purpose, so a case without a sort line shows whether the
        // given order is kept.
        const QString items = QStringLiteral("code:s|name:s|amt:d|qty:i\n"
                                             "003|ค่า|0.2|1\n001|ก|0.1|2\n002|ข|10.25|3\n");

        // Nothing asks for sorting, so the rows stay 003, 001, 002 between the heads and the
        // report footer.
        QTest::newRow("bands in order, rows as given")
            << head + "[reportheader height=10]\ntext 0 0 90 10 \"หัวรายงาน\"\n"
                      "[pageheader height=5]\ntext 0 0 90 5 \"รหัส\"\n"
                      "[detail height=5]\nfield 0 0 20 5 code\nfield 20 0 40 5 name\n"
                      "[reportfooter height=5]\ntext 0 0 90 5 \"จบ\"\n"
            << items << QStringList()
            << QStringList{QStringLiteral("หัวรายงาน|รหัส|003|ค่า|001|ก|002|ข|จบ")};

        QTest::newRow("sort descending")
            << head + "sort code desc\n[detail height=5]\nfield 0 0 20 5 code\n" << items << QStringList()
            << QStringList{QStringLiteral("003|002|001")};

        // Thai writes the vowel of ไก่ before its consonant. By code point the word would come
        // last; in dictionary order it files under ก, between กา and ขวด.
        QTest::newRow("thai order of names")
            << head + "sort name\n[detail height=5]\nfield 0 0 20 5 name\n"
            << QStringLiteral("name:s\nขวด\nไก่\nกา\n") << QStringList()
            << QStringList{QStringLiteral("กา|ไก่|ขวด")};

        // Code decides between equal names, and rows equal in both keep their given order: r4
        // before r6, and r1 before r5. A sort that is not stable could swap them.
        QTest::newRow("two keys over repeated texts, equal rows as given")
            << head + "sort name code\n[detail height=5]\nfield 0 0 20 5 name\nfield 20 0 20 5 code\nfield 40 0 20 5 n\n"
            << QStringLiteral("name:s|code:s|n:s\nขวด|2|r1\nกา|9|r2\nขวด|1|r3\nกา|1|r4\nขวด|2|r5\nกา|1|r6\n")
            << QStringList()
            << QStringList{QStringLiteral("กา|1|r4|กา|1|r6|กา|9|r2|ขวด|1|r3|ขวด|2|r1|ขวด|2|r5")};

        // The groups come out as A then B although the rows alternate and no sort line is given.
        // The group header already shows its total, so the sum must be known before the rows are
        // drawn. For A it is 0.1 + 1000.005 = 1000.105, printed as 1,000.11, while the report
        // total keeps its third decimal as 1,000.405.
        QTest::newRow("groups with exact totals and counts")
            << head + "[groupheader grp height=5]\nfield 0 0 20 5 grp prefix=\"กลุ่ม \"\n"
                      "sum 50 0 20 5 amt\n"
                      "[detail height=5]\nfield 0 0 20 5 code\n"
                      "[groupfooter grp height=5]\ncount 0 0 20 5 suffix=\" รายการ\"\nsum 50 0 20 5 amt\n"
                      "[reportfooter height=5]\nsum 50 0 20 5 amt format=\"#,##0.000\"\ncount 0 0 10 5\n"
            << QStringLiteral("grp:s|code:s|amt:d\nB|b1|0.1\nA|a1|0.1\nB|b2|0.2\nA|a2|1000.005\n")
            << QStringList()
            << QStringList{QStringLiteral("กลุ่ม A|1,000.11|a1|a2|2 รายการ|1,000.11|กลุ่ม B|0.30|b1|b2"
                                          "|2 รายการ|0.30|4|1,000.405")};

        // Rows p and r end up together under 1 and x although q stands between them in the data.
        // The footer of the outer group counts across its inner groups: 3 rows for 1, then 1 row
        // for 2.
        QTest::newRow("nested groups")
            << head + "[groupheader a height=5]\nfield 0 0 10 5 a\n[groupheader b height=5]\nfield 10 0 10 5 b\n"
                      "[detail height=5]\nfield 20 0 10 5 c\n[groupfooter a height=5]\ncount 0 0 10 5\n"
            << QStringLiteral("a:s|b:s|c:s\n1|x|p\n1|y|q\n1|x|r\n2|x|s\n") << QStringList()
            << QStringList{QStringLiteral("1|x|p|r|y|q|3|2|x|s|1")};

        // Of the 35 units of height, header and footer take 5 each, and the 25 left hold two rows
        // of 10. The sum in the page footer starts again on each page: 1 + 2 = 3 on the first and
        // 3 alone on the second, not 6. The page count cannot be known while the first page is
        // being filled.
        QTest::newRow("page breaks, page footer and page totals")
            << QStringLiteral("page width=100 height=35\nmargins left=0 top=0 right=0 bottom=0\n"
                              "[pageheader height=5]\ntext 0 0 50 5 \"หัว\"\n"
                              "[detail height=10]\nfield 0 0 20 10 code\n"
                              "[pagefooter height=5]\ntext 0 0 50 5 \"หน้า {page}/{pages}\"\nsum 60 0 20 5 qty\n")
            << items << QStringList()
            << QStringList{QStringLiteral("หัว|003|001|หน้า 1/2|3"), QStringLiteral("หัว|002|หน้า 2/2|3")};

        // The first group must not break, or the report would open with a blank page.
        QTest::newRow("new page for each group")
            << head + "[groupheader grp height=5 newpage=before]\nfield 0 0 20 5 grp\n"
                      "[detail height=5]\nfield 20 0 20 5 code\n"
            << QStringLiteral("grp:s|code:s\nA|1\nB|2\nB|3\nC|4\n") << QStringList()
            << QStringList{QStringLiteral("A|1"), QStringLiteral("B|2|3"), QStringLiteral("C|4")};

        // The break after a group footer takes effect only if another group follows. After B none
        // does, so the report footer stays on the second page.
        QTest::newRow("break after group footer, not before the report footer")
            << head + "[detail height=5]\nfield 20 0 20 5 code\n"
                      "[groupfooter grp height=5 newpage=after]\nfield 0 0 20 5 grp\n"
                      "[reportfooter height=5]\ntext 0 0 10 5 \"end\"\n"
            << QStringLiteral("grp:s|code:s\nA|1\nB|2\n") << QStringList()
            << QStringList{QStringLiteral("1|A"), QStringLiteral("2|B|end")};

        QTest::newRow("report footer on a page of its own")
            << head + "[detail height=5]\nfield 0 0 20 5 code\n"
                      "[reportfooter height=5 newpage=before]\ntext 0 0 10 5 \"end\"\n"
            << QStringLiteral("code:s\n1\n2\n") << QStringList()
            << QStringList{QStringLiteral("1|2"), QStringLiteral("end")};

        // Given formulas replace the template's defaults, and Missing keeps its default because
        // nothing sets it. Names match without regard to case, as xdateend and XDATEEND show. The
        // empty entry in the list is skipped, Unused is accepted although the template does not
        // mention it, and xBaht works without a formula line of its own.
        QTest::newRow("formulas: apostrophes, joins, numbers, defaults")
            << head + "formula OrgName \"\"\nformula xDiscount 0\nformula Missing \"ค่าเริ่มต้น\"\n"
                      "[reportheader height=30]\nformula 0 0 90 5 OrgName\nformula 0 5 90 5 xBaht\n"
                      "formula 0 10 40 5 xDiscount format=\"#,##0.00\"\nformula 0 15 90 5 Missing\n"
                      "text 0 20 90 5 \"ระหว่าง {@xDateBeg} ถึง {@xdateend}\"\n"
            << QStringLiteral("code:s\n") 
            << QStringList{textFormula(QStringLiteral("OrgName"), QStringLiteral("ร้าน 'ป้าแดง' ของชำ")),
                           QStringLiteral("xBaht='('+'หนึ่งร้อยบาทถ้วน'+')'"),
                           QStringLiteral("xDiscount=1234.5;"), QString(),
                           QStringLiteral("xDateBeg='01/02/2024'"), QStringLiteral("XDATEEND='29/02/2024'"),
                           QStringLiteral("Unused='x';")}
            << QStringList{QStringLiteral("ร้าน 'ป้าแดง' ของชำ|(หนึ่งร้อยบาทถ้วน)|1,234.50|ค่าเริ่มต้น"
                                          "|ระหว่าง 01/02/2024 ถึง 29/02/2024")};

        // The plain running sum goes on through the groups, 1.50, 3.50, 6.50, while the one with
        // reset=group starts again at 3.00 for B. The two row counters differ in the same way, 3
        // against 1.
        QTest::newRow("running totals and row numbers, reset by group")
            << head + "[groupheader grp height=5]\nfield 0 0 10 5 grp\n"
                      "[detail height=5]\ncount 10 0 10 5 reset=group\nrunning 20 0 20 5 amt\n"
                      "running 40 0 20 5 amt reset=group\ncount 60 0 10 5\n"
            << QStringLiteral("grp:s|amt:d\nA|1.5\nA|2\nB|3\n") << QStringList()
            << QStringList{QStringLiteral("A|1|1.50|1.50|1|2|3.50|3.50|2|B|1|6.50|3.00|3")};

        // With no rows the detail band is not printed, but the report head and footer are, with a
        // count and a sum of 0.
        QTest::newRow("empty result still prints heads and zero totals")
            << head + "[reportheader height=5]\ntext 0 0 50 5 \"รายงาน\"\n[detail height=5]\nfield 0 0 20 5 code\n"
                      "[reportfooter height=5]\ncount 0 0 20 5 prefix=\"รวม \"\nsum 20 0 20 5 amt\n"
            << QStringLiteral("code:s|amt:d\n") << QStringList()
            << QStringList{QStringLiteral("รายงาน|รวม 0|0")};

        // Halves round away from zero: -1234567.005 gives -1,234,567.01, and 0.5 in format 0 gives
        // 1. Dates are read with or without dashes, and a time part is dropped. The null and the
        // empty cell of column n print nothing, not even their prefix.
        QTest::newRow("number and date formats, nulls, prefixes")
            << head + "[detail height=5]\nfield 0 0 20 5 amt format=\"#,##0.00 บาท\"\nfield 20 0 20 5 qty\n"
                      "field 40 0 20 5 d date=\"dd/MM/yyyy\"\nfield 60 0 20 5 n prefix=\"x\"\n"
                      "field 80 0 10 5 amt format=\"0\"\n"
            << QStringLiteral("amt:d|qty:i|d:s|n:s\n-1234567.005|12|20240229|NULL\n0.5|-3|2024-03-01 10:00:00|\n")
            << QStringList()
            << QStringList{QStringLiteral("-1,234,567.01 บาท|12|29/02/2024|-1234567|0.50 บาท|-3|01/03/2024|1")};

        // Derived columns: products exact to 1/10000 (rounded half away from
        // zero), differences, a choice on a value, chained, sorted and summed.
        const QString derived = head
            + "column cost \"ucost * qty\"\n"
              "column profit \"amt - cost\"\n"
              "column cash \"amt when flg = -1\"\n"
              "column signed \"0 - amt when kind = '-' else amt\"\n"
              "sort profit desc\n"
              "[detail height=5]\nfield 0 0 20 5 code\nfield 20 0 20 5 cost format=\"0.0000\"\n"
              "field 40 0 20 5 profit\nfield 60 0 20 5 cash\nfield 80 0 20 5 signed\n"
              "[reportfooter height=5]\nsum 0 0 20 5 profit\nsum 20 0 20 5 signed\n"
              "calc 40 0 20 5 \"profit - xDiscount\"\ncalc 60 0 20 5 \"(cash + 1) * 2\"\n";
        // Row b costs 0.33335 * 1, rounded to 0.3334, so its profit is 4.7666. Row a has 10.00 -
        // 9.9999 = 0.0001 and row c has -1.00, which gives the order b, a, c. The kind of c is a
        // dash between blanks and still equals the dash. In the footer a column name stands for
        // its total: cash is 10 + 0 + 1 = 11, and (11 + 1) * 2 = 24.00.
        QTest::newRow("derived columns and a footer expression")
            << derived
            << QStringLiteral("code:s|amt:d|ucost:d|qty:d|flg:i|kind:s\n"
                              "a|10.00|3.3333|3|-1|+\nb|5.10|0.33335|1|0|-\nc|1.00|2.00|1|-1| - \n")
            << QStringList{QStringLiteral("xDiscount=0.10;")}
            << QStringList{QStringLiteral("b|0.3334|4.77|0.00|-5.10|a|9.9999|0.00|10.00|10.00|c|2.0000|-1.00|1.00|-1.00|"
                                          "3.77|3.90|3.67|24.00")};
        // The footer takes the total of twice, 6 + 8 = 14, and subtracts the formula once, giving
        // 12. Results made from whole numbers print without decimals.
        QTest::newRow("a formula in a derived column, integral products stay whole")
            << head + "formula rate 2\ncolumn twice \"qty * rate\"\n[detail height=5]\nfield 0 0 20 5 twice\n"
                      "[reportfooter height=5]\ncalc 0 0 20 5 \"twice - rate\"\n"
            << QStringLiteral("qty:i\n3\n4\n") << QStringList() << QStringList{QStringLiteral("6|8|12")};

        // The template asks for CODE while the data has Code; database column names may differ
        // from the template in case.
        QTest::newRow("columns found without regard to case")
            << head + "[detail height=5]\nfield 0 0 20 5 CODE\n" << QStringLiteral("Code:s\nx\n") << QStringList()
            << QStringList{QStringLiteral("x")};
    }

    void layout()
    {
        QFETCH(QString, tpl);
        QFETCH(QString, data);
        QFETCH(QStringList, formulas);
        QFETCH(QStringList, pages);
        const Template t = parseTemplate(tpl, QStringLiteral("_test.rpt"));
        const Document doc = layoutReport(t, table(data), parseFormulas(formulas));
        // The whole list is compared, so a surplus blank page fails as much as a wrong text.
        QCOMPARE(pagesText(doc), pages);
    }

    void rollPaperIsOnePageAsLongAsItsBands()
    {
        // Three of the bands hold no items; they still take up their height on the paper.
        const Template t = parseTemplate(QStringLiteral(
            "page roll width=80\nmargins left=2 top=3 right=2 bottom=4\n"
            "[reportheader height=10]\ntext 0 0 70 10 \"ร้าน\"\n[pageheader height=5]\n"
            "[detail height=6]\nfield 0 0 60 6 code\n[reportfooter height=8]\n[pagefooter height=2]\n"));
        QStringList rows{QStringLiteral("code:s")};
        // The rows are far longer together than a sheet, so a page break would show as a second
        // page.
        for (int i = 0; i < 100; ++i)
            rows << QString::number(i);
        const Document doc = layoutReport(t, table(rows.join(QLatin1Char('\n'))), {});
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(doc.width, 80.0);
        // Margins and bands add up to 3 + 10 + 5 + 600 + 8 + 2 + 4 = 632. The page header and
        // footer are counted once, as there is one page.
        QCOMPARE(doc.height, 3 + 10 + 5 + 100 * 6 + 8 + 2 + 4.0);
        // One text from the report header and one for each of the 100 rows.
        QCOMPARE(doc.pages.first().texts().size(), 101);
    }

    void itemsArePlacedOnTheirBand()
    {
        // Landscape A4 is 297 wide, and two margins of 10 leave the 277 that the line and the box
        // span.
        const Template t = parseTemplate(QStringLiteral(
            "page A4 landscape\nmargins left=10 top=20 right=10 bottom=10\n"
            "[pageheader height=7]\nline 0 6 277 6 width=0.5\n"
            "[detail height=5]\nfield 3 1 20 4 code align=right bold size=12 font=\"Loma\"\nbox 0 0 277 5 width=0 fill=#eeeeee\n"));
        const Document doc = layoutReport(t, table(QStringLiteral("code:s\na\nb\n")), {});
        QCOMPARE(doc.width, 297.0);
        QCOMPARE(doc.height, 210.0);
        const auto& ops = doc.pages.first().ops;
        QVector<DrawOp> texts, boxes, lines;
        // Whatever is neither text nor box lands in lines, so the count of one line below also
        // shows that nothing of another kind was drawn.
        for (const DrawOp& op : ops)
            (op.kind == DrawOp::Kind::Text ? texts : op.kind == DrawOp::Kind::Box ? boxes : lines) << op;
        QCOMPARE(texts.size(), 2);
        // Positions in the template are relative to the band. For the second row x is the margin
        // 10 + 3 = 13, and y is the margin 20, the page header 7, the first detail 5 and the
        // offset 1, so 33.
        QCOMPARE(texts.at(1).rect, QRectF(13, 20 + 7 + 5 + 1, 20, 4));
        QCOMPARE(texts.at(1).align, HAlign::Right);
        QVERIFY(texts.at(1).font.bold);
        QCOMPARE(texts.at(1).font.family, QStringLiteral("Loma"));
        QCOMPARE(texts.at(1).font.size, 12.0);
        QCOMPARE(boxes.size(), 2);
        // The template gives only red, green and blue; the fill is stored with full opacity in the
        // top byte.
        QCOMPARE(boxes.at(0).fill, 0xffeeeeeeu);
        QCOMPARE(lines.size(), 1);
        // The line runs from 0 to 277 within the band, and the left margin shifts it to 10 and
        // 287. Its height is the margin 20 + 6.
        QCOMPARE(lines.at(0).line, QLineF(10, 26, 287, 26));
    }

    void barcodeGivesBarsInsideItsBox()
    {
        const Template t = parseTemplate(QStringLiteral(
            "page width=60 height=30\nmargins left=0 top=0 right=0 bottom=0\n"
            "[detail height=20]\nbarcode 5 2 50 16 barcode showtext\n"));
        const Document doc = layoutReport(t, table(QStringLiteral("barcode:s\n*A-123*\n")), {});
        const auto& ops = doc.pages.first().ops;
        // One operation holds the whole set of bars, and showtext adds a second for the readable
        // text.
        QCOMPARE(ops.size(), 2);
        QCOMPARE(ops.at(0).kind, DrawOp::Kind::Bars);
        // Code 39 has five bars to a character, so the seven characters give at least 35.
        QVERIFY(ops.at(0).bars.size() > 20);
        // The item is 16 high, but its bars must stay within the upper 12, which leaves room for
        // the text below. The extra 0.001 allows for rounding in the sums of bar widths.
        for (const QRectF& bar : ops.at(0).bars)
            QVERIFY(QRectF(5, 2, 50.001, 12.001).contains(bar));
        QCOMPARE(doc.pages.first().texts(), QStringList{QStringLiteral("*A-123*")});
    }

    // "auto" takes the symbology that carries the value and keeps its bars
    // wide enough to scan; otherwise the row prints no bars and no error.
    void autoBarcodeTakesWhatCarriesTheValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        // These signs all belong to the Code 39 set; the asterisks at both ends are the frame and
        // not part of the value.
        QTest::newRow("capitals, digits and signs") << "*A-1 $/+%.*" << 44.0 << int(BarcodeFit::Drawn) << "code39";
        QTest::newRow("lower-case letters") << "*ab-1*" << 44.0 << int(BarcodeFit::Drawn) << "code128";
        QTest::newRow("apostrophe") << "*A'1*" << 44.0 << int(BarcodeFit::Drawn) << "code128";
        // Code 39 uses the asterisk as its start and stop sign, so one inside the value needs the
        // other symbology.
        QTest::newRow("asterisk inside") << "*A*1*" << 44.0 << int(BarcodeFit::Drawn) << "code128";
        // Without the framing asterisks the value is still taken, and the choice is the same as
        // for a framed one.
        QTest::newRow("unframed") << "A1" << 44.0 << int(BarcodeFit::Drawn) << "code39";
        // 20 digits: 285 modules in Code 39, 145 in Code 128.
        QTest::newRow("too wide for Code 39") << "*12345678901234567890*" << 44.0 << int(BarcodeFit::Drawn)
                                              << "code128";
        // Code 128 packs digits in pairs but letters one by one, so 20 capitals need 20 * 11 + 35
        // = 255 modules against 145 for 20 digits. Over 44 mm that leaves about 0.17 mm a module,
        // too fine to print.
        QTest::newRow("20 capitals") << "*ABCDEFGHIJKLMNOPQRST*" << 44.0 << int(BarcodeFit::TooNarrow) << "";
        // The value fits both symbologies; only the 5 mm box rules it out. That is reported apart
        // from a value that no symbology carries.
        QTest::newRow("short code, narrow box") << "*A1*" << 5.0 << int(BarcodeFit::TooNarrow) << "";
        // A value that cannot be encoded is reported as such whatever the width of the box.
        QTest::newRow("thai") << "*ส1*" << 44.0 << int(BarcodeFit::Uncarried) << "";
        QTest::newRow("control character") << "*A\t1*" << 44.0 << int(BarcodeFit::Uncarried) << "";
    }
    void autoBarcodeTakesWhatCarriesTheValue()
    {
        QFETCH(QString, value);
        QFETCH(double, width);
        QFETCH(int, kind);
        QFETCH(QString, type);
        // The choice is asked for directly first; the layout below must then agree with it.
        const BarcodeFit fit = barcodeFit(QStringLiteral("auto"), value, width);
        QCOMPARE(int(fit.kind), kind);
        QCOMPARE(fit.type, type);

        // Both places marked %1 receive the same width, so the barcode fills the page and has
        // exactly the room barcodeFit was asked about.
        const Template t = parseTemplate(QStringLiteral("page width=%1 height=30\nmargins left=0 top=0 right=0 bottom=0\n"
                                                        "[detail height=20]\nbarcode 0 2 %1 16 barcode type=auto\n")
                                             .arg(width));
        DataTable data;
        data.columns << QStringLiteral("barcode");
        data.rows << QVector<QVariant>{value};
        const Document doc = layoutReport(t, data, {});
        const auto& ops = doc.pages.first().ops;
        // The operation exists even when nothing can be drawn; its list of bars is then empty.
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops.at(0).bars.isEmpty(), kind != BarcodeFit::Drawn);
        if (kind == BarcodeFit::Drawn) {
            double narrowest = width;
            for (const QRectF& bar : ops.at(0).bars)
                narrowest = std::min(narrowest, bar.width());
            // The narrowest bar decides whether the code can be scanned, so the limit is checked
            // on the bars actually drawn and not only on the reported kind.
            QVERIFY2(narrowest >= kNarrowestBarMm, qPrintable(QString::number(narrowest)));
        }
    }

    void failures_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("formulas");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("inDescription");

        const QString head = QString::fromUtf8(kHead);
        const QString data = QStringLiteral("code:s\nx\n");
        QTest::newRow("column the query lacks") << head + "[detail height=5]\nfield 0 0 9 5 price\n" << data
                                                << QStringList() << int(kErrColumn) << QStringLiteral("price");
        // The band has no items, so the error comes from the grouping itself.
        QTest::newRow("group column the query lacks") << head + "[groupheader grp height=5]\n" << data
                                                      << QStringList() << int(kErrColumn) << QStringLiteral("grp");
        QTest::newRow("sort column the query lacks") << head + "sort name\n" << data << QStringList()
                                                     << int(kErrColumn) << QStringLiteral("name");
        // There is no row to read a value from, so the name has to be checked against the column
        // list; otherwise a mistyped column would show only once there is data.
        QTest::newRow("column lacking in an empty result") << head + "[reportfooter height=5]\nsum 0 0 9 5 amt\n"
                                                           << QStringLiteral("code:s\n") << QStringList()
                                                           << int(kErrColumn) << QStringLiteral("amt");
        QTest::newRow("unknown item") << head + "[detail height=5]\nfeild 0 0 9 5 code\n" << data << QStringList()
                                      << int(kErrTemplateSyntax) << QStringLiteral("บรรทัด 4");
        QTest::newRow("unknown option") << head + "[detail height=5]\nfield 0 0 9 5 code blod\n" << data
                                        << QStringList() << int(kErrTemplateSyntax) << QStringLiteral("blod");
        QTest::newRow("missing height") << head + "[detail]\n" << data << QStringList() << int(kErrTemplateSyntax)
                                        << QStringLiteral("height");
        QTest::newRow("unclosed quote") << head + "[detail height=5]\ntext 0 0 9 5 \"abc\n" << data << QStringList()
                                        << int(kErrTemplateSyntax) << QStringLiteral("บรรทัด 4");
        QTest::newRow("position not a number") << head + "[detail height=5]\nfield 0 zero 9 5 code\n" << data
                                               << QStringList() << int(kErrTemplateSyntax) << QStringLiteral("zero");
        // A sum has no meaning within a single row, and the description names running as the item
        // for that place.
        QTest::newRow("sum in detail") << head + "[detail height=5]\nsum 0 0 9 5 code\n" << data << QStringList()
                                       << int(kErrTemplateSyntax) << QStringLiteral("running");
        // A second band of the same kind is refused even though its height differs from the first.
        QTest::newRow("duplicate band") << head + "[detail height=5]\n[detail height=6]\n" << data << QStringList()
                                        << int(kErrTemplateSyntax) << QStringLiteral("ซ้ำ");
        QTest::newRow("bad number format") << head + "[detail height=5]\nfield 0 0 9 5 code format=\"abc\"\n" << data
                                           << QStringList() << int(kErrTemplateSyntax) << QStringLiteral("abc");
        // This template does without kHead because it needs a page that its header nearly fills.
        QTest::newRow("heads taller than the page") << QStringLiteral("page width=50 height=20\n[pageheader height=15]\n")
                                                    << data << QStringList() << int(kErrTemplateSyntax)
                                                    << QStringLiteral("สูงเกิน");
        // A template without bands parses, so this case reaches the formulas. They are parsed as
        // an argument of layoutReport and throw before any layout begins.
        QTest::newRow("formula without closing apostrophe") << head << data << QStringList{QStringLiteral("OrgName='abc;")}
                                                            << int(kErrFormula) << QStringLiteral("OrgName");
        // With an empty expected text contains() is true for whatever the description says, so
        // only the number is checked here.
        QTest::newRow("formula without a name") << head << data << QStringList{QStringLiteral("='abc'")}
                                                << int(kErrFormula) << QString();
        QTest::newRow("formula with trailing text") << head << data << QStringList{QStringLiteral("A='x' y")}
                                                    << int(kErrFormula) << QString();
        // The data has only code, so amt cannot be resolved; the error names the missing column
        // and not the derived one that uses it.
        QTest::newRow("derived column naming what nothing gives")
            << head + "column c \"amt * 2\"\n[detail height=5]\nfield 0 0 9 5 c\n" << data << QStringList()
            << int(kErrColumn) << QStringLiteral("amt");
        // Here c needs d and d needs c. The circle must be recognised, as following the names
        // would not end.
        QTest::newRow("derived column naming itself")
            << head + "column c \"d + 1\"\ncolumn d \"c * 2\"\n[detail height=5]\nfield 0 0 9 5 c\n" << data
            << QStringList() << int(kErrColumn) << QStringLiteral("ตัวเอง");
        QTest::newRow("expression that does not read") << head + "column c \"amt * \"\n" << data << QStringList()
                                                       << int(kErrTemplateSyntax) << QStringLiteral("บรรทัด 3");
        QTest::newRow("choice without a comparison") << head + "column c \"amt when flg\"\n" << data << QStringList()
                                                     << int(kErrTemplateSyntax) << QStringLiteral("when");
        // Neither name is known here; the description must name total, the first one in the
        // expression.
        QTest::newRow("calc naming neither column nor formula")
            << head + "[reportfooter height=5]\ncalc 0 0 9 5 \"total - xDiscount\"\n" << data << QStringList()
            << int(kErrColumn) << QStringLiteral("total");
        // No type is given, and the description names code39. Unlike type=auto, which prints no
        // bars and raises no error, this stops the report.
        QTest::newRow("barcode value Code 39 cannot hold") << head + "[detail height=5]\nbarcode 0 0 50 5 code\n"
                                                           << QStringLiteral("code:s\nก\n") << QStringList()
                                                           << int(kErrBarcode) << QStringLiteral("code39");
    }

    void failures()
    {
        QFETCH(QString, tpl);
        QFETCH(QString, data);
        QFETCH(QStringList, formulas);
        QFETCH(int, number);
        QFETCH(QString, inDescription);
        try {
            // Parsing stands inside the try as well, because a case may fail in the template, in
            // the formulas or only during layout.
            const Template t = parseTemplate(tpl, QStringLiteral("_bad.rpt"));
            layoutReport(t, table(data), parseFormulas(formulas));
            QFAIL("no error");
        } catch (const ReportError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(inDescription), qPrintable(e.description()));
            // Every failure has the same message form, with the number in front of the
            // description.
            QVERIFY(e.message().startsWith(QStringLiteral("Err : %1 Desc : ").arg(number)));
        }
    }

    void stoppingBetweenPagesIsCancelled()
    {
        const Template t = parseTemplate(QStringLiteral(
            "page width=50 height=20\nmargins left=0 top=0 right=0 bottom=0\n[detail height=10]\nfield 0 0 9 10 code\n"));
        LayoutOptions o;
        int asked = 0;
        // The third question is answered with no. Two rows of 10 fit on a page of 20, so the seven
        // rows need four pages and the layout is not finished by then.
        o.keepGoing = [&] { return ++asked < 3; };
        try {
            layoutReport(t, table(QStringLiteral("code:s\n1\n2\n3\n4\n5\n6\n7\n")), {}, o);
            QFAIL("no error");
        } catch (const ReportError& e) {
            QCOMPARE(e.number(), int(kErrCancelled));
        }
        // After the first refusal the layout must not ask again or carry on with the remaining
        // pages.
        QCOMPARE(asked, 3);
    }

    void formulaTextsForCallers()
    {
        // The apostrophe is doubled inside the quotes, and a semicolon closes the formula unless
        // the last argument is false.
        QCOMPARE(textFormula(QStringLiteral("OrgName"), QStringLiteral("Joe's")), QStringLiteral("OrgName='Joe''s';"));
        QCOMPARE(textFormula(QStringLiteral("xDateBeg"), QStringLiteral("01/02/2024"), false),
                 QStringLiteral("xDateBeg='01/02/2024'"));
        QCOMPARE(numberFormula(QStringLiteral("xDiscount"), QStringLiteral("0")), QStringLiteral("xDiscount=0;"));
        // A value with doubled apostrophes and a semicolon must survive writing and reading
        // unchanged. The parser may neither end at the semicolon inside the quotes nor undo one
        // doubling too many.
        const FormulaSetting f = parseFormula(textFormula(QStringLiteral("OrgName"), QStringLiteral("a'';b'")));
        QCOMPARE(f.value.toText(), QStringLiteral("a'';b'"));
        const QString baht = bahtFormula(QStringLiteral("หนึ่ง'บาท"));
        // The text is a join of three quoted pieces; the apostrophe in the amount is doubled on
        // writing and single again once the pieces are joined.
        QCOMPARE(baht, QStringLiteral("xBaht='('+'หนึ่ง''บาท'+')'"));
        QCOMPARE(parseFormula(baht).value.toText(), QStringLiteral("(หนึ่ง'บาท)"));
        // A formula set to nothing reads as the empty text, not as an error.
        for (const char* empty : {"xCash=;", "xCash=", "xCash = ; "}) {
            // The three spellings cover a missing semicolon and blanks around the name and the
            // sign; the name must come back without them.
            const FormulaSetting e = parseFormula(QString::fromLatin1(empty));
            QCOMPARE(e.name, QStringLiteral("xCash"));
            QCOMPARE(e.value.toText(), QString());
        }
    }
};

// Q_OBJECT in a .cpp file needs its generated code included below, after the class is complete.
// The guiless main starts a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
