#include "core/ui/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLabel>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
const char* const kNoThaiProperty = "qvShowsNoThai";
}

QFont namedFont(const QString& family, double points, bool bold)
{
    QFont f;
    f.setFamilies(QStringList{family, QStringLiteral("Loma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Garuda")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

int stackedMarksHeight(const QFont& font)
{
    static QHash<QString, int> known;
    const QString key = font.key();
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    // The ink of letters with an upper vowel and a tone mark above them and
    // a lower vowel under a letter with a tail, from the shaped glyphs: the
    // faces place these marks past the line's own ascent and descent.
    QTextLayout layout(QStringLiteral("ปากกาลูกลื่น ที่นี่ ครั้ง ญู ฎุ"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QFontMetricsF fm(font);
    qreal top = fm.ascent();
    qreal bottom = fm.ascent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF ink = raw.boundingRect(glyphs[i]).translated(at[i]);
            if (ink.isEmpty())
                continue;
            top = std::min(top, ink.top());
            bottom = std::max(bottom, ink.bottom());
        }
    }
    // The line is centred in its label: the room a centred line leaves above
    // and below it holds the ink that reaches past the line.
    const qreal line = fm.ascent() + fm.descent();
    const int height = int(std::ceil(std::max({line, line - 2 * top, 2 * bottom - line})));
    known.insert(key, height);
    return height;
}

namespace {

// Holds every label at least as tall as a line of its font with stacked
// Thai marks, plus its frame and margins: the windows were placed for a face
// whose Thai lines are lower than those of the faces this machine has.
class LabelHeights : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once the window has built the label (it is polished just before it
        // first shows), and again when its font changes after that.
        const bool polished = event->type() == QEvent::Polish;
        if (polished || event->type() == QEvent::FontChange)
            if (auto* label = qobject_cast<QLabel*>(watched))
                if (polished || label->testAttribute(Qt::WA_WState_Polished))
                    fit(label);
        return false;
    }

private:
    static void fit(QLabel* label)
    {
        if (!label->pixmap().isNull() || label->property(kNoThaiProperty).toBool())
            return;
        const QMargins m = label->contentsMargins();
        const int need = stackedMarksHeight(label->font()) + m.top() + m.bottom() + 2 * label->margin();
        if (label->minimumHeight() < need && label->maximumHeight() >= need)
            label->setMinimumHeight(need);
    }
};

} // namespace

void useWindowFonts()
{
    QApplication::setFont(tahoma(QApplication::font().pointSizeF()));
    static LabelHeights* heights = nullptr;
    if (heights == nullptr) {
        heights = new LabelHeights(qApp);
        qApp->installEventFilter(heights);
    }
}

void showsNoThai(QLabel* label)
{
    label->setProperty(kNoThaiProperty, true);
}

void setFittedText(QLabel* label, const QString& text, double points)
{
    QFont font = label->font();
    font.setPointSizeF(points);
    const int room = label->contentsRect().width() - 2 * label->margin();
    while (font.pointSizeF() > 8 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(std::max(8.0, font.pointSizeF() - 1));
    label->setFont(font);
    label->setText(text);
}

} // namespace qv
