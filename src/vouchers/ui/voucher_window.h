#pragma once
// The electronic voucher: one voucher at a time in a two-row-header grid, with the date and
// number above it, the signatures below, the attachment count and a side toolbar at its right,
// and the months and voucher numbers of the working year at the far right.

#include <array>
#include <memory>
#include <string>

#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"
#include "vouchers/core/account_picking.h"
#include "vouchers/core/voucher_module.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace common {
class KitSurface;
}

namespace rt {
class Grid;
class ListBox;
class SpinEdit;
class Timer;
class ToolBar;
}  // namespace rt

namespace vouchers {

inline constexpr const char* kVoucherWindowTitle = "立店软件电子凭证";

// The nine tool buttons, in order; the commands they run.
enum class VoucherCommand : int {
    New = 1, InsertRow, DeleteRow, Save, Modify, Balance, Print, PrintSettings, Help,
};

class VoucherWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    // The window keeps the module for as long as it lives.
    explicit VoucherWindow(std::unique_ptr<VoucherModule> module, QWidget* parent = nullptr);
    ~VoucherWindow() override;

    VoucherModule& module() { return *module_; }

    // The commands, whichever of the tool buttons, the side toolbar or the menu runs them.
    void runCommand(VoucherCommand command);
    void newVoucher();
    void insertVoucherRow();
    void deleteVoucherRow();
    void balanceVoucher();
    void saveNewVoucher();
    void modifyVoucher();
    void printVoucher();
    void openVoucherPrintSettings();

    void selectMonth(int index);
    void loadVoucher(int index);
    // A pick in the month or the number list, and 查询: over a voucher holding unsaved input
    // they ask first, and 否 keeps it with the month and number shown.
    void pickMonth(int index);
    void pickVoucher(int index);
    void findVoucherNumber();
    void changeVoucherYear();
    // The cursor cell's editor: the account picker on columns 7 and 9, the allocation on 26.
    void editVoucherCell();
    // The pick from the account list (Enter or a double click on it).
    void pickFromAccountList();

    bool commandEnabled(VoucherCommand command) const;
    // Lines or boxes typed into since the voucher was last loaded, saved or started.
    bool holdsUnsavedInput() const override;
    int toolButtonId(VoucherCommand command) const { return toolIds_[static_cast<size_t>(command) - 1]; }

protected:
    void onResized(int width, int height) override;
    void onDestroying() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    void openOnToday();
    void layoutVoucherWindow();
    void setCommandEnabled(VoucherCommand command, bool on);
    void busy(bool on);

    VoucherHeader header() const;
    void showHeader(const VoucherHeader& h);
    // The rows: texts as the grid holds them (the user edits them there), and what each row is
    // (its amount colour, allocation marker and lock) from rowKinds_, never from the cells' looks.
    VoucherRows readRows() const;
    void writeRows(const VoucherRows& rows);
    void writeRow(int gridRow, const VoucherRow& row);
    void clearRows();
    void alignDataRow(int gridRow);
    void showBalance(const struct BalanceOutcome& b);
    std::string selectedMonthText() const;
    // What a person can type into the voucher (its filled lines and the boxes around them) as
    // one text; kept at each point where the voucher matches the books or is a fresh one.
    std::string enteredTexts() const;
    void noteVoucherAtRest();

    void onFollowBoxTextChanged();
    void onFollowBoxEnter();
    void openFullAccountList();
    void onFollowBoxKey(int vk);
    void showAccountList(const AccountList& list, int x, int y, int width);
    void hideEditor(QWidget* editor);
    void hideAccountEditors();
    void runAllocation(int row);

    std::unique_ptr<VoucherModule> module_;
    common::KitSurface* kit_ = nullptr;
    std::array<int, 9> toolIds_{};
    std::array<int, 4> signatureLabelIds_{};
    int headerPictureId_ = 0;

    QLabel* title_ = nullptr;
    rt::SpinEdit* yearBox_ = nullptr;
    QLineEdit *monthBox_ = nullptr, *dayBox_ = nullptr, *numberBox_ = nullptr;
    QLabel *yearLabel_ = nullptr, *monthLabel_ = nullptr, *dayLabel_ = nullptr, *numberLabel_ = nullptr;
    rt::Grid* grid_ = nullptr;
    VoucherRows rowKinds_;  // one per grid line below the header rows; only its kind fields count
    rt::Grid* totals_ = nullptr;
    std::array<QLineEdit*, 4> signatures_{};
    QWidget* attachmentPanel_ = nullptr;
    QLineEdit* attachmentBox_ = nullptr;
    rt::ToolBar* sideBar_ = nullptr;
    QWidget* navPanel_ = nullptr;
    rt::ListBox* monthList_ = nullptr;
    rt::ListBox* numberList_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* balanceLabel_ = nullptr;
    QLabel *navTitle_ = nullptr, *monthListLabel_ = nullptr, *numberListLabel_ = nullptr;
    rt::Timer* clock_ = nullptr;
    QMenu* keys_ = nullptr;
    QLineEdit* followBox_ = nullptr;
    rt::ListBox* accountList_ = nullptr;
    rt::ListBox* directionList_ = nullptr;

    AccountList shownList_;
    int listColumn_ = -1;  // the column the shown list picks into
    bool showingSavedVoucher_ = true;
    int shownMonthItem_ = -1, shownNumberItem_ = -1;  // the list items the grid shows
    std::string textsAtRest_;
    bool settingYear_ = false;
    double accountColumnLeft_ = 0, accountColumnWidth_ = 0, detailColumnWidth_ = 0;
};

}  // namespace vouchers
