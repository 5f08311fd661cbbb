#pragma once
// The other receivables: every debtor in a list, the editor panel (add, modify, delete with the
// detail account under 其他应收款), employees taken from the roster, the quick search, printing.

#include <memory>
#include <string>
#include <vector>

#include "partners/core/partner_accounts.h"
#include "partners/ui/partner_editor_window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class ComboBox;
class Grid;
class TabControl;
class Timer;
class ToolBar;
}  // namespace rt

namespace partners {

inline constexpr const char* kOtherReceivableCaption = "其他应收款设置";
inline constexpr const char* kOtherReceivablePrintTitle = "其他应收款信息表";
inline constexpr const char* kOtherReceivableDefaultWidths = "84,143,92,97,82,90";

enum class OtherReceivableButton : int { New = 0, Query = 2, Print = 3, PrintSettings = 4 };

class OtherReceivableWindow : public PartnerEditorWindow {
    Q_OBJECT
public:
    explicit OtherReceivableWindow(std::shared_ptr<PartnersModule> module, QWidget* parent = nullptr);
    ~OtherReceivableWindow() override;

    void onToolbar(int index);
    void newOtherReceivableForm();
    void reloadOtherReceivableList();
    void showQueryMatch();
    // The roster pickers: item i of the name list or of the file-number list.
    void pickRosterName(int index);
    void pickRosterNumber(int index);

    rt::Grid& grid() { return *grid_; }
    rt::TabControl& panel() { return *panel_; }
    const std::vector<RosterEntry>& rosterNames() const { return roster_; }

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    bool queryClose() override;
    void addPartner() override;
    void modifyPartner() override;
    void deletePartner() override;
    void showCursorRow() override;
    std::vector<std::string> editorTexts() const override;

private:
    void showPanel(int page);
    OtherReceivableForm form() const;
    // Empties the editor page, a fresh form.
    void clearBoxes();

    std::shared_ptr<PartnersModule> module_;
    rt::ToolBar* toolbar_ = nullptr;
    rt::ToolBar* editorBar_ = nullptr;
    rt::Grid* grid_ = nullptr;
    rt::Grid* searchGrid_ = nullptr;
    rt::TabControl* panel_ = nullptr;
    rt::Timer* timer_ = nullptr;
    rt::ComboBox* numberPicker_ = nullptr;
    rt::ComboBox* namePicker_ = nullptr;
    QPushButton* closePanel_ = nullptr;
    QLineEdit *codeBox_ = nullptr, *nameBox_ = nullptr, *shortcutBox_ = nullptr, *phoneBox_ = nullptr,
              *creditBox_ = nullptr, *searchBox_ = nullptr;
    std::vector<RosterEntry> roster_;
    // The 挂账金额 the panel showed for the partner it holds: a modify writes the box only when it
    // differs, since postings move the balance while the panel is open.
    std::string shownCredit_;
    std::vector<std::string> currentWidths_, defaultWidths_;
    bool widthsChanged_ = false;
};

}  // namespace partners
