#pragma once
// StaffPickWindow: the common handlers offered first when a bill names its handler. The whole
// roster stands on the left, the chosen handlers on the right; 保存 stores the right-hand list in
// the handler table of the bill module's HR folder.

#include <string>
#include <vector>

#include "bills/core/bill_module_state.h"
#include "common/ui/unsaved_input.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class ListBox;
}

namespace bills {

// The mode text under which the window edits the handler list.
inline constexpr const char* kHandlerFilterMode = "经手人过滤";

class StaffPickWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // Keeps a copy of the module's context and a session of its own: the print settings window that
    // opens it may outlive the bill window and its module.
    StaffPickWindow(const BillModuleContext& context, std::string modeText, QWidget* parent = nullptr);

    // False when the mode names no list; the opener then closes the window at once.
    bool hasList() const { return hasList_; }

    void addChosen();      // 加入-->
    void removeChosen();   // <--减除
    void addTyped();       // 添加
    bool saveList();       // 保存: false when the table could not be rewritten ("保存失败")
    // The chosen handlers differ from the list loaded or last saved.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    void load();
    std::vector<std::string> atRest_;

    BillModuleContext context_;
    rt::TableSession session_;
    std::string mode_;
    bool hasList_ = false;
    rt::ListBox *rosterList_ = nullptr, *chosenList_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QPushButton* addButton_ = nullptr;
};

}  // namespace bills
