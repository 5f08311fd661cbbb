// Every window of the program, opened in turn at its opening size over a small shop, checked for
// what tests by control name cannot see: a control covered by another, a caption cut by its
// control (a grid's header captions too), a control lying on the text of a grid's cells, a window
// partly off the screen (each of the four edges of its frame), a window or message box without a
// title of its own, a message, input or busy box that does not open centred on the window it
// belongs to or that reaches past an edge of the screen, wherever it was raised from. The small shop has a
// warehouse and two goods with opening stock, one plain and one by colour and size, so the stock
// sheet, the goods detail window and the checkout open on real lines.
// The screen is the offscreen platform's, sized by the configuration file CTest hands it
// (1280 × 800 and 1024 × 768). A new window joins by one line in the list at the end.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "support/ui_drive.h"
#include "../core/first_run_fixture.h"
#include "accounting/accounting.h"
#include "accounting/accounting_windows.h"
#include "support/temp_dir.h"
#include "app/core/tables.h"
#include "app/ui/launchers.h"
#include "app/ui/module_wiring.h"
#include "app/ui/login_window.h"
#include "app/ui/main_window.h"
#include "bills/bills_windows.h"
#include "cashier/cashier_windows.h"
#include "common/core/commission_scheme.h"
#include "common/core/kit_layout.h"
#include "common/ui/busy_window.h"
#include "common/ui/print_layout_window.h"
#include "common/ui/unsaved_input.h"
#include "goods/goods.h"
#include "hr/hr_windows.h"
#include "maintenance/maintenance_windows.h"
#include "payroll/payroll_windows.h"
#include "printing/printing_windows.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "common/ui/kit_facade.h"
#include "runtime/ui/fonts.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/tree.h"
#include "runtime/ui/window.h"
#include "support/kit_test.h"
#include "support/ui_test.h"

namespace {

// Twenty characters, as long as partners' names run.
constexpr const char* kLongPartnerName = "王记华东区域批发零售服装鞋帽百货有限公司";

// Twelve goods categories, each inside the one before, as a shop that sorts its goods finely
// names them; the shirt is kept in the deepest.
constexpr const char* kDeepCategories[] = {"服装鞋帽", "男士服装", "上装", "衬衫", "长袖衬衫", "商务正装衬衫",
                                           "纯棉免烫系列", "春夏新款", "华东区域专供", "大码加肥系列",
                                           "条纹印花款", "二零二六年限定款"};

std::string describe(const QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " " + w->objectName().toStdString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) s += " \"" + b->text().toStdString() + "\"";
    return s;
}

std::string rectText(const QRect& r) {
    std::ostringstream o;
    o << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return o.str();
}

// The widest line of a caption as drawn, mnemonic marks left out.
int captionWidth(const QFontMetrics& fm, QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The room a control gives its caption, or -1 when it has no caption to check.
int captionRoom(QWidget* w, QString* text) {
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()) ||
            !label->pixmap().isNull())
            return -1;
        *text = label->text();
        const int indent = label->indent() < 0 ? 0 : label->indent();
        return label->contentsRect().width() - 2 * label->margin() - indent;
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        *text = static_cast<QAbstractButton*>(w)->text();
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        const int indicator = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
        const int spacing = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return w->contentsRect().width() - indicator - spacing;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        *text = button->text();
        return w->contentsRect().width();
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        *text = box->title();
        return box->width() - 8;
    }
    return -1;
}

// Where a person looks for a control: its centre, or for a caption of several lines the middle of
// each line that holds text (a box may stand in the empty lines between them).
std::vector<QPoint> probePoints(QWidget* c) {
    auto* label = qobject_cast<QLabel*>(c);
    if (!label || !label->text().contains(QLatin1Char('\n')) || label->textFormat() == Qt::RichText)
        return {c->rect().center()};
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const int spacing = QFontMetrics(label->font()).lineSpacing();
    const QRect room = label->contentsRect();
    const int block = spacing * static_cast<int>(lines.size());
    int top = room.top();
    if (label->alignment() & Qt::AlignBottom) top = room.bottom() - block;
    else if (label->alignment() & Qt::AlignVCenter) top = room.top() + (room.height() - block) / 2;
    std::vector<QPoint> points;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) points.emplace_back(room.center().x(), top + spacing * i + spacing / 2);
    return points;
}

// The captions of a grid's header rows that do not fit their cell (merged cells as one), each
// with its width and the room it has.
std::vector<std::string> cutGridCaptions(rt::Grid& grid) {
    std::vector<std::string> cut;
    QAbstractItemModel* model = grid.model();
    const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (int r = 0; r < std::min(grid.fixedRows(), grid.rowCount()); ++r) {
        if (grid.rowHeight(r) <= 0) continue;
        for (int c = 0; c < grid.colCount(); ++c) {
            const std::string text = grid.text(r, c);
            if (text.empty() || grid.columnWidth(c) <= 0) continue;
            const auto merged = grid.mergeAt(r, c);
            if (merged && (merged->row != r || merged->col != c)) continue;   // its first cell shows it
            const QModelIndex index = model->index(r, c);
            const QVariant fontRole = model->data(index, Qt::FontRole);
            const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : grid.font();
            const int room = grid.visualRect(index).width() - margin;
            const int width = captionWidth(QFontMetrics(font), QString::fromStdString(text));
            if (width > room)
                cut.push_back("\"" + text + "\" (" + std::to_string(width) + " px in " + std::to_string(room) + ")");
        }
    }
    return cut;
}

// A caption in a grid's cell shows whole: on one line in its cell (a merge's whole span), or, in
// a cell that breaks its text into lines, in no more lines than its row has room for.
std::optional<std::string> cutCellCaption(rt::Grid& grid, int row, int col) {
    const std::string text = grid.text(row, col);
    const QModelIndex index = grid.model()->index(row, col);
    const QRect cell = grid.visualRect(index);
    if (text.empty() || cell.isEmpty()) return std::nullopt;
    const QVariant fontRole = grid.model()->data(index, Qt::FontRole);
    const QFontMetrics metrics(fontRole.isValid() ? fontRole.value<QFont>() : grid.font());
    const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const int room = cell.width() - margin;
    const QString caption = QString::fromStdString(text);
    if (!grid.cellWrapsText(row, col)) {
        const int width = captionWidth(metrics, caption);
        if (width <= room) return std::nullopt;
        return "\"" + text + "\" (" + std::to_string(width) + " px in " + std::to_string(room) + ")";
    }
    const QRect need = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, caption);
    if (need.width() <= room && need.height() <= cell.height()) return std::nullopt;
    return "\"" + text + "\" (" + std::to_string(need.width()) + " x " + std::to_string(need.height()) + " px in " +
           std::to_string(room) + " x " + std::to_string(cell.height()) + ")";
}

// The texts of a grid's cells, as drawn, that the rectangle (in the grid's window) lies on.
std::vector<std::string> coveredCellTexts(rt::Grid& grid, const QRect& over) {
    std::vector<std::string> covered;
    QWidget* viewport = grid.viewport();
    const QRect inWindow(viewport->mapTo(grid.window(), QPoint(0, 0)), viewport->size());
    if (!inWindow.intersects(over)) return covered;
    QAbstractItemModel* model = grid.model();
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (grid.rowHeight(r) <= 0) continue;
        for (int c = 0; c < grid.colCount(); ++c) {
            const std::string text = grid.text(r, c);
            if (text.empty() || grid.columnWidth(c) <= 0) continue;
            const auto merged = grid.mergeAt(r, c);
            if (merged && (merged->row != r || merged->col != c)) continue;
            const QModelIndex index = model->index(r, c);
            QRect cell = grid.visualRect(index).translated(inWindow.topLeft()).intersected(inWindow);
            if (cell.isEmpty()) continue;
            const QVariant fontRole = model->data(index, Qt::FontRole);
            const QFont font = fontRole.isValid() ? fontRole.value<QFont>() : grid.font();
            const int width = std::min(QFontMetrics(font).horizontalAdvance(QString::fromStdString(text)),
                                       cell.width() - 2 * margin);
            const int align = model->data(index, Qt::TextAlignmentRole).toInt();
            int left = cell.left() + margin;
            if (align & Qt::AlignRight) left = cell.right() - margin - width;
            else if (align & Qt::AlignHCenter) left = cell.left() + (cell.width() - width) / 2;
            if (QRect(left, cell.top(), width, cell.height()).intersects(over))
                covered.push_back("\"" + text + "\" (" + std::to_string(r) + ", " + std::to_string(c) + ")");
        }
    }
    return covered;
}


// A window manager frames a decorated window with a title bar and borders; the offscreen platform
// has none and reports a frame of a pixel or two. The frame a person would see stands around the
// window's inside, at least this much bigger on each side (a common theme's border and padding
// take 5 pixels at each side).
constexpr QMargins kLeastFrame(5, 28, 5, 6);

bool decorated(const QWidget* w) {
    if (w->windowFlags().testFlag(Qt::FramelessWindowHint) || w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QRect frameAsShown(const QWidget* w) {
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    if (!decorated(w) || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return frame;
    const QMargins real(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    const QMargins m(std::max(real.left(), kLeastFrame.left()), std::max(real.top(), kLeastFrame.top()),
                     std::max(real.right(), kLeastFrame.right()), std::max(real.bottom(), kLeastFrame.bottom()));
    return inner.marginsAdded(m);
}

// How far a box may stand from the middle of its owner: frames are counted a pixel or two apart.
constexpr int kCentreSlack = 4;

// What is wrong with where a box opens: past an edge of the screen's free area, or off the middle
// of the frame it belongs to (the screen's, without an owner) by more than the screen's edges make
// it.
std::optional<std::string> misplacedBox(const QRect& box, const QRect& owner, const QRect& screen) {
    if (!screen.contains(box)) return "its frame at " + rectText(box) + " reaches past the screen " + rectText(screen);
    const QPoint off = box.center() - owner.center();
    const auto pushed = [](int near, int edge) { return std::abs(near - edge) <= kCentreSlack; };
    const bool across = std::abs(off.x()) <= kCentreSlack || pushed(box.left(), screen.left()) || pushed(box.right(), screen.right());
    const bool down = std::abs(off.y()) <= kCentreSlack || pushed(box.top(), screen.top()) || pushed(box.bottom(), screen.bottom());
    if (across && down) return std::nullopt;
    return "its frame at " + rectText(box) + " is not centred on " + rectText(owner);
}

// The part of a control in sight, in its window: its rectangle cut by each parent's inside (a
// frame's border is the frame's own).
QRect visiblePart(const QWidget* c, const QWidget* window) {
    QRect r(c->mapTo(window, QPoint(0, 0)), c->size());
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
        r &= p->contentsRect().translated(p->mapTo(window, QPoint(0, 0)));
    return r & window->rect();
}

// The least room between a caption's outer glyphs and an edge drawn beside them.
constexpr int kGlyphClearance = 1;

// The inside of the nearest holder of a control whose edge a person sees: the window, a frame
// drawn with a line, a box, or a panel that paints its own face. A plain holder's edge is not
// seen, so a caption may run up to it.
QRect visibleEdgeAround(const QWidget* c, const QWidget* window) {
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto* frame = qobject_cast<const QFrame*>(p);
        const bool seen = p->autoFillBackground() || qobject_cast<const QGroupBox*>(p) ||
                          (frame && frame->frameShape() != QFrame::NoFrame && frame->frameWidth() > 0);
        if (seen) return p->contentsRect().translated(p->mapTo(window, QPoint(0, 0)));
    }
    return window->rect();
}

// Labels, check boxes and radio buttons with a caption of plain text on one or more lines.
bool plainCaption(QWidget* w, QString* text) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()) ||
            !label->pixmap().isNull() || label->text().trimmed().isEmpty())
            return false;
        *text = label->text();
        return true;
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        *text = static_cast<QAbstractButton*>(w)->text();
        return !text->trimmed().isEmpty();
    }
    return false;
}

// Where a caption's glyphs are drawn, in the control: the text block placed in its room as the
// control aligns it.
QRect captionBlock(QWidget* w, const QString& text) {
    const QFontMetrics fm(w->font());
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    const QSize need(captionWidth(fm, text), fm.lineSpacing() * (lines - 1) + fm.height());
    QRect room = w->contentsRect();
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const int indent = label->indent() < 0 ? 0 : label->indent();
        room.adjust(label->margin() + indent, label->margin(), -label->margin(), -label->margin());
        align = label->alignment();
    } else {
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        QStyle* style = w->style();
        room.setLeft(room.left() + style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                     style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w));
    }
    return QStyle::alignedRect(w->layoutDirection(), align, need, room);
}

// Where a caption's glyphs run across its text block: each line placed as the control aligns it,
// the blanks at its ends left out.
QRect glyphSpan(QWidget* w, const QString& text, const QRect& block) {
    const QFontMetrics fm(w->font());
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* label = qobject_cast<QLabel*>(w)) align = QStyle::visualAlignment(w->layoutDirection(), label->alignment());
    int left = INT_MAX, right = INT_MIN;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString shown = line;
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        const QString trimmed = shown.trimmed();
        if (trimmed.isEmpty()) continue;
        const int whole = fm.horizontalAdvance(shown);
        const int lead = fm.horizontalAdvance(shown.left(shown.indexOf(trimmed)));
        int x = block.left();
        if (align & Qt::AlignRight) x = block.right() + 1 - whole;
        else if (align & Qt::AlignHCenter) x = block.left() + (block.width() - whole) / 2;
        left = std::min(left, x + lead);
        right = std::max(right, x + lead + fm.horizontalAdvance(trimmed) - 1);
    }
    if (left > right) return {};
    return QRect(left, block.top(), right - left + 1, block.height());
}

// The relative luminance of a colour and the contrast of two, as the program measures readability.
double luminance(QColor c) { return common::relativeLuminance(c.rgb() & 0xFFFFFFu); }
double contrast(QColor a, QColor b) { return common::contrastRatio(a.rgb() & 0xFFFFFFu, b.rgb() & 0xFFFFFFu); }

// The colour behind a caption's text in the window's picture: the middle of what, in the text's
// block, is not the text's own colour. Where nearly all of it is, the text stands on its own colour.
QColor colourBehind(const QImage& shot, const QRect& block, QColor text) {
    std::vector<std::pair<double, QRgb>> behind;
    int all = 0;
    const QRect r = block & shot.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = shot.pixelColor(x, y);
            ++all;
            if (std::abs(p.red() - text.red()) + std::abs(p.green() - text.green()) + std::abs(p.blue() - text.blue()) > 48)
                behind.emplace_back(luminance(p), p.rgb());
        }
    if (all == 0 || behind.size() * 10 < static_cast<std::size_t>(all)) return text;
    std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
    return QColor(behind[behind.size() / 2].second);
}

// Two controls whose edges meet within this many pixels only share a border line.
constexpr int kSharedBorder = 2;

// The least contrast a caption's text needs against what is behind it to be read.
constexpr double kLeastContrast = common::kLegibleContrast;


// A panel shown over other controls of its window (an editing panel, a docked window) hides what
// lies under it, as a window of its own would, when it paints its whole face: the controls under
// it are then out of sight where it stands, not covered by mistake. A panel that lets what is
// under it show through is no cover: its controls and the ones below overlap.
std::vector<QWidget*> opaqueCovers(QWidget* window) {
    std::vector<QWidget*> covers;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->window() == window && c->isVisible() && c->autoFillBackground() &&
            !c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            covers.push_back(c);
    return covers;
}

// Whether a stands above b where they meet: the later of their branches under the widget holding
// both is drawn last.
bool stackedAbove(const QWidget* a, const QWidget* b) {
    for (const QWidget* pa = a; pa; pa = pa->parentWidget()) {
        for (const QWidget* pb = b; pb; pb = pb->parentWidget()) {
            if (pa->parentWidget() != pb->parentWidget() || !pa->parentWidget() || pa == pb) continue;
            const QObjectList& order = pa->parentWidget()->children();
            return order.indexOf(const_cast<QWidget*>(pa)) > order.indexOf(const_cast<QWidget*>(pb));
        }
    }
    return false;
}

// What of a control is in sight: its visible part less the covers standing above it.
QRegion inSight(QWidget* c, QWidget* window, const std::vector<QWidget*>& covers) {
    QRegion seen(visiblePart(c, window));
    for (QWidget* cover : covers)
        if (cover != c && !cover->isAncestorOf(c) && !c->isAncestorOf(cover) && stackedAbove(cover, c))
            seen -= visiblePart(cover, window);
    return seen;
}

// Where the kit draws a caption: its measured size placed in its room as the caption aligns.
QRect kitCaptionBlock(const common::KitSurface::CaptionFit& fit) {
    const int w = static_cast<int>(std::ceil(fit.needWidth)), h = static_cast<int>(std::ceil(fit.needHeight));
    const int across = fit.alignment % 3, down = fit.alignment / 3;
    const int x = fit.room.x + (across == 0 ? 0 : across == 1 ? (fit.room.w - w) / 2 : fit.room.w - w);
    const int y = fit.room.y + (down == 0 ? 0 : down == 1 ? (fit.room.h - h) / 2 : fit.room.h - h);
    return QRect(x, y, w, h);
}

bool holderOnly(const QWidget* c) {
    const QMetaObject* kind = c->metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(c) ||
           qobject_cast<const QStackedWidget*>(c) || qobject_cast<const QSplitter*>(c) || qobject_cast<const QTabWidget*>(c) ||
           qobject_cast<const rt::Window*>(c);
}

// The controls of a window a person can reach: named widgets of this window (child windows are
// checked on their own) and the buttons of its tool bars.
std::vector<QWidget*> reachableControls(QWidget* window) {
    std::vector<QWidget*> out;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisible() || !c->isEnabled()) continue;
        if (c->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
        // Frames, boxes and plain panels only hold or outline other controls: what counts is
        // that the controls in them are reached.
        const QMetaObject* kind = c->metaObject();
        if (kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject || qobject_cast<QGroupBox*>(c) ||
            qobject_cast<QStackedWidget*>(c) || qobject_cast<QSplitter*>(c))
            continue;
        // A label without text is a picture or a background, drawn under what stands on it.
        if (auto* label = qobject_cast<QLabel*>(c); label && label->text().isEmpty()) continue;
        const bool named = !c->objectName().isEmpty() && !c->objectName().startsWith(QStringLiteral("qt_"));
        const bool toolButton = qobject_cast<QToolButton*>(c) && qobject_cast<rt::ToolBar*>(c->parentWidget());
        if (named || toolButton) out.push_back(c);
    }
    return out;
}

// What a person would find wrong with the window as it stands.
std::vector<std::string> windowFaults(QWidget* window, const std::string& mainTitle) {
    std::vector<std::string> faults;
    const std::string name = window->metaObject()->className();
    const QString title = window->windowTitle();
    if (title.isEmpty() || title == QGuiApplication::applicationDisplayName() ||
        (title.toStdString() == mainTitle && !qobject_cast<app::MainWindow*>(window)))
        faults.push_back(name + ": no title of its own (\"" + title.toStdString() + "\")");

    const QRect screen = window->screen()->availableGeometry();
    if (window->isWindow() && !screen.contains(frameAsShown(window)))
        faults.push_back(name + ": its frame at " + rectText(frameAsShown(window)) + " (title bar counted) is outside the screen " +
                         rectText(screen));

    const std::vector<QWidget*> covers = opaqueCovers(window);
    for (QWidget* c : reachableControls(window)) {
        const QRegion seen = inSight(c, window, covers);
        for (const QPoint& probe : probePoints(c)) {
            const QPoint at = c->mapTo(window, probe);
            if (!seen.contains(at)) continue;   // under a panel shown over it
            QWidget* hit = window->childAt(at);
            if (hit == c || (hit && c->isAncestorOf(hit))) continue;
            // Two boxes laid exactly one over the other show one place in turn, as the window
            // means them to.
            if (hit && hit->parentWidget() == c->parentWidget() && hit->geometry() == c->geometry()) continue;
            faults.push_back(name + ": " + describe(c) + " is not reached by a click at " +
                             (probe == c->rect().center() ? std::string("its centre") : "a line of its caption") + " (" +
                             (hit ? describe(hit) : std::string("nothing")) + " is there)");
            break;
        }
    }
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisible()) continue;
        if (c->objectName().isEmpty() || c->objectName().startsWith(QStringLiteral("qt_"))) continue;
        QString text;
        const int room = captionRoom(c, &text);
        if (room >= 0 && !text.isEmpty() && captionWidth(QFontMetrics(c->font()), text) > room)
            faults.push_back(name + ": " + describe(c) + " cuts its caption \"" + text.toStdString() + "\" (" +
                             std::to_string(captionWidth(QFontMetrics(c->font()), text)) + " px in " +
                             std::to_string(room) + ")");
    }
    // The kit's drawn items: a click at the centre reaches the item by the kit's own hit test, and
    // the kit's measure of the caption in the item's font fits the room it is drawn in.
    for (auto* kit : window->findChildren<common::KitSurface*>(Qt::FindDirectChildrenOnly)) {
        if (!kit->attached()) continue;
        for (int id : kit->itemIds()) {
            // Pictures lie under the controls on purpose; caption buttons and tab controls are
            // checked elsewhere.
            const auto fit = kit->captionFit(id);
            if (!fit || !kit->visible(id)) continue;
            const common::ItemRect r = kit->rect(id);
            if (r.w <= 0 || r.h <= 0) continue;
            const std::string item = "drawn item \"" + kit->caption(id) + "\" at " +
                                     rectText(QRect(r.x, r.y, r.w, r.h));
            const QPoint centre(r.x + r.w / 2, r.y + r.h / 2);
            const int hit = window->rect().contains(centre) ? kit->itemAt(centre.x(), centre.y()) : -1;
            if (hit != id)
                faults.push_back(name + ": " + item + " is not reached by a click at its centre (" +
                                 (hit < 0 ? std::string("off the window") : hit == 0 ? std::string("nothing")
                                                                                    : "\"" + kit->caption(hit) + "\"") +
                                 " is there)");
            if (!fit->text.empty() && !fit->fits())
                faults.push_back(name + ": " + item + " cuts its caption (" + std::to_string(int(fit->needWidth)) + " x " +
                                 std::to_string(int(fit->needHeight)) + " px in " + std::to_string(int(fit->roomWidth)) +
                                 " x " + std::to_string(int(fit->roomHeight)) + ")");
        }
    }
    // The header rows of a grid caption its columns: a caption wider than its cell is cut.
    for (auto* grid : window->findChildren<rt::Grid*>()) {
        if (grid->window() != window || !grid->isVisible()) continue;
        for (const std::string& cut : cutGridCaptions(*grid))
            faults.push_back(name + ": grid " + grid->objectName().toStdString() + " cuts its caption " + cut);
    }
    // A grid's caption rows are in sight whole or not at all: a panel or docked window standing
    // over part of their height leaves a strip of half-drawn titles that name no column.
    for (auto* grid : window->findChildren<rt::Grid*>()) {
        if (grid->window() != window || !grid->isVisible() || grid->fixedRows() <= 0 ||
            grid->rowCount() < grid->fixedRows())
            continue;
        const int last = grid->fixedRows() - 1;
        const int top = grid->rowViewportPosition(0);
        const int bottom = grid->rowViewportPosition(last) + grid->rowHeight(last);
        if (bottom <= top) continue;
        QWidget* view = grid->viewport();
        const QRect rows = QRect(0, top, view->width(), bottom - top).translated(view->mapTo(window, QPoint(0, 0)));
        const QRegion seen = inSight(grid, window, covers) & rows;
        for (const QRect& part : seen) {
            if (part.top() == rows.top() && part.bottom() == rows.bottom()) continue;
            faults.push_back(name + ": grid " + grid->objectName().toStdString() + " shows its caption rows at " +
                             rectText(rows) + " cut to " + rectText(seen.boundingRect()));
            break;
        }
    }
    // A grid that misses showing all its rows by less than one row scrolls for a sliver: its height
    // left out its frame or its column handle, and a scroll bar stands beside rows that would fit.
    for (auto* grid : window->findChildren<rt::Grid*>()) {
        if (grid->window() != window || !grid->isVisible() || grid->rowCount() <= 0 ||
            !grid->verticalScrollBar()->isVisible())
            continue;
        int rows = 0;
        for (int r = 0; r < grid->rowCount(); ++r) rows += grid->rowHeight(r);
        const int room = grid->viewport()->height();
        if (rows > room && rows - room < grid->rowHeight(grid->rowCount() - 1))
            faults.push_back(name + ": grid " + grid->objectName().toStdString() + " scrolls " +
                             std::to_string(rows - room) + " px to show its " + std::to_string(grid->rowCount()) +
                             " rows");
    }
    // A tree opened all the way shows each item's title whole, however deep it lies: its cell
    // gives the title room, scrolled to if need be.
    for (auto* tree : window->findChildren<rt::Tree*>()) {
        if (tree->window() != window || !tree->isVisible()) continue;
        tree->expandAll();
        QApplication::processEvents();
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int i = 0; i < tree->itemCount(); ++i) {
            QTreeWidgetItem* item = tree->treeItem(i);
            const QRect cell = tree->visualRect(tree->indexFromItem(item));
            const int icon = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
            const int need = QFontMetrics(tree->font()).horizontalAdvance(item->text(0)) + icon + margins;
            if (need > cell.width())
                faults.push_back(name + ": tree " + tree->objectName().toStdString() + " cuts \"" + item->text(0).toStdString() +
                                 "\" (level " + std::to_string(tree->level(i)) + ", " + std::to_string(need) + " px in " +
                                 std::to_string(cell.width()) + ")");
        }
    }
    // A control standing over a grid leaves the text of its cells in sight.
    for (auto* grid : window->findChildren<rt::Grid*>()) {
        if (grid->window() != window || !grid->isVisible()) continue;
        for (QWidget* c : reachableControls(window)) {
            if (c == grid || grid->isAncestorOf(c) || c->isAncestorOf(grid)) continue;
            // A panel shown over the grid hides its cells there, with its controls; one holding the
            // grid hides the controls under it.
            if (std::any_of(covers.begin(), covers.end(), [&](QWidget* cover) {
                    const bool overGrid = (cover == c || cover->isAncestorOf(c)) && !cover->isAncestorOf(grid) &&
                                          stackedAbove(cover, grid);
                    const bool overControl = (cover == grid || cover->isAncestorOf(grid)) && !cover->isAncestorOf(c) &&
                                             stackedAbove(cover, c);
                    return overGrid || overControl;
                }))
                continue;
            for (const std::string& covered : coveredCellTexts(*grid, c->geometry().translated(c->parentWidget()->mapTo(window, QPoint(0, 0)))))
                faults.push_back(name + ": " + describe(c) + " covers the text " + covered + " of grid " +
                                 grid->objectName().toStdString());
        }
    }
    // A tool bar button pushed into the bar's overflow menu is out of sight.
    for (auto* bar : window->findChildren<rt::ToolBar*>()) {
        if (bar->window() != window || !bar->isVisible()) continue;
        for (int i = 0; i < bar->itemCount(); ++i) {
            QAction* a = bar->actionAt(i);
            if (!a || a->isSeparator() || !a->isVisible()) continue;
            QWidget* b = bar->widgetForAction(a);
            if (!b || !b->isVisible() || !bar->rect().contains(b->geometry()))
                faults.push_back(name + ": tool bar " + bar->objectName().toStdString() + " button \"" +
                                 a->text().toStdString() + "\" is out of sight");
        }
    }
    // Every two controls in sight lie apart unless one holds the other: a control over another
    // hides part of it. A docked window is a control of its owner, its controls the owner's too.
    // The kit's drawn items count as controls of the window they are drawn on.
    struct Piece {
        std::string what;
        QRegion at;
        QWidget* widget = nullptr;
    };
    std::vector<Piece> pieces;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisible()) continue;
        QString text;
        const bool named = !c->objectName().isEmpty() && !c->objectName().startsWith(QStringLiteral("qt_"));
        const bool caption = plainCaption(c, &text);
        if (!named && !caption) continue;
        // A label without text is a picture or a background, drawn under what stands on it.
        if (auto* label = qobject_cast<QLabel*>(c); label && label->text().trimmed().isEmpty()) continue;
        // Panels, frames and boxes only hold or outline controls: what counts is that the
        // controls in them and beside them lie apart.
        if (holderOnly(c)) continue;
        QRegion seen = inSight(c, window, covers);
        // A label is where its text is drawn; the rest of its box shows what lies under it.
        if (qobject_cast<QLabel*>(c) && caption) {
            // Lines left empty hold no text: a box may stand in them.
            const QRect block = captionBlock(c, text).translated(c->mapTo(window, QPoint(0, 0)));
            const QStringList lines = text.split(QLatin1Char('\n'));
            const int spacing = QFontMetrics(c->font()).lineSpacing();
            QRegion drawn;
            for (int i = 0; i < lines.size(); ++i)
                if (!lines[i].trimmed().isEmpty())
                    drawn += QRect(block.left(), block.top() + spacing * i, block.width(), spacing);
            seen &= drawn;
        }
        if (!seen.isEmpty())
            pieces.push_back({describe(c) + (caption && !named ? " \"" + text.toStdString() + "\"" : ""), seen, c});
    }
    for (auto* kit : window->findChildren<common::KitSurface*>(Qt::FindDirectChildrenOnly)) {
        if (!kit->attached()) continue;
        for (int id : kit->itemIds()) {
            const auto fit = kit->captionFit(id);
            if (!fit || !kit->visible(id)) continue;
            const common::ItemRect r = kit->rect(id);
            // The kit draws on the window itself, under every control and panel. A caption drawn
            // on its own is where its text is; a button is its whole face.
            QRect face(r.x, r.y, r.w, r.h);
            if (fit->textOnly) face = kitCaptionBlock(*fit);
            QRegion at(face & window->rect());
            for (QWidget* cover : covers) at -= visiblePart(cover, window);
            if (!at.isEmpty()) pieces.push_back({"drawn item \"" + kit->caption(id) + "\"", at, nullptr});
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            // Edges that meet within a border's width share that line and cover nothing.
            const QRect shared = (a.at & b.at).boundingRect();
            if (shared.width() <= kSharedBorder || shared.height() <= kSharedBorder) continue;
            if (a.widget && b.widget) {
                if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget)) continue;
                // A box or button standing in a grid's cell is checked against the cells' texts.
                if (qobject_cast<rt::Grid*>(a.widget) || qobject_cast<rt::Grid*>(b.widget)) continue;
                // Two boxes laid exactly one over the other show one place in turn.
                if (a.widget->parentWidget() == b.widget->parentWidget() && a.widget->geometry() == b.widget->geometry())
                    continue;
            }
            faults.push_back(name + ": " + a.what + " and " + b.what + " overlap at " + rectText((a.at & b.at).boundingRect()));
        }

    // A caption is drawn whole inside what shows it: not past its control's edge, nor past the
    // inside of a box or window it stands in.
    const QImage shot = window->grab().toImage();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (c->window() != window || !c->isVisible()) continue;
        QString text;
        if (!plainCaption(c, &text)) continue;
        const QRect block = captionBlock(c, text).translated(c->mapTo(window, QPoint(0, 0)));
        const QRect seen = visiblePart(c, window);
        if (inSight(c, window, covers) != QRegion(seen)) continue;   // partly under a panel shown over it
        // The line box carries the font's leading, which no glyph reaches into.
        if (!seen.contains(block.adjusted(0, 1, 0, -1)))
            faults.push_back(name + ": " + describe(c) + " draws \"" + text.toStdString() + "\" at " + rectText(block) +
                             ", cut to " + rectText(seen));
        // Its first and last glyphs stand clear of the nearest edge a person sees beside them.
        else if (const QRect edge = visibleEdgeAround(c, window), glyphs = glyphSpan(c, text, block);
                 !glyphs.isEmpty() && (glyphs.left() < edge.left() + kGlyphClearance || glyphs.right() > edge.right() - kGlyphClearance))
            faults.push_back(name + ": " + describe(c) + " draws \"" + text.toStdString() + "\" at " + rectText(glyphs) +
                             ", against the edge of " + rectText(edge));
        if (!c->isEnabled()) continue;
        const QColor ink = c->palette().color(c->foregroundRole());
        const QColor behind = colourBehind(shot, block & seen, ink);
        if (contrast(ink, behind) < kLeastContrast)
            faults.push_back(name + ": " + describe(c) + " \"" + text.toStdString() + "\" in " + ink.name().toStdString() +
                             " on " + behind.name().toStdString() + " has a contrast of " +
                             std::to_string(contrast(ink, behind)).substr(0, 4) + ":1");
    }
    for (auto* kit : window->findChildren<common::KitSurface*>(Qt::FindDirectChildrenOnly)) {
        if (!kit->attached()) continue;
        for (int id : kit->itemIds()) {
            const auto fit = kit->captionFit(id);
            if (!fit || !kit->visible(id) || kit->disabled(id) || fit->text.empty()) continue;
            const QRect room(fit->room.x, fit->room.y, fit->room.w, fit->room.h);
            const QRect block = room & window->rect();
            if (block.isEmpty()) continue;
            const QColor ink(QRgb(0xFF000000u | fit->colour));
            const QColor behind = colourBehind(shot, block, ink);
            if (contrast(ink, behind) < kLeastContrast)
                faults.push_back(name + ": drawn item \"" + kit->caption(id) + "\" in " + ink.name().toStdString() + " on " +
                                 behind.name().toStdString() + " has a contrast of " +
                                 std::to_string(contrast(ink, behind)).substr(0, 4) + ":1");
        }
    }
    // A tab's caption shows whole inside its header, its first and last glyphs clear of the
    // header's frame lines.
    for (auto* kit : window->findChildren<common::KitSurface*>(Qt::FindDirectChildrenOnly)) {
        if (!kit->attached()) continue;
        for (int id : kit->itemIds()) {
            if (!kit->visible(id)) continue;
            for (const auto& tab : kit->tabCaptions(id)) {
                if (tab.text.empty()) continue;
                const int across = tab.alignment % 3;
                const double left = tab.box.x + (across == 0 ? 0.0 : across == 1 ? (tab.box.w - tab.needWidth) / 2 : tab.box.w - tab.needWidth);
                const double right = left + tab.needWidth;
                // Inside the header's frame line, with the clearance beside it.
                const int innerLeft = tab.header.x + 1 + kGlyphClearance;
                const int innerRight = tab.header.x + tab.header.w - 1 - kGlyphClearance;
                const std::string where = "tab \"" + tab.text + "\" (" + std::to_string(int(std::ceil(tab.needWidth))) +
                                          " px) in its header at " + rectText(QRect(tab.header.x, tab.header.y, tab.header.w, tab.header.h));
                if (tab.needWidth > tab.box.w + 0.5)
                    faults.push_back(name + ": " + where + " is cut by its caption box of " + std::to_string(tab.box.w) + " px");
                else if (left < innerLeft || right > innerRight + 0.01)
                    faults.push_back(name + ": " + where + " runs into the header's edge");
            }
        }
    }
    // A small picture drawn for its box (a stamp, an icon) shown shrunk loses what is drawn on it.
    for (auto* picture : window->findChildren<rt::PictureBox*>()) {
        if (picture->window() != window || !picture->isVisible() || !picture->hasPicture()) continue;
        const QSize drawn = picture->pixmap().size(), made = picture->picture().size();
        if (made.width() <= 200 && made.height() <= 200 &&
            (drawn.width() * 5 < made.width() * 4 || drawn.height() * 5 < made.height() * 4))
            faults.push_back(name + ": " + describe(picture) + " shows its " + std::to_string(made.width()) + "x" +
                             std::to_string(made.height()) + " picture shrunk to " + std::to_string(drawn.width()) + "x" +
                             std::to_string(drawn.height()));
    }
    return faults;
}

void closeChecked(QWidget* w) {
    if (auto* win = qobject_cast<rt::Window*>(w)) win->destroyWindow();
    else w->close();
}

// Tells of every busy box as it is shown, placed where it opens. A box may be gone before control
// is back in the event loop: its work ended.
class BusyBoxWatch : public QObject {
public:
    std::function<void(QWidget*)> opened;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && opened)
            if (auto* box = qobject_cast<common::BusyWindow*>(o); box && box->isWindow()) opened(box);
        return false;
    }
};

// A data folder after first-run setup from the templates of every area, as the build writes them.
class EveryWindow : public apptest::FirstRunFixture {
protected:
    void SetUp() override {
        apptest::FirstRunFixture::SetUp();
        setUpEveryArea();
        if (HasFatalFailure()) return;
        app::restoreModuleLaunchers();
        rt::installFontSubstitutes();
        app::connectModules();
        app::launchers().runLoginWindow = [](app::LoginContext& login) {
            login.loginName = "yyy";
            login.loginGroup = "管理员";
            app::loadOperatorRights(login);
        };
        // Every message, input and busy box is measured where it opens, whichever window raised it.
        rt::DialogScript::setObserver([this](const rt::DialogRecord& r) { measureBox(r); });
        busyWatch_.opened = [this](QWidget* box) { measureBusyBox(box); };
        qApp->installEventFilter(&busyWatch_);
        main_ = new app::MainWindow(ctx);
        main_->show();
        ASSERT_TRUE(main_->onMainWindowCreated());
        mainTitle_ = main_->windowTitle().toStdString();
    }
    void TearDown() override {
        qApp->removeEventFilter(&busyWatch_);
        rt::DialogScript::setObserver({});
        for (int id : hooks_) rt::removeModalHook(id);
        delete layoutGrid_.data();
        if (main_) {
            main_->setAttribute(Qt::WA_DeleteOnClose, false);
            delete main_.data();
        }
        app::restoreModuleLaunchers();
        apptest::FirstRunFixture::TearDown();
    }
    common::ModuleContext module() { return app::moduleContext(ctx, main_); }
    // A report print layout over a small grid of the main window, as the accounting lists ask for one.
    common::PrintOnlySettingsRequest layoutRequest() {
        if (!layoutGrid_) {
            layoutGrid_ = new rt::Grid(main_);
            layoutGrid_->hide();
            layoutGrid_->setColCount(3);
            layoutGrid_->setRowCount(2);
            const char* titles[] = {"科目编号", "科目名称", "余额方向"};
            for (int c = 0; c < 3; ++c) layoutGrid_->setText(0, c, titles[c]);
        }
        common::PrintOnlySettingsRequest r;
        r.window = main_;
        r.grid = layoutGrid_;
        r.settingsFile = ctx.accountingFolder + "\\dycc.ini";
        r.caption = "一级科目打印设置";
        r.section = "科目表";
        r.title = "一级科目设置表";
        r.paper = "2";
        r.orientation = "0";
        r.font = "黑体,12";
        r.fontSize = "宋体,11";
        r.printedFields = "1,1,1";
        return r;
    }
    // The bill print settings window as the sales bill window opens it, on a bill window that
    // has already gone (the window then leaves the bill window alone).
    void openBillPrintSettingsOnItsOwn() {
        struct NoBillWindow : printing::BillWindowLink {
            void reloadHotkeyCaption() override {}
            void reloadDiscountList() override {}
            void showFirstColumn(bool) override {}
            void registerHotkeys() override {}
            void printOpenBill() override {}
            void openStaffPicker(QWidget*) override {}
        };
        printing::BillPrintSettingsContext c;
        c.billDocFolder = module().salesDocFolder;
        c.billGroup = 1;
        c.billLevel1TitleLayout = "颜色";
        c.billLevel2TitleLayout = "尺码";
        printing::openBillPrintSettings(c, std::make_unique<NoBillWindow>());
    }

    // The cost allocation of a debit of 100 on 管理费用, an account of three columns, as the
    // voucher window's 分摊 cell hands the line over with the account's work table made.
    // A payroll set stored as the set designer stores it.
    void storePayrollSet(const payroll::PayrollSetRecord& set) {
        const payroll::PayrollContext pay = payroll::payrollContextOf(module());
        rt::TableSession s;
        payroll::PayrollSetStore sets(s, pay.setsPath(), pay.tablePassword);
        ASSERT_TRUE(sets.save(set)) << sets.lastError();
    }
    void openCostAllocationOnItsOwn() {
        const std::string password = app::tablePassword(ctx);
        const auto fields = accounting::multiColumnLedgerFields({"工资", "房租", "水电"});
        rt::TableSession s;
        rt::createFolder(accounting::kAllocationFolder);
        for (const std::string& path : {accounting::ledgerTemplatePath(ctx.accountingFolder, "管理费用"),
                                        accounting::allocationWorkTablePath("管理费用")}) {
            ASSERT_TRUE(s.createTable(path, fields) && s.open(path, "") && s.setPassword(password)) << s.lastError();
            s.close(path);
        }
        accounting::AllocationRequest q;
        q.year = 2026;
        q.month = 5;
        q.day = 4;
        q.number = 1;
        q.lineNumber = 1;
        q.summary = "房租水电";
        q.debit = 100;
        q.direction = accounting::kDebitSide;
        q.account = "管理费用";
        accounting::openCostAllocation(s, ctx.accountingFolder, password, q, main_);
    }

    // The small shop's goods, with their opening stock in the warehouse 401: a plain pair of
    // shoes and a shirt kept by two colours and two sizes, each cell with its own price.
    void addShopGoods() {
        using namespace goods;
        const std::string path = goodsTable().programPath();
        rt::TableSession s;
        ASSERT_TRUE(s.open(path, app::tablePassword(ctx))) << s.lastError();
        auto add = [&](const std::vector<std::pair<std::string, std::string>>& fields) {
            ASSERT_TRUE(s.appendBlank());
            std::vector<std::pair<std::string, rt::Value>> v;
            for (const auto& [k, x] : fields) v.emplace_back(k, rt::Value(x));
            ASSERT_TRUE(s.replace(v)) << s.lastError();
        };
        add({{kGoodsCode, "1001"}, {kGoodsName, "布鞋"}, {kGoodsFlags, "0|0|0|0|0|0|0|0"}, {kGoodsUnits, "双"},
             {kGoodsPrice, "20"}, {kGoodsBarcode, "691001"}, {kGoodsShortcut, "BX"}, {kGoodsTotalQuantity, "10"},
             {kGoodsTotalAmount, "100"}, {stockQuantityField("401"), "10"}, {stockAmountField("401"), "100"}});
        add({{kGoodsCode, "2001"}, {kGoodsName, "衬衫"}, {kGoodsFlags, "2|1|1|1|0|0|0|0"}, {kGoodsUnits, "件"},
             {kGoodsHeader, "红!蓝&S!M"}, {kGoodsContent, "S!M&S!M"}, {kGoodsPrice, "50!55!105&60!65!125&110!120!230"},
             {kGoodsBarcode, "CR1!CR2! &CB1!CB2! & ! ! "}, {kGoodsShortcut, "CS"},
             {kGoodsTotalQuantity, "1!2!3&3!4!7&4!6!10"}, {kGoodsTotalAmount, "30!60!90&90!120!210&120!180!300"},
             {stockQuantityField("401"), "1!2!3&3!4!7&4!6!10"},
             {stockAmountField("401"), "30!60!90&90!120!210&120!180!300"}});
        s.closeAll();
    }

    // The twelve nested categories, with the shirt moved into the deepest of them.
    void addDeepCategoryPath() {
        const std::string password = app::tablePassword(ctx);
        rt::TableSession s;
        const std::string tree = goods::categoryTable().programPath();
        ASSERT_TRUE(s.open(tree, password)) << s.lastError();
        std::string path;
        int level = 0;
        for (const char* title : kDeepCategories) {
            std::vector<rt::Value> values = common::treeRowValues({title, 0, 2, 0, 0, ++level});
            values.emplace_back(1);
            ASSERT_TRUE(s.append(values)) << s.lastError();
            path += (path.empty() ? "" : "\\") + std::string(title);
        }
        const std::string goodsPath = goods::goodsTable().programPath();
        ASSERT_TRUE(s.open(goodsPath, password)) << s.lastError();
        bool moved = false;
        for (s.first(); !s.isPastEnd(); s.next())
            if (s.read(goods::kGoodsCode).text() == "2001") {
                ASSERT_TRUE(s.replace({{goods::kGoodsCategory, rt::Value(path)}})) << s.lastError();
                moved = true;
            }
        EXPECT_TRUE(moved) << "the shirt is not in the goods table";
        s.closeAll();
    }
    // A partner's account under 应收账款 with a long name, as a real wholesaler's reads.
    void addLongNamedPartnerAccount() {
        accounting::DetailAccount a;
        a.firstLevel = "应收账款";
        a.name = kLongPartnerName;
        a.direction = "真";
        const std::string path = accounting::detailAccountTable().pathIn(ctx.accountingFolder);
        rt::TableSession s;
        ASSERT_TRUE(s.open(path, app::tablePassword(ctx))) << path << ": " << s.lastError();
        ASSERT_TRUE(s.append(common::RecordCodec<accounting::DetailAccount>::values(a))) << s.lastError();
        s.closeAll();
    }
    // A message or input box opens centred on the window it belongs to, wholly on the screen.
    void measureBox(const rt::DialogRecord& r) {
        if ((r.kind != rt::DialogKind::Message && r.kind != rt::DialogKind::Input) || r.frame.width <= 0) return;
        ++boxesMeasured_;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect owner = screen;
        std::string over = "the screen";
        if (!r.ownerTitle.empty()) {
            QWidget* w = rt::findTopLevelByTitle(r.ownerTitle);
            if (!w) {
                faults_.push_back("message \"" + r.text + "\": its window \"" + r.ownerTitle + "\" is not open");
                return;
            }
            if (w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
                faults_.push_back("message \"" + r.text + "\" belongs to the strip \"" + r.ownerTitle + "\"");
            owner = frameAsShown(w);
            over = "\"" + r.ownerTitle + "\"";
        }
        const QRect box(r.frame.x, r.frame.y, r.frame.width, r.frame.height);
        if (const auto wrong = misplacedBox(box, owner, screen))
            faults_.push_back("message \"" + r.text + "\" over " + over + ": " + *wrong);
    }
    // The first box of a window, raised the moment the window has opened, before its own layout
    // and placing have run: it opens centred on that window, as every later box does.
    void measureFirstBox(QWidget* window) {
        if (!window->isVisible()) return;
        const int before = boxesMeasured_;
        rt::DialogScript probe;
        rt::messageBox("已打开", "提示", rt::kIconInformation);
        if (boxesMeasured_ == before) {
            faults_.push_back("the first box over \"" + window->windowTitle().toStdString() + "\" was not measured");
            return;
        }
        const rt::DialogRecord& box = probe.shown().front();
        if (box.ownerTitle != window->windowTitle().toStdString())
            faults_.push_back("the first box over \"" + window->windowTitle().toStdString() + "\" belongs to \"" +
                              box.ownerTitle + "\"");
    }
    // A busy box opens centred on the window it stands over (on the screen while that window is
    // still opening), wholly on the screen, and says what it is there for.
    void measureBusyBox(QWidget* box) {
        ++busyBoxesMeasured_;
        QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (owner && !owner->isVisible()) owner = nullptr;
        const QRect screen = box->screen()->availableGeometry();
        const std::string over = owner ? "\"" + owner->windowTitle().toStdString() + "\"" : "the screen";
        if (const auto wrong = misplacedBox(frameAsShown(box), owner ? frameAsShown(owner) : screen, screen))
            faults_.push_back("busy box over " + over + ": " + *wrong);
        const auto labels = box->findChildren<QLabel*>();
        if (std::none_of(labels.begin(), labels.end(), [&](QLabel* l) {
                return l->isVisible() && !l->text().isEmpty() && box->rect().contains(l->geometry());
            }))
            faults_.push_back("busy box over " + over + ": it shows no text");
    }

    // The window looked at again in a state a person brings it to.
    void recheck(QWidget* w, const std::string& state) {
        QApplication::processEvents();
        if (const char* shots = std::getenv("SHOPDESK_CHECK_SHOTS")) {
            const std::string cls = w->metaObject()->className();
            w->grab().save(QString::fromStdString(std::string(shots) + "/" + cls.substr(cls.rfind(':') + 1) + " - " + state + ".png"));
        }
        for (const auto& f : windowFaults(w, mainTitle_)) faults_.push_back(f + " (" + state + ")");
    }

    // Checks a window that a person sees open, records it under its class name and, when a
    // follow-up is given for that class, runs it before the window closes.
    void inspect(QWidget* window) {
        QPointer<QWidget> guard(window);
        if (window != main_) measureFirstBox(window);
        QApplication::processEvents();   // laid out and placed as a person sees it
        if (!guard || !guard->isVisible()) return;
        QWidget* w = guard.data();
        const std::string cls = w->metaObject()->className();
        const std::string shortName = cls.substr(cls.rfind(':') == std::string::npos ? 0 : cls.rfind(':') + 1);
        seen_.insert(shortName);
        if (const char* shots = std::getenv("SHOPDESK_CHECK_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(shots) + "/" + shortName + ".png"));
        for (const auto& f : windowFaults(w, mainTitle_)) faults_.push_back(f);
        auto next = followUps_.find(shortName);
        if (next != followUps_.end()) {
            auto step = next->second;
            followUps_.erase(next);
            step(w);
        }
        QPointer<QWidget> alive(w);
        if (alive && alive->isVisible()) closeChecked(alive);
    }
    // Every modal window of the list is checked and closed when it opens.
    void hookModalWindows(const std::vector<std::string>& classes) {
        for (const auto& c : classes) hooks_.push_back(rt::onModalShown(c, [this](QWidget* w) { inspect(w); }));
    }
    // The windows that an opening left open without a modal loop: checked, then closed.
    void inspectOpenWindows(const std::set<QWidget*>& before) {
        QApplication::processEvents();
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.count(w) && w != main_ && w->windowType() != Qt::Popup) opened.emplace_back(w);
        for (const auto& w : opened)
            if (w) inspect(w);
    }
    static std::set<QWidget*> openWindows() {
        std::set<QWidget*> s;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) s.insert(w);
        return s;
    }
    // A click at the centre of a tool bar's button, as a person gives it.
    static void clickToolButton(QWidget* window, const char* bar, int index) {
        auto* tb = rt::find<rt::ToolBar>(window, bar);
        ASSERT_NE(tb, nullptr) << bar;
        QWidget* b = tb->widgetForAction(tb->actionAt(index));
        ASSERT_NE(b, nullptr);
        // The click lands on whatever lies on top at that point, as a person's does.
        const QPoint at = b->mapTo(window, b->rect().center());
        QWidget* target = window->childAt(at);
        ASSERT_NE(target, nullptr);
        drive::click(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    }
    void open(const std::function<void()>& opening) {
        const auto before = openWindows();
        rt::DialogScript script;
        opening();
        inspectOpenWindows(before);
        for (const auto& box : script.shown()) messages_.push_back(box.text);
        for (const auto& box : script.shown())
            if (box.kind == rt::DialogKind::Message &&
                (box.windowTitle.empty() || box.windowTitle == mainTitle_ ||
                 box.windowTitle == QGuiApplication::applicationDisplayName().toStdString()))
                faults_.push_back("message \"" + box.text + "\": no title of its own");
    }

    QPointer<app::MainWindow> main_;
    QPointer<rt::Grid> layoutGrid_;
    bills::BillModule pickModule_;  // the module the staff picker runs on
    std::string mainTitle_;
    std::vector<int> hooks_;
    std::set<std::string> seen_;
    std::vector<std::string> faults_;
    std::vector<std::string> messages_;   // every message shown on the way, for the failure report
    std::map<std::string, std::function<void(QWidget*)>> followUps_;
    BusyBoxWatch busyWatch_;
    int boxesMeasured_ = 0, busyBoxesMeasured_ = 0;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

// The program's windows. Each opening names the windows it must bring up; modal ones are checked
// by the hooks as they open, the others once the opening has returned.
TEST_F(EveryWindow, EveryWindowShowsEveryControlWholeAndInsideTheScreen) {
    hookModalWindows({"WarehouseWindow", "GoodsNavigatorWindow", "CategoryEditorWindow", "GoodsEditWindow", "StockNavigatorWindow", "BasicStockWindow",
                      "BundleWindow", "CustomerEditWindow", "SalesRegionWindow", "CustomerLevelWindow",
                      "PointsRuleWindow", "SupplierCategoryWindow", "GeneralSettingsWindow", "RightsWindow",
                      "BillWindow", "StockSheetWindow", "GoodsDetailWindow"});
    inspect(main_);

    // The small shop: its warehouse is made in the warehouse window, as a person makes it.
    followUps_["WarehouseWindow"] = [](QWidget* w) {
        rt::find<QLineEdit>(w, "仓库编号框")->setText("401");
        rt::find<QLineEdit>(w, "仓库名称框")->setText("总仓");
        drive::click(rt::find<QPushButton>(w, "保存仓库"), Qt::LeftButton);
    };
    // The goods editor, as 新建 in the goods navigator opens it for goods outside any category.
    followUps_["GoodsNavigatorWindow"] = [](QWidget* w) {
        // Its 分类设置 button opens the category tree editor first.
        drive::click(rt::find<QPushButton>(w, "goodsNavigatorButtons7"), Qt::LeftButton);
        rt::DialogScript answers;
        answers.answerMessage(rt::kYes, "没有选择分类");
        drive::click(rt::find<QPushButton>(w, "goodsNavigatorButtons1"), Qt::LeftButton);
    };
    // The editor's 设置计量 opens the unit window beside it; 添加计量 opens the unit picker in
    // it, and 库存 docks the stock sheet into it.
    followUps_["GoodsEditWindow"] = [this](QWidget* w) {
        auto* units = rt::find<QPushButton>(w, "按钮8");
        ASSERT_NE(units, nullptr);
        const auto before = openWindows();
        drive::click(units, Qt::LeftButton);
        inspectOpenWindows(before);
        drive::click(rt::find<QPushButton>(w, "扩展添加"), Qt::LeftButton);
        recheck(w, "the unit picker open");
        drive::click(rt::find<QPushButton>(w, "按钮6"), Qt::LeftButton);
        // The sheet docks for goods once they are saved.
        rt::find<QLineEdit>(w, "名称框")->setText(QStringLiteral("帆布包"));
        auto* unitRows = rt::find<rt::Grid>(w, "计量明细表");
        ASSERT_NE(unitRows, nullptr);
        ASSERT_GE(unitRows->rowCount(), 2);
        unitRows->setText(1, 0, "个");
        unitRows->setText(1, 1, "1");
        clickToolButton(w, "商品录入条", 2);
        clickToolButton(w, "商品录入条", 12);
        recheck(w, "the stock sheet docked");
        // The docked sheet's save raises its busy box and its message from inside the editor.
        QWidget* sheet = nullptr;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (std::string(c->metaObject()->className()).ends_with("StockSheetWindow") && c->isVisible()) sheet = c;
        ASSERT_NE(sheet, nullptr) << "no stock sheet docked";
        const int boxes = boxesMeasured_, busy = busyBoxesMeasured_;
        drive::click(rt::find<QPushButton>(sheet, "按钮5"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_GT(boxesMeasured_, boxes) << "the docked sheet's save showed no message";
        // The save is over before a strip could be drawn; work of the docked sheet that lets
        // events run shows one, raised over the sheet itself.
        auto* flag = rt::find<rt::Timer>(sheet, "时钟1");
        ASSERT_NE(flag, nullptr);
        flag->setPeriod(500);
        common::showBusyWindow(common::BusyModule::Goods, flag, sheet);
        QApplication::processEvents();
        flag->setPeriod(0);
        QApplication::processEvents();
        EXPECT_GT(busyBoxesMeasured_, busy) << "no busy box showed over the docked sheet";
    };
    // The stock navigator lists every goods and opens the colour-and-size sheet of the shirt.
    const auto openShirtSheet = [](QWidget* w) {
        rt::DialogScript answers;
        kittest::click(w, "stockNavigatorButtons5");   // 打开全部分类
        auto* grid = rt::find<rt::Grid>(w, "库存总表");
        ASSERT_NE(grid, nullptr);
        int shirt = -1;
        for (int r = 2; r < grid->rowCount(); ++r)
            if (grid->text(r, 0) == "2001") shirt = r;
        ASSERT_GE(shirt, 0) << "the shirt is not listed";
        grid->setCursor(shirt, 1);
        kittest::click(w, "stockNavigatorButtons1");   // 修改
    };
    followUps_["StockNavigatorWindow"] = openShirtSheet;
    // The bill takes both goods from the goods detail window, then goes to the checkout.
    followUps_["BillWindow"] = [this](QWidget* w) {
        clickToolButton(w, "单据工具条", 3);
        // With its lines in, the bill shows its totals and the amount in words.
        QApplication::processEvents();
        for (const auto& f : windowFaults(w, mainTitle_)) faults_.push_back(f + " (with lines)");
        // The footer's hotkey caption names every key, however narrow the window.
        if (auto* footer = rt::find<rt::Grid>(w, "窗底表"))
            if (const auto cut = cutCellCaption(*footer, 3, 2)) faults_.push_back("BillWindow: the footer cuts its hotkey caption " + *cut);
        const auto before = openWindows();
        clickToolButton(w, "单据工具条", 1);
        inspectOpenWindows(before);
    };
    // In the goods detail window the shirt is picked by a cell's item number and the shoes by
    // their code; the lines are saved back into the bill.
    followUps_["GoodsDetailWindow"] = [this](QWidget* w) {
        // F4 opens the search box on item numbers, F7 on goods codes.
        auto pick = [&](Qt::Key key, const char* text) {
            drive::key(w, key);
            auto* box = rt::find<QLineEdit>(w, "综合框");
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            box->setText(QString::fromUtf8(text));
            drive::key(box, Qt::Key_Return);
        };
        // An item number nobody has is answered by a message over this window, which stands
        // below the middle of the screen.
        const int boxes = boxesMeasured_;
        pick(Qt::Key_F4, "NOSUCH9");
        EXPECT_GT(boxesMeasured_, boxes) << "an unknown item number showed no message";
        pick(Qt::Key_F4, "CB2");
        pick(Qt::Key_F7, "1001");
        auto* lines = rt::find<rt::Grid>(w, "单据编辑表");
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->rowCount(), 3) << "both goods come in as lines";
        // Picking a colour is the user's time, not work: no busy box stands over the window.
        for (int row = 1; row < lines->rowCount(); ++row)
            if (lines->text(row, 1) == "2001") lines->setCursor(row, 3);
        drive::key(lines, Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_EQ(common::openBusyWindow(common::BusyModule::Bill), nullptr) << "a busy box stands over the colour's editor";
        if (QWidget* editor = QApplication::focusWidget(); editor && lines->isAncestorOf(editor)) drive::key(editor, Qt::Key_Escape);
        QApplication::processEvents();
        drive::click(rt::find<QPushButton>(w, "保存明细按钮"), Qt::LeftButton);
    };
    // 新建 in the supplier window opens its editing panel over the list.
    followUps_["SupplierWindow"] = [this](QWidget* w) {
        clickToolButton(w, "供应工具条", 0);
        recheck(w, "the editing panel open");
    };
    // The backup window after a backup, with its state line shown.
    followUps_["BackupWindow"] = [this](QWidget* w) {
        testsupport::TempDir into;
        rt::find<QLineEdit>(w, "编辑框1")->setText(QString::fromStdString(into.str()));
        drive::click(rt::find<QPushButton>(w, "备份按钮"), Qt::LeftButton);
        recheck(w, "after a backup");
    };
    // The detail ledger with a partner of a long name picked.
    followUps_["SecondLevelLedgerWindow"] = [this](QWidget* w) {
        auto* accounts = rt::find<rt::ComboBox>(w, "组合框1");
        ASSERT_NE(accounts, nullptr);
        const auto names = accounts->items();
        const auto at = std::find(names.begin(), names.end(), "应收账款");
        ASSERT_NE(at, names.end());
        accounts->setCurrent(static_cast<int>(at - names.begin()));
        emit accounts->chosen(accounts->current());
        auto* partners = rt::find<rt::ListBox>(w, "名称列表");
        ASSERT_NE(partners, nullptr);
        ASSERT_GT(partners->count(), 0);
        partners->setCurrent(0);
        emit partners->chosen(0);
        recheck(w, "a partner picked");
    };
    // Clicking 新建 in the customer window opens the customer editor (and nothing else).
    followUps_["CustomerWindow"] = [](QWidget* w) { clickToolButton(w, "客户工具条", 0); };
    // 保存 on the empty editor answers from that window over the customer window.
    followUps_["CustomerEditWindow"] = [this](QWidget* w) {
        auto* bar = rt::find<rt::ToolBar>(w, "工具条1");
        ASSERT_NE(bar, nullptr);
        int save = -1;
        for (int i = 0; i < bar->itemCount(); ++i)
            if (bar->actionAt(i) && bar->actionAt(i)->text() == QStringLiteral("保存")) save = i;
        ASSERT_GE(save, 0);
        const int boxes = boxesMeasured_;
        clickToolButton(w, "工具条1", save);
        EXPECT_GT(boxesMeasured_, boxes) << "保存 on an empty customer showed no message";
    };

    // Each page of the bill print settings window is looked at as it is shown.
    followUps_["BillPrintSettingsWindow"] = [this](QWidget* w) {
        auto* tabs = rt::find<rt::TabControl>(w, "高级页面框1");
        ASSERT_NE(tabs, nullptr);
        for (int i = 1; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            if (const char* shots = std::getenv("SHOPDESK_CHECK_SHOTS"))
                w->grab().save(QString::fromStdString(std::string(shots) + "/BillPrintSettingsWindow-" + std::to_string(i) + ".png"));
            for (const auto& f : windowFaults(w, mainTitle_))
                faults_.push_back(f + " (page " + tabs->pageTitle(i) + ")");
        }
    };

    struct Opening {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> windows;
    };
    const std::vector<Opening> openings = {
        {"仓库设置", [&] { app::launchers().openGoodsModule(module(), goods::GoodsWindow::Warehouses, goods::StockItem::None); },
         {"WarehouseWindow"}},
        {"开账商品", [&] { addShopGoods(); }, {}},
        {"商品分类", [&] { addDeepCategoryPath(); }, {}},
        {"商品编辑", [&] { app::launchers().openGoodsModule(module(), goods::GoodsWindow::GoodsEntry, goods::StockItem::None); },
         {"GoodsNavigatorWindow", "CategoryEditorWindow", "GoodsEditWindow", "PublicParamWindow"}},
        {"库存编辑导航", [&] { app::launchers().openGoodsModule(module(), goods::GoodsWindow::StockSheets, goods::StockItem::Navigator); },
         {"StockNavigatorWindow", "StockSheetWindow"}},
        // Listed against the stock limits, the sheet offers its sort order as well.
        {"库存上下限导航",
         [&] {
             followUps_["StockNavigatorWindow"] = openShirtSheet;
             app::launchers().openGoodsModule(module(), goods::GoodsWindow::StockSheets, goods::StockItem::NavigatorByLimit);
         },
         {"StockNavigatorWindow", "StockSheetWindow"}},
        {"基本库存", [&] { app::launchers().openGoodsModule(module(), goods::GoodsWindow::StockSheets, goods::StockItem::BasicStock); },
         {"BasicStockWindow"}},
        {"套餐合成", [&] { app::launchers().openGoodsModule(module(), goods::GoodsWindow::Bundles, goods::StockItem::None); },
         {"BundleWindow"}},
        {"客户", [&] { app::launchers().openPartnersModule(module(), app::PartnerType::Customers, {true, true, true}); },
         {"CustomerWindow", "CustomerEditWindow"}},
        {"供应商", [&] { app::launchers().openPartnersModule(module(), app::PartnerType::Suppliers, {}); },
         {"SupplierWindow"}},
        {"其他往来", [&] { app::launchers().openPartnersModule(module(), app::PartnerType::Others, {}); },
         {"OtherReceivableWindow"}},
        {"财务单据", [&] { app::launchers().openFinanceDocModule(module()); }, {"FinanceDocWindow"}},
        {"电子凭证", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::Voucher, app::AccountingRights::All); },
         {"VoucherWindow"}},
        {"基本设置", [&] { app::launchers().openGeneralSettings(ctx, main_); }, {"GeneralSettingsWindow"}},
        {"权限设置", [&] { app::launchers().openRightsWindow(ctx, main_); }, {"RightsWindow"}},
        {"销售单据", [&] { app::launchers().openBillModule(module(), app::BillGroup::Sales, true, "1/2/3/4"); },
         {"BillWindow", "GoodsDetailWindow", "CheckoutWindow"}},
        {"收银交班", [&] { app::launchers().openStatisticsModule(module(), app::StatisticsType::Queries, app::StatisticsQuery::ShiftHandover); },
         {"ShiftHandoverWindow"}},
        {"收银明细", [&] { cashier::openCashDocStats(cashier::cashDocStatsContext(module(), cashier::kFromCollectionHistory, "yyy", cashier::historyDocsTitle("2026年5月3日", "2026年5月5日")), main_, false); },
         {"CashDocStatsWindow"}},
        {"历史收银查询", [&] { app::launchers().openStatisticsModule(module(), app::StatisticsType::Queries, app::StatisticsQuery::CashHistory); },
         {"CollectionHistoryWindow"}},
        {"打印设置", [&] { openBillPrintSettingsOnItsOwn(); }, {"BillPrintSettingsWindow"}},
        {"报表打印设置", [&] { common::openPrintOnlySettings(layoutRequest()); }, {"PrintLayoutWindow"}},
        {"商品统计打印设置", [&] { common::openStatisticsPrintOnlySettings(layoutRequest()); }, {"StatisticsPrintLayoutWindow"}},
        {"财务单据打印设置",
         [&] {
             hookModalWindows({"FinanceDocPrintSettingsWindow"});
             followUps_["FinanceDocWindow"] = [](QWidget* w) { drive::click(w, "按钮1"); };
             app::launchers().openFinanceDocModule(module());
         },
         {"FinanceDocWindow", "FinanceDocPrintSettingsWindow"}},
        {"常用经手员工",
         [&] {
             bills::fillBillModuleContext(pickModule_.context, module(), bills::BillGroup::Purchases, false, "5/6/7");
             bills::openStaffPickWindow(pickModule_, main_);
         },
         {"StaffPickWindow"}},
        {"科目汇总表", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::VoucherSummary, app::AccountingRights::All); },
         {"AccountSummaryWindow"}},
        {"一级科目明细账", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::FirstLevelLedger, app::AccountingRights::All); },
         {"FirstLevelLedgerWindow"}},
        {"二级科目明细账",
         [&] {
             addLongNamedPartnerAccount();
             app::launchers().openAccountingModule(module(), app::AccountingWindow::SecondLevelLedger, app::AccountingRights::All);
         },
         {"SecondLevelLedgerWindow"}},
        {"多栏科目明细账", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::MultiColumnLedger, app::AccountingRights::All); },
         {"MultiColumnLedgerWindow"}},
        {"年末余额结转", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::YearEndCarryForward, app::AccountingRights::All); },
         {"YearEndCarryWindow"}},
        {"辅助报表", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::AuxiliaryStatements, app::AccountingRights::All); },
         {"AuxiliaryReportsWindow"}},
        {"按商品与区域制定提成比例",
         [&] {
             hookModalWindows({"GoodsRegionCommissionWindow"});
             app::launchers().openCommissionModule(module(), app::CommissionItem::Rates);
         },
         {"GoodsRegionCommissionWindow"}},
        {"提成方案",
         [&] {
             hookModalWindows({"CommissionSchemeWindow"});
             app::launchers().openCommissionModule(module(), app::CommissionItem::Schemes);
         },
         {"CommissionSchemeWindow"}},
        {"提成人管理",
         [&] {
             hookModalWindows({"CommissionPersonWindow"});
             app::launchers().openCommissionModule(module(), app::CommissionItem::Earners);
         },
         {"CommissionPersonWindow"}},
        // The add-on window is looked at again with its batch panel open.
        {"业务附加管理",
         [&] {
             hookModalWindows({"BusinessAddOnWindow"});
             followUps_["BusinessAddOnWindow"] = [this](QWidget* w) {
                 clickToolButton(w, "工具条44", 4);
                 QApplication::processEvents();
                 for (const auto& f : windowFaults(w, mainTitle_)) faults_.push_back(f + " (batch panel)");
             };
             app::launchers().openCommissionModule(module(), app::CommissionItem::AddOns);
         },
         {"BusinessAddOnWindow"}},
        {"按销售总额设置提成标准",
         [&] {
             hookModalWindows({"SalesTotalCommissionWindow"});
             ASSERT_TRUE(common::writeCommissionScheme(module().commissionFolder, "1"));
             app::launchers().openCommissionModule(module(), app::CommissionItem::Rates);
         },
         {"SalesTotalCommissionWindow"}},
        {"提成设置选择",
         [&] {
             hookModalWindows({"WindowChooser"});
             ASSERT_TRUE(common::writeCommissionScheme(module().commissionFolder, "4"));
             app::launchers().openCommissionModule(module(), app::CommissionItem::Rates);
         },
         {"WindowChooser"}},
        {"多栏账簿费用分摊",
         [&] {
             hookModalWindows({"CostAllocationWindow", "AllocationSchemeWindow"});
             followUps_["CostAllocationWindow"] = [](QWidget* w) { drive::click(w, "按钮3"); };
             openCostAllocationOnItsOwn();
         },
         {"CostAllocationWindow", "AllocationSchemeWindow"}},
        {"各类会计报表", [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::Statements, app::AccountingRights::All); },
         {"StatementsWindow"}},
        {"会计报表项目设置",
         [&] {
             // A double-click on a formula cell opens the formula editor over the items window.
             followUps_["StatementItemsWindow"] = [this](QWidget* w) {
                 auto* g = rt::find<rt::Grid>(w, "资产表");
                 ASSERT_NE(g, nullptr);
                 g->setCursor(2, 2);
                 emit g->cellDoubleClicked(2, 2, 0, 0);
                 for (QWidget* top : QApplication::topLevelWidgets())
                     if (top->isVisible() && top->objectName() == "StatementFormulaWindow") inspect(top);
             };
             app::launchers().openAccountingModule(module(), app::AccountingWindow::StatementDesign, app::AccountingRights::All);
         },
         {"StatementItemsWindow", "StatementFormulaWindow"}},
        {"销售统计", [&] { app::launchers().openStatisticsModule(module(), app::StatisticsType::Sales, app::StatisticsQuery::None); },
         {"GoodsStatisticsWindow"}},
        {"采购统计", [&] { app::launchers().openStatisticsModule(module(), app::StatisticsType::Purchases, app::StatisticsQuery::None); },
         {"GoodsStatisticsWindow"}},
        {"对账提示汇总",
         [&] {
             hookModalWindows({"ReconciliationSummaryWindow"});
             app::launchers().openStatisticsModule(module(), app::StatisticsType::Queries, app::StatisticsQuery::Reconciliation);
         },
         {"ReconciliationSummaryWindow"}},
        {"结算单据查询", [&] { app::launchers().openStatisticsModule(module(), app::StatisticsType::Queries, app::StatisticsQuery::SettlementDocs); },
         {"FundDocQueryWindow"}},
        {"按销售总额统计",
         [&] {
             hookModalWindows({"SalesTotalCommissionStatsWindow"});
             ASSERT_TRUE(common::writeCommissionScheme(module().commissionFolder, "1"));
             app::launchers().openStatisticsModule(module(), app::StatisticsType::Commission, app::StatisticsQuery::None);
         },
         {"SalesTotalCommissionStatsWindow"}},
        {"按商品与区域统计",
         [&] {
             hookModalWindows({"RegionGoodsCommissionStatsWindow"});
             ASSERT_TRUE(common::writeCommissionScheme(module().commissionFolder, "2"));
             app::launchers().openStatisticsModule(module(), app::StatisticsType::Commission, app::StatisticsQuery::None);
         },
         {"RegionGoodsCommissionStatsWindow"}},
        {"业务附加统计",
         [&] {
             hookModalWindows({"AddOnStatsWindow"});
             ASSERT_TRUE(common::writeCommissionScheme(module().commissionFolder, "2"));
             app::launchers().openStatisticsModule(module(), app::StatisticsType::AddOn, app::StatisticsQuery::None);
         },
         {"AddOnStatsWindow"}},
        {"数据备份", [&] { app::launchers().openBackupWindow(module()); }, {"BackupWindow"}},
        {"数据修复", [&] { app::launchers().openRepairWindow(module()); }, {"RepairWindow"}},
        {"数据清理", [&] { app::launchers().openCleanupWindow(module(), app::kFullCatalogueCode); }, {"CleanupWindow"}},
        {"帮助",
         [&] {
             hookModalWindows({"DownloadWindow"});
             app::launchers().openHelpWindow(module(), "1");
         },
         {"DownloadWindow"}},
        {"人事档案",
         [&] {
             // The query window sits inside the roster, so it is looked at from there.
             followUps_["RosterWindow"] = [this](QWidget* w) {
                 auto* roster = static_cast<hr::RosterWindow*>(w);
                 roster->runRosterAction(hr::RosterWindow::kQuery);
                 if (roster->queryWindow()) inspect(roster->queryWindow());
             };
             app::launchers().openHrModule(module());
         },
         {"RosterWindow", "RosterQueryWindow"}},
        {"人事栏目设计",
         [&] {
             hookModalWindows({"RosterFieldDesignWindow", "RosterColumnVisibilityWindow"});
             hr::RosterWindow* roster = hr::openHrModule(module());
             roster->openRosterSettingsWindow(hr::RosterWindow::kFieldDesign);
             roster->runRosterAction(hr::RosterWindow::kAdjustColumns);
         },
         {"RosterFieldDesignWindow", "RosterColumnVisibilityWindow", "RosterWindow"}},
        {"部门分类",
         [&] {
             hookModalWindows({"DepartmentTreeWindow"});
             hr::openHrModule(module())->openRosterSettingsWindow(hr::RosterWindow::kDepartments);
         },
         {"DepartmentTreeWindow"}},
        {"人事可选项目设置",
         [&] {
             hookModalWindows({"HrOptionListWindow"});
             hr::openHrModule(module())->openRosterSettingsWindow(hr::RosterWindow::kOptions);
         },
         {"HrOptionListWindow"}},
        // The registration card, as the roster's 新建 and 设置卡片 open its editor and its designer.
        {"人事登记卡",
         [&] {
             hookModalWindows({"RosterCardEditWindow", "CardDesignWindow"});
             hr::RosterWindow* roster = hr::openHrModule(module());
             ASSERT_NE(roster, nullptr);
             roster->runRosterAction(hr::RosterWindow::kNew);
             roster->openRosterSettingsWindow(hr::RosterWindow::kCardDesign);
             roster->close();
         },
         {"RosterCardEditWindow", "CardDesignWindow"}},
        {"数据转移", [&] { app::launchers().openTransferWindow(module()); }, {"TransferWindow"}},
        // The demonstration data's window stands only while the data is written: it is checked
        // from the first repaint of its run.
        {"加载演示数据",
         [&] {
             QTimer::singleShot(0, [this] {
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (w->isVisible() && w->objectName() == "DemoDataWindow") inspect(w);
             });
             EXPECT_TRUE(maintenance::openDemoDataWindow(app::tablePassword(ctx),
                                                         maintenance::demoDataPlacesUnder(rt::dataRoot()),
                                                         maintenance::kAllDemoSteps, main_));
         },
         {"DemoDataWindow"}},
        // The payroll window on a set of two employees, with the windows its buttons open over it.
        {"工资管理",
         [&] {
             {
                 payroll::PayrollSetRecord set;
                 set.name = "门店";
                 set.members = {"甲", "乙"};
                 set.codes = {"1", "2"};
                 set.earnings = {"底薪", "提成"};
                 set.deductions = {"社保"};
                 storePayrollSet(set);
             }
             hookModalWindows({"SalaryImportWindow", "SheetEmployeeFilterWindow", "EmployeeFilterWindow"});
             followUps_["PayrollWindow"] = [this](QWidget* w) {
                 auto* p = static_cast<payroll::PayrollWindow*>(w);
                 p->runPayrollCommand(payroll::PayrollWindow::kImport);
                 p->runPayrollCommand(payroll::PayrollWindow::kAddRow);
                 {
                     // 保存 asks about the month in a box whose text wraps to two lines.
                     rt::DialogScript answers;
                     answers.answerMessage(rt::kCancel, "将要保存");
                     p->runPayrollCommand(payroll::PayrollWindow::kSave);
                 }
                 const auto before = openWindows();
                 p->runTool(payroll::PayrollWindow::kAccountSets);
                 inspectOpenWindows(before);
             };
             followUps_["AccountSetWindow"] = [](QWidget* w) {
                 auto* sets = static_cast<payroll::AccountSetWindow*>(w);
                 rt::find<rt::ListBox>(w, "结构列表")->setCurrent(0);
                 sets->selectSet(0);
                 sets->editMembers();
             };
             app::launchers().openPayrollModule(module());
         },
         {"PayrollWindow", "SalaryImportWindow", "SheetEmployeeFilterWindow", "AccountSetWindow",
          "EmployeeFilterWindow"}},
        // The payroll window's column fill, statistics and payslips, each over a small sheet.
        {"自动填数",
         [&] {
             auto sheet = std::make_shared<payroll::SalarySheet>(
                 payroll::buildEmptySheet({"甲", "乙"}, {"底薪", "提成", "社保"}, 2));
             sheet->year = "2025";
             sheet->month = 1;
             payroll::SalarySheetHost host;
             host.sheet = [sheet] { return sheet.get(); };
             host.sheetChanged = [](int) {};
             payroll::openSalaryAutoFillWindow(payroll::payrollContextOf(module()), host, 1, nullptr);
         },
         {"SalaryFillWindow"}},
        {"工资统计",
         [&] { payroll::openPayrollStatisticsWindow(payroll::payrollContextOf(module()), {"门店"}, nullptr, nullptr); },
         {"PayrollStatsWindow"}},
        {"打印工资条",
         [&] {
             rt::Grid sheet;
             sheet.setColCount(4);
             sheet.setRowCount(4);
             sheet.setRowTexts(0, {"姓名", "应发项目", "应扣项目", "合计"});
             sheet.setRowTexts(1, {"", "底薪", "社保", ""});
             sheet.setRowTexts(2, {"甲", "2500", "180.25", "2319.75"});
             sheet.setRowTexts(3, {"累计", "2500", "180.25", "2319.75"});
             payroll::openPayslipWindow(sheet, nullptr);
         },
         {"PayslipWindow"}},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        open(o.open);
        for (const auto& w : o.windows)
            EXPECT_TRUE(seen_.count(w)) << o.name << " did not open " << w << "; messages so far:\n" << joined(messages_);
    }
    EXPECT_FALSE(seen_.count("SalesRegionWindow")) << "a click on 新建 opened the sales regions";
    EXPECT_GT(busyBoxesMeasured_, 0) << "no busy box was measured";
    EXPECT_TRUE(faults_.empty()) << "on a screen of " << rectText(QGuiApplication::primaryScreen()->availableGeometry())
                                 << ":\n" << joined(faults_);
}

// Every file of the data root with its bytes: what "nothing written" is compared against.
std::map<std::string, std::string> dataRootBytes() {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(rt::dataRoot())) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

std::vector<std::string> changedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : after) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != bytes) changed.push_back(path);
    }
    for (const auto& [path, bytes] : before)
        if (!after.count(path)) changed.push_back(path + " (removed)");
    return changed;
}

// Whether the top-level window is one of the class (with or without its namespace).
bool isWindowOf(const QWidget* w, const std::string& cls) {
    const std::string name = w->metaObject()->className();
    return w->objectName().toStdString() == cls || name == cls ||
           (name.size() > cls.size() + 2 && name.compare(name.size() - cls.size() - 2, std::string::npos, "::" + cls) == 0);
}

// The text of the grid's cursor cell: the refused cell, with what was typed in it.
std::string cursorText(QWidget* w, const char* grid) {
    auto* g = rt::find<rt::Grid>(w, grid);
    return g ? g->text(g->cursorRow(), g->cursorCol()) : std::string("(no grid)");
}

// Each setting below was stored as typed and said 完成 or 保存成功, although its readers then misread
// it. Typed into its window as a person types it and saved, it is refused with a message naming
// the field, no file of the data root changes, and the field still holds what was typed.
TEST_F(EveryWindow, ASettingItsReadersCannotUseIsRefusedWithItsFieldAndNothingIsWritten) {
    // The add-on ratio grid's fixed row (two header rows above it) and the level tool bar's buttons.
    constexpr int kAddOnFixedRow = 2, kLevelAdd = 0, kLevelSave = 2;
    const auto sheetOf = [](QWidget* w, const char* name) { return rt::find<rt::Grid>(w, name); };
    const auto boxOf = [](QWidget* w, const char* name) { return rt::find<QLineEdit>(w, name); };
    const auto toolbar = [](QWidget* w, const char* name, int index) {
        auto* bar = rt::find<rt::ToolBar>(w, name);
        ASSERT_NE(bar, nullptr) << name;
        emit bar->buttonClicked(index);
    };
    const auto openAddOns = [&] { app::launchers().openCommissionModule(module(), app::CommissionItem::AddOns); };
    const auto openSalesTotals = [&] {
        ASSERT_TRUE(common::writeCommissionScheme(module().commissionFolder, "1"));
        app::launchers().openCommissionModule(module(), app::CommissionItem::Rates);
    };
    const auto openCustomerSetup = [&](int button) {
        app::launchers().openPartnersModule(module(), app::PartnerType::Customers, {true, true, true});
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && isWindowOf(w, "CustomerWindow")) found = w;
        ASSERT_NE(found, nullptr);
        toolbar(found, "工具条2", button);
    };
    const auto openGeneral = [&] { app::launchers().openGeneralSettings(ctx, main_); };
    const auto saveSet = [&] {
        payroll::PayrollSetRecord set;
        set.name = "门店";
        set.earnings = {"基本工资", "奖金"};
        set.deductions = {"社保"};
        storePayrollSet(set);
    };
    const auto openAccountSets = [&] {
        saveSet();
        auto* pay = static_cast<payroll::PayrollWindow*>(payroll::openPayrollModule(module()));
        ASSERT_NE(pay, nullptr);
        pay->runTool(payroll::PayrollWindow::kAccountSets);
    };
    const auto addColumn = [&](QWidget* w, const char* text) {
        auto* sets = static_cast<payroll::AccountSetWindow*>(w);
        rt::find<rt::ListBox>(w, "结构列表")->setCurrent(0);
        sets->selectSet(0);
        boxOf(w, "应发框")->setText(QString::fromUtf8(text));
    };

    struct Case {
        const char* window;
        const char* windowClass;
        const char* field;
        const char* bad;
        const char* message;
        std::function<void()> open;
        std::function<void(QWidget*)> type, press;
        std::function<std::string(QWidget*)> typed;  // what the refused field shows afterwards
    };
    const auto ratioCell = [&](int row, int col, const char* text) {
        return [=](QWidget* w) { sheetOf(w, "比例表")->setText(row, col, text); };
    };
    const auto addOnSave = [&](QWidget* w) { toolbar(w, "工具条33", 2); };
    const auto addOnTyped = [](QWidget* w) { return cursorText(w, "比例表"); };
    const auto tierRow = [&](std::vector<std::string> texts) {
        return [=](QWidget* w) {
            drive::click(w, "添加行");
            auto* g = rt::find<rt::Grid>(w, "总额提成高级表");
            g->setRowTexts(g->rowCount() - 1, texts);
        };
    };
    const auto tierSave = [](QWidget* w) { drive::click(w, "保存"); };
    const auto tierTyped = [](QWidget* w) { return cursorText(w, "总额提成高级表"); };
    const auto pointsBox = [&](const char* box, const char* text) {
        return [=](QWidget* w) {
            for (const char* b : {"编辑框1", "编辑框2", "编辑框3", "编辑框4"}) boxOf(w, b)->setText("10");
            boxOf(w, box)->setText(QString::fromUtf8(text));
        };
    };
    const auto pointsTyped = [&](const char* box) {
        return [=](QWidget* w) { return boxOf(w, box)->text().toStdString(); };
    };
    const auto levelRow = [&](std::vector<std::string> cells) {
        return [=](QWidget* w) {
            toolbar(w, "工具条1", kLevelAdd);
            auto* g = rt::find<rt::Grid>(w, "级别高级表");
            for (size_t c = 0; c < cells.size(); ++c)
                if (!cells[c].empty()) g->setText(g->rowCount() - 1, static_cast<int>(c), cells[c]);
        };
    };
    const auto levelSave = [&](QWidget* w) { toolbar(w, "工具条1", kLevelSave); };
    const auto levelTyped = [](QWidget* w) { return cursorText(w, "级别高级表"); };
    const auto currency = [&](const char* name, const char* ratio) {
        return [=](QWidget* w) {
            drive::click(w, "按钮9");
            auto* g = rt::find<rt::Grid>(w, "货币表格");
            g->setRowTexts(g->rowCount() - 1, {name, ratio});
        };
    };
    // The scheme editor opens from the cost allocation window's 编辑方案.
    const auto openShares = [&] {
        const int hook = rt::onModalShown("CostAllocationWindow", [](QWidget* w) {
            drive::click(w, "按钮3");
            w->close();
        });
        openCostAllocationOnItsOwn();
        rt::removeModalHook(hook);
    };

    const std::vector<Case> cases = {
        {"业务附加", "BusinessAddOnWindow", "降低主体", "abc", "填写有误：降低主体", openAddOns,
         ratioCell(kAddOnFixedRow, 3, "abc"), addOnSave, addOnTyped},
        {"业务附加", "BusinessAddOnWindow", "分成比例", "-0.1", "填写有误：分成比例", openAddOns,
         ratioCell(kAddOnFixedRow, 4, "-0.1"), addOnSave, addOnTyped},
        {"业务附加", "BusinessAddOnWindow", "起点（含）", "abc", "填写有误：起点（含）", openAddOns,
         ratioCell(kAddOnFixedRow + 1, 1, "abc"), addOnSave, addOnTyped},
        {"按销售总额", "SalesTotalCommissionWindow", "最低销售金额", "abc", "填写有误：最低销售金额", openSalesTotals,
         tierRow({"abc", "100", "0.1"}), tierSave, tierTyped},
        {"按销售总额", "SalesTotalCommissionWindow", "最高销售金额", "-5", "填写有误：最高销售金额", openSalesTotals,
         tierRow({"0", "-5", "0.1"}), tierSave, tierTyped},
        {"按销售总额", "SalesTotalCommissionWindow", "提成比例", "x", "填写有误：提成比例", openSalesTotals,
         tierRow({"0", "100", "x"}), tierSave, tierTyped},
        {"积分设置", "PointsRuleWindow", "金额", "abc", "填写有误：销售金额", [&] { openCustomerSetup(2); },
         pointsBox("编辑框1", "abc"), [](QWidget* w) { drive::click(w, "按钮1"); }, pointsTyped("编辑框1")},
        {"积分设置", "PointsRuleWindow", "积分", "-100", "填写有误：所用积分", [&] { openCustomerSetup(2); },
         pointsBox("编辑框4", "-100"), [](QWidget* w) { drive::click(w, "按钮1"); }, pointsTyped("编辑框4")},
        {"客户级别设置", "CustomerLevelWindow", "折扣", "-0.7", "填写有误：折扣", [&] { openCustomerSetup(1); },
         levelRow({"金卡", "", "", "-0.7"}), levelSave, levelTyped},
        {"客户级别设置", "CustomerLevelWindow", "级别名称", "金卡", "填写有误：级别名称“金卡”重复", [&] { openCustomerSetup(1); },
         [&](QWidget* w) {
             levelRow({"金卡", "", "", "0.9"})(w);
             levelRow({"金卡", "", "", "0.8"})(w);
         },
         levelSave, levelTyped},
        {"综合设置", "GeneralSettingsWindow", "货币名称", "美|元", "填写有误：货币名称不能含“|”", openGeneral,
         currency("美|元", "x7"), [](QWidget* w) { drive::click(w, "其他设置按钮1"); },
         [](QWidget* w) { return cursorText(w, "货币表格"); }},
        {"综合设置", "GeneralSettingsWindow", "兑换比例", "x7", "填写有误：兑换比例", openGeneral, currency("美元", "x7"),
         [](QWidget* w) { drive::click(w, "其他设置按钮1"); }, [](QWidget* w) { return cursorText(w, "货币表格"); }},
        {"综合设置", "GeneralSettingsWindow", "抹尾限额", "abc", "填写有误：赠送与抹尾限额", openGeneral,
         [&](QWidget* w) { boxOf(w, "抹尾框")->setText("abc"); }, [](QWidget* w) { drive::click(w, "其他设置按钮"); },
         [&](QWidget* w) { return boxOf(w, "抹尾框")->text().toStdString(); }},
        {"单据设置", "BillPrintSettingsWindow", "列宽", "abc", "填写有误：商品名称", [&] { openBillPrintSettingsOnItsOwn(); },
         [](QWidget* w) {
             rt::find<rt::CheckedListBox>(w, "选择列表框1")->setChecked(2, true);
             rt::find<rt::Grid>(w, "高级表格2")->setText(3, 0, "abc");
         },
         [](QWidget* w) { drive::click(w, "按钮7"); }, [](QWidget* w) { return cursorText(w, "高级表格2"); }},
        {"编辑分配方案", "AllocationSchemeWindow", "分配比例", "-50", "填写有误：分配比例", openShares,
         [&](QWidget* w) {
             boxOf(w, "编辑框1")->setText("按人头");
             auto* g = rt::find<rt::Grid>(w, "方案表");
             g->setText(1, 1, "-50");
             g->setText(2, 1, "150");
         },
         [](QWidget* w) { drive::click(w, "方案编辑"); }, [](QWidget* w) { return cursorText(w, "方案表"); }},
        {"人事可选项目", "HrOptionListWindow", "文化程度", "博士", "填写有误：文化程度“博士”重复",
         [&] { hr::openHrModule(module())->openRosterSettingsWindow(hr::RosterWindow::kOptions); },
         [](QWidget* w) {
             auto* tree = rt::find<rt::Tree>(w, "树型框1");
             int root = -1;
             for (int i = 0; i < tree->itemCount(); ++i)
                 if (tree->title(i) == "文化程度") root = i;
             ASSERT_GE(root, 0);
             tree->addItem(root, "博士");
             tree->addItem(root, "博士");
         },
         [](QWidget* w) { drive::click(w, "按钮2"); },
         [](QWidget* w) {
             auto* tree = rt::find<rt::Tree>(w, "树型框1");
             return tree->title(tree->current());
         }},
        {"帐套设计", "AccountSetWindow", "应发栏目", "", "填写有误：工资项目不能为空", openAccountSets,
         [&](QWidget* w) { addColumn(w, ""); }, [](QWidget* w) { drive::click(w, "添加发"); },
         [&](QWidget* w) { return boxOf(w, "应发框")->text().toStdString(); }},
        {"帐套设计", "AccountSetWindow", "应发栏目", "奖金", "填写有误：工资项目“奖金”重复", openAccountSets,
         [&](QWidget* w) { addColumn(w, "奖金"); }, [](QWidget* w) { drive::click(w, "添加发"); },
         [&](QWidget* w) { return boxOf(w, "应发框")->text().toStdString(); }},
        {"多栏科目明细账", "MultiColumnLedgerWindow", "月份", "13", "填写有误：月份",
         [&] { app::launchers().openAccountingModule(module(), app::AccountingWindow::MultiColumnLedger, app::AccountingRights::All); },
         [&](QWidget* w) { boxOf(w, "编辑框6")->setText("13"); },
         [](QWidget* w) { emit rt::find<rt::ComboBox>(w, "组合框1")->chosen(0); },
         [&](QWidget* w) { return boxOf(w, "编辑框6")->text().toStdString(); }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " › " + c.field + " \"" + c.bad + "\"");
        bool acted = false;
        const auto act = [&](QWidget* w) {
            acted = true;
            QApplication::processEvents();
            c.type(w);
            const auto before = dataRootBytes();
            rt::DialogScript script;
            c.press(w);
            QApplication::processEvents();
            EXPECT_EQ(script.shownTexts(), std::vector<std::string>{c.message});
            EXPECT_EQ(changedFiles(before, dataRootBytes()), std::vector<std::string>{});
            EXPECT_EQ(c.typed(w), c.bad);
            // The refused input is let go, as after the exit's question.
            const common::UnsavedInputLetGo letGo;
            w->close();
        };
        const int hook = rt::onModalShown(c.windowClass, act);
        const auto open = openWindows();
        c.open();
        rt::removeModalHook(hook);
        // A window without a loop of its own is found among the windows the opening left.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!acted && w->isVisible() && !open.count(w) && isWindowOf(w, c.windowClass)) act(w);
        EXPECT_TRUE(acted) << c.windowClass << " did not open";
        const common::UnsavedInputLetGo letGo;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !open.count(w) && w != main_) w->close();
        QApplication::processEvents();
    }
}

}  // namespace
