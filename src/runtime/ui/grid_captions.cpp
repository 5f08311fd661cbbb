// Grid caption rows: drawn again over the top of a scrolled view, so a long list keeps its titles.
#include "runtime/ui/grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace rt {

// ---- caption rows kept in place ----------------------------------------------------------------
//
// The caption rows are rows of the grid, so scrolling took them away with the rows under them and
// a long list showed columns without titles. While the view is scrolled they are drawn again over
// its top, and the band they stand in behaves as the captions, not as the rows it hides.

int Grid::pinnedCaptionHeight() const {
    const int fixed = std::min(model_->fixedRows, model_->rows());
    if (fixed <= 0 || verticalOffset() <= 0) return 0;
    int h = 0;
    for (int r = 0; r < fixed; ++r)
        if (!verticalHeader()->isSectionHidden(r)) h += verticalHeader()->sectionSize(r);
    return std::min(h, viewport()->height());
}

void Grid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    const int pinned = pinnedCaptionHeight();
    if (pinned <= 0) return;
    QPainter p(viewport());
    p.setClipRect(QRect(0, 0, viewport()->width(), pinned));
    p.fillRect(QRect(0, 0, viewport()->width(), pinned), viewport()->palette().brush(viewport()->backgroundRole()));
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    base.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QColor gridColor = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    const int fixed = std::min(model_->fixedRows, model_->rows());
    auto rowTop = [&](int row) {
        int y = 0;
        for (int r = 0; r < row; ++r)
            if (!verticalHeader()->isSectionHidden(r)) y += verticalHeader()->sectionSize(r);
        return y;
    };
    for (int r = 0; r < fixed; ++r) {
        if (verticalHeader()->isSectionHidden(r)) continue;
        for (int c = 0; c < model_->cols(); ++c) {
            if (isColumnHidden(c) || columnWidth(c) <= 0) continue;
            GridRange cell{r, c, 1, 1};
            if (const auto merged = model_->mergeAt(r, c)) {
                // A merge is drawn once, from its first cell, over the caption rows it spans.
                if (merged->col != c || std::max(merged->row, 0) != r) continue;
                cell = *merged;
            }
            const int last = std::min(cell.lastRow(), fixed - 1);
            int w = 0;
            for (int k = cell.col; k <= cell.lastCol() && k < model_->cols(); ++k)
                if (!isColumnHidden(k)) w += columnWidth(k);
            const int top = rowTop(cell.row);
            const QRect rect(columnViewportPosition(cell.col), top, w, rowTop(last + 1) - top);
            if (rect.isEmpty() || rect.right() < 0 || rect.left() > viewport()->width()) continue;
            QStyleOptionViewItem opt = base;
            opt.rect = showGrid() ? rect.adjusted(0, 0, -1, -1) : rect;
            itemDelegate()->paint(&p, opt, model_->index(cell.row, cell.col));
            if (showGrid()) {
                p.setPen(gridColor);
                p.drawLine(rect.topRight(), rect.bottomRight());
                p.drawLine(rect.bottomLeft(), rect.bottomRight());
            }
        }
    }
}

void Grid::scrollContentsBy(int dx, int dy) {
    const bool pinnedBefore = pinnedCaptionHeight() > 0;
    QTableView::scrollContentsBy(dx, dy);
    // The view moves its pixels by the scroll: the captions drawn over its top moved with them.
    if (pinnedBefore || pinnedCaptionHeight() > 0) viewport()->update();
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || index.row() < model_->fixedRows) return;
    // A row scrolled into sight under the kept captions is still hidden: scroll on until it
    // stands below them.
    for (int guard = 0; guard < model_->rows(); ++guard) {
        const int pinned = pinnedCaptionHeight();
        QScrollBar* bar = verticalScrollBar();
        if (pinned <= 0 || visualRect(index).top() >= pinned || bar->value() <= bar->minimum()) break;
        const int step = verticalScrollMode() == ScrollPerItem ? 1 : pinned - visualRect(index).top();
        bar->setValue(bar->value() - step);
    }
}

} // namespace rt
