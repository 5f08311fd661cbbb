#pragma once
// The general settings window (综合设置): warehouses of retail and purchase bills, document
// options, currencies and the sales price strategy, all kept in the shop settings file.

#include <string>
#include <vector>

#include "app/core/main_context.h"
#include "app/core/shop_settings.h"
#include "runtime/ui/window.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace rt {
class ComboBox;
class CheckedListBox;
class Grid;
}  // namespace rt

namespace app {

// What the window is handed.
struct SettingsContext {
    std::string commDbPassword;          // table password, opens the warehouse table
    std::string settingsMainDbPassword;  // opens the settings file
    std::string settingsIniName = "lykt";
    std::string settingsLevel1TitleLayout;
    std::string settingsLevel2TitleLayout;
    std::string iniPath() const;         // "<run>\\lykt.ini"
};

class GeneralSettingsWindow : public rt::Window {
    Q_OBJECT
public:
    explicit GeneralSettingsWindow(SettingsContext& ctx, QWidget* parent = nullptr);

    void saveWarehouseSettings();
    void saveDocumentSettings();
    // False, with the refusal shown, when 抹尾限额 holds no amount a bill could check against.
    bool roundOffLimitTaken();
    void saveCurrencySettings();
    void savePriceStrategy();

private:
    void onGeneralSettingsCreated();
    void loadWarehouseChoices();
    std::string read(const std::string& section, const std::string& key, const std::string& fallback);
    void report(bool ok, int flags);

    SettingsContext& ctx_;
    std::vector<WarehouseChoice> warehouses_;  // as the combo boxes list them
    QCheckBox* fixedSales_ = nullptr;
    rt::ComboBox* salesName_ = nullptr;
    rt::ComboBox* salesCode_ = nullptr;
    QCheckBox* fixedPurchase_ = nullptr;
    rt::ComboBox* purchaseName_ = nullptr;
    rt::ComboBox* purchaseCode_ = nullptr;
    QCheckBox* directStock_ = nullptr;
    QCheckBox* warehouseBills_ = nullptr;
    QLineEdit* roundOff_ = nullptr;
    QLineEdit* horizontal_ = nullptr;
    QLineEdit* vertical_ = nullptr;
    QCheckBox* numbering_ = nullptr;
    rt::CheckedListBox* defaults_[3] = {nullptr, nullptr, nullptr};
    rt::Grid* currencies_ = nullptr;
    QRadioButton* price_[3] = {nullptr, nullptr, nullptr};
};

// 0-based index, as text, of the first checked item; "0" when none is.
std::string checkedItemIndex(const rt::CheckedListBox& list);

// Loads the window modally with the context's passwords and captions; the captions saved in the
// window come back in ctx.
void openGeneralSettings(MainContext& ctx, QWidget* owner);

}  // namespace app
