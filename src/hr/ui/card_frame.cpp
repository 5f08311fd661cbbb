/*
 * Builds and places the controls the card windows have in common. buildCardFrame creates them and
 * returns plain pointers, which layoutCardFrame then needs on each resize.
 */
#include "hr/ui/card_frame.h"

#include <QFrame>

#include <algorithm>

#include "runtime/ui/controls.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/report_sheet_view.h"

namespace hr {

namespace {
constexpr int kToolbarHeight = 36;
}  // namespace

CardFrame buildCardFrame(QWidget* window, std::initializer_list<const char*> captions, const char* referenceName) {
    CardFrame f;
    f.strip = rt::makeControl<rt::ToolBar>(window, "工具条2");
    f.toolbar = rt::makeControl<rt::ToolBar>(window, "工具条1");
    for (const char* caption : captions) {
        // A separator is an item of the bar like a button, so it counts in the button positions.
        if (*caption) f.toolbar->addButton(caption);
        else f.toolbar->addSeparatorItem();
    }
    f.frame = rt::makeControl<QFrame>(window, "标签1");
    f.frame->setFrameShape(QFrame::Box);
    f.card = rt::makeControl<rt::ReportSheetView>(f.frame, "表格1");
    f.reference = rt::makeControl<rt::ReportSheetView>(window, referenceName);
    f.reference->hide();   // holds the reference sheet; nobody works in it
    return f;
}

void layoutCardFrame(const CardFrame& f, int width, int height) {
    // The bar gets its preferred width but no more than the window has: at 1024 wide with a
    // preferred 700 it starts at 324, and the strip fills 0 to 324.
    const int barWidth = std::min(width, f.toolbar->sizeHint().width());
    f.toolbar->setGeometry(width - barWidth, 0, barWidth, kToolbarHeight);
    f.strip->setGeometry(0, 0, width - barWidth, kToolbarHeight);
    f.frame->setGeometry(4, kToolbarHeight + 8, width - 8, height - kToolbarHeight - 8);
    // The card is a child of the frame, so these coordinates count from the frame's corner,
    // leaving 8 pixels on every side.
    f.card->setGeometry(8, 8, f.frame->width() - 16, f.frame->height() - 16);
    f.reference->setGeometry(0, height - 32, 112, 32);
}

void nameCardSources(CardTemplate& tmpl) {
    tmpl.card.setSource("数据源1");
    tmpl.card.setProvider("通用提供者1");
    tmpl.reference.setSource("参照源");
    tmpl.reference.setProvider("通用提供者2");
}

}  // namespace hr
