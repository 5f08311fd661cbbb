#pragma once
// What the supplier and other-receivable windows do alike with their list and the editor page of
// their floating panel: the editor toolbar "保存 修改 删除 … 上一条 | 下一条", the question before
// another row of the list replaces typed, unsaved input, and the steps to the row before or after.

#include <functional>
#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

namespace rt {
class Grid;
}

namespace partners {

enum class PartnerEditorButton : int { Save = 0, Modify = 1, Delete = 2, Previous = 5, Next = 7 };

class PartnerEditorWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    void onEditorToolbar(int index);
    // 上一条 (-1) and 下一条 (+1) load another row over the editor: a change typed there is asked
    // about first.
    void stepRecord(int delta);
    // Whether a choice of list row `row` may replace the editor: the row it shows keeps what was
    // typed, another row asks over typed, unsaved input.
    bool mayShowRow(int row);
    // The editor page typed into since it showed a partner, a fresh form or a save.
    bool holdsUnsavedInput() const override;

protected:
    // otherRowStep: the step the question names when another partner would replace the editor.
    PartnerEditorWindow(QWidget* parent, std::string otherRowStep);

    // A click or key on the list chooses a row; over typed input the row the editor shows is kept
    // as typed, and another row is asked about before it is chosen. onChoice runs for every data
    // row chosen, before the editor is filled from it.
    void watchListRows(rt::Grid& list, std::function<void()> onChoice = {});
    // A step that leaves the editor without its row (a reload of the list) asks over typed input
    // first; once let go the input no longer counts, so the next row chosen does not ask again.
    bool mayLetEditorGo(const std::string& step);
    // What the editor shows now is what the table holds, or a fresh form.
    void noteEditorAtRest() { editorAtRest_ = editorTexts(); }

    virtual void addPartner() = 0;
    virtual void modifyPartner() = 0;
    virtual void deletePartner() = 0;
    // Fills the editor from the list's cursor row.
    virtual void showCursorRow() = 0;
    // The texts of the editor page's boxes.
    virtual std::vector<std::string> editorTexts() const = 0;

    // The list row the editor was filled from; -1 for a fresh form, or after the row went.
    int shownRow_ = -1;

private:
    std::string otherRowStep_;
    rt::Grid* list_ = nullptr;
    std::vector<std::string> editorAtRest_;
};

}  // namespace partners
