/*
 * Decides whether a step that discards typed input may go ahead. Closing first commits open edits,
 * then asks the window itself whether it holds input, and only then asks the user. A shared
 * counter switches all of this off while an UnsavedInputLetGo lives.
 */
#include "common/ui/unsaved_input.h"

#include <QWidget>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/tree.h"

namespace common {

namespace {
// A count and not a flag, so that nested UnsavedInputLetGo objects work: questions return when the
// last one is gone.
int g_letGoDepth = 0;
}  // namespace

bool unsavedInputMayGo(const std::vector<std::string>& captions, const std::string& consequence,
                       const std::string& step, const std::string& title) {
    std::string text = "以下窗口中有尚未保存的内容：";
    for (const std::string& caption : captions) text += "\n" + caption;
    text += "\n" + consequence + "是否" + step + "？";
    return rt::messageBox(text, title, rt::kButtonsYesNo + rt::kIconQuestion) == rt::kYes;
}

bool unsavedInputMayGo(const QWidget& window, const std::string& step) {
    if (g_letGoDepth > 0) return true;
    // A window that does not implement UnsavedInput counts as holding nothing.
    const auto* input = dynamic_cast<const UnsavedInput*>(&window);
    if (!input || !input->holdsUnsavedInput()) return true;
    // A window docked inside another is named by its own caption.
    const QString caption = window.windowTitle().isEmpty() ? window.window()->windowTitle() : window.windowTitle();
    // For the step "关闭" the closing line reads "关闭后，未保存的内容会丢失。是否关闭？".
    return unsavedInputMayGo({caption.toStdString()}, step + "后，未保存的内容会丢失。", step, "提示");
}

bool unsavedInputMayClose(QWidget& window) {
    if (g_letGoDepth > 0) return true;
    // Edits must be committed before holdsUnsavedInput looks; a cell edit that cannot be committed
    // keeps the window open without a question.
    if (!rt::commitCellEdits(&window)) return false;
    // A title still open in a tree's in-place editor is typed input too.
    for (rt::Tree* tree : window.findChildren<rt::Tree*>()) tree->commitEdit();
    return unsavedInputMayGo(window, "关闭");
}

std::vector<std::vector<std::string>> gridCellTexts(const rt::Grid& grid, int firstRow) {
    std::vector<std::vector<std::string>> rows;
    for (int r = firstRow; r < grid.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < grid.colCount(); ++c) cells.push_back(grid.text(r, c));
        rows.push_back(std::move(cells));
    }
    return rows;
}

UnsavedInputLetGo::UnsavedInputLetGo() { ++g_letGoDepth; }

UnsavedInputLetGo::~UnsavedInputLetGo() { --g_letGoDepth; }

}  // namespace common
