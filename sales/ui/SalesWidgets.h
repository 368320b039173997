#pragma once

#include "core/ui/Twips.h"
#include "masterdata/ui/ListViews.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>

namespace qv::salesui {

// Small pieces the sales windows build their forms from.

inline void paintFrame(QWidget* frame, const QColor& colour)
{
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, colour);
    frame->setPalette(p);
    frame->setAutoFillBackground(true);
}

// A framed value: one line high whatever room its row has, its frame drawn
// whole by the style (a sunken panel's light edges vanish on white).
inline QLabel* valueLabel(QWidget* parent, int minimumWidth = 80)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minimumWidth);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

inline void setFontSize(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

// A list grid: read-only, whole rows, no row numbers, bold centred headings.
inline QTableWidget* listGrid(QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    setUpRowGrid(g);
    g->setFocusPolicy(Qt::NoFocus);
    g->setAutoFillBackground(true);
    return g;
}

inline void setHeadings(QTableWidget* g, const QStringList& headings)
{
    g->setHorizontalHeaderLabels(headings);
    QFont bold = g->horizontalHeader()->font();
    bold.setBold(true);
    g->horizontalHeader()->setFont(bold);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

// Sizes a list grid to `rows` whole line rows, in steps of 15 twips, under a
// heading of 500 twips, within `heightTwips`; `widthTwips` wide. Where the
// window's other rows leave less height, the grid shows fewer lines rather
// than lie over them.
inline void sizeListGrid(QTableWidget* g, int heightTwips, int widthTwips, int rows)
{
    const int rowTwips = (heightTwips - 500) / rows / 15 * 15;
    g->horizontalHeader()->setFixedHeight(twips(500));
    g->verticalHeader()->setDefaultSectionSize(twips(rowTwips));
    g->setMinimumHeight(twips(rowTwips * std::min(rows, 3) + 515));
    g->setMaximumHeight(twips(rowTwips * rows + 515));
    g->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    g->setFixedWidth(twips(widthTwips));
}

inline void setCell(QTableWidget* g, int row, int col, const QString& text, Qt::Alignment align)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    g->setItem(row, col, item);
}

} // namespace qv::salesui
