#pragma once
// Where the partner windows put the buttons of a tool bar that starts part way along the window.

namespace rt { class ToolBar; }

namespace partners {

// The width the bar's visible buttons and separators take side by side, its own margins
// included and any indent left out.
int toolButtonsWidth(const rt::ToolBar& bar);

// The indent that starts the buttons at `wanted`, moved left as far as needed for the last one
// to show, and never left of `least`.
int toolBarIndent(const rt::ToolBar& bar, int barWidth, int wanted, int least = 0);

}  // namespace partners
