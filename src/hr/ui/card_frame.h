#pragma once
// The frame both card windows share: the command bar at the right edge with an empty strip to its
// left, and the card sheet inside a frame below them; the reference sheet is held out of sight.

#include <initializer_list>

#include "hr/ui/card_template.h"

class QFrame;
class QWidget;

namespace rt {
class ReportSheetView;
class ToolBar;
}  // namespace rt

namespace hr {

struct CardFrame {
    rt::ToolBar* toolbar = nullptr;        // 工具条1
    rt::ToolBar* strip = nullptr;          // 工具条2
    QFrame* frame = nullptr;               // 标签1
    rt::ReportSheetView* card = nullptr;   // 表格1
    rt::ReportSheetView* reference = nullptr;
};

// captions: the bar's buttons in order, "" for a separator.
CardFrame buildCardFrame(QWidget* window, std::initializer_list<const char*> captions, const char* referenceName);
void layoutCardFrame(const CardFrame& f, int width, int height);
// The card's sheets carry the names of their data sources and providers.
void nameCardSources(CardTemplate& tmpl);

}  // namespace hr
