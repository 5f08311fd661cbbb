/*
 * Applies a section's print title, font and margins from an ini file to a grid, and runs a modal
 * window that edits them together with the column widths. Printing reads the file each time, so
 * edited margins or titles count only once saved. In the window, typing a percentage resizes the
 * grid at once from a fixed base and mirrors the result in working_, which the save writes out
 * with the checked margins and title. A snapshot of the boxes and widths, taken on opening and
 * after a successful save, tells whether input is unsaved.
 */
#include "common/ui/grid_print_settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "common/core/grid_print_page.h"
#include "common/core/setting_entry.h"
#include "common/core/setting_texts.h"
#include "common/core/text_items.h"
#include "common/ui/column_widths.h"
#include "common/ui/entry_refusal.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/text_helpers.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"

namespace common {

namespace {

// Object names of the margin boxes. The index ties a name, its label, margins_[i] and the matching
// item of the stored list together, so all of them must keep one order.
const char* const kMarginBoxes[kPrintMarginCount] = {"左", "右", "上", "下", "眉", "脚", "间隔"};
const char* const kMarginLabels[kPrintMarginCount] = {"左：", "右：", "上：", "下：", "页眉：", "页脚：", "表头与表格间隔："};
constexpr const char* kScaleLabel = "缩放列宽：";

std::string textOf(const QLineEdit* box) { return box->text().toStdString(); }
void setTextOf(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

// 标题二项: the title loses every blank, as the print title always has; the font name keeps its
// inner blanks ("WenQuanYi Micro Hei"), or the printer would look for a font that does not exist.
std::vector<std::string> printTitleItems(const std::string& title, const std::string& font) {
    // "宋体, 12" gives the title, "宋体" and "12". Without a comma, substr takes the whole text as the
    // name and the list has two items. Only the first comma splits, so later ones stay in the last
    // item.
    const std::size_t comma = font.find(',');
    std::vector<std::string> items = {withoutSpaces(title), trimSpaces(font.substr(0, comma))};
    if (comma != std::string::npos) items.push_back(withoutSpaces(font.substr(comma + 1)));
    return items;
}

}  // namespace

void applyGridPrintPage(rt::Grid& grid, const std::string& title, const std::string& iniPath,
                        const std::string& section) {
    const GridPrintPage page = readGridPrintPage(iniPath, section, title);
    grid.setPrintTitle(page.title, page.font, page.fontSize);
    grid.setPrintMargins(page.margins);
    // The grid control's numbered print options every list prints with.
    grid.setPrintOption(32, 1);
    grid.setPrintOption(26, 2);
    grid.setPrintOption(27, 1);
}

bool setupGridPrintPage(rt::Grid& grid, const std::string& title, const std::string& iniPath,
                        const std::string& section) {
    applyGridPrintPage(grid, title, iniPath, section);
    return grid.print(section);
}

void openGridPrintSettings(const std::string& iniPath, const std::string& section, const std::string& title,
                           const std::vector<std::string>& defaultWidths, std::vector<std::string>& currentWidths,
                           rt::Grid& grid, QWidget* owner) {
    if (!owner) owner = grid.window();
    // A QPointer turns null if the window is destroyed while the modal loop runs, for instance
    // along with its owner; the check and the delete below then do nothing.
    QPointer<GridPrintSettingsWindow> w =
        new GridPrintSettingsWindow(iniPath, section, title, defaultWidths, currentWidths, grid, owner);
    w->loadWindow(owner, true);
    if (w && w->columnWidthsRestored()) currentWidths = defaultWidths;
    delete w.data();
}

GridPrintSettingsWindow::GridPrintSettingsWindow(std::string iniPath, std::string section, std::string title,
                                                 std::vector<std::string> defaultWidths,
                                                 std::vector<std::string> currentWidths, rt::Grid& grid,
                                                 QWidget* parent)
    : rt::Window(parent), iniPath_(std::move(iniPath)), section_(std::move(section)), title_(std::move(title)),
      defaults_(std::move(defaultWidths)), working_(std::move(currentWidths)), grid_(grid) {
    setCaption(kGridPrintSettingsCaption);
    resize(360, 300);
    rt::makeControl<QLabel>(this, "边距标签", {16, 12, 200, 20}, "页边距：");
    for (int i = 0; i < kPrintMarginCount; ++i) {
        const int col = i % 2, row = i / 2;
        const int x = 16 + col * 170, y = 38 + row * 30;
        rt::makeControl<QLabel>(this, (std::string(kMarginBoxes[i]) + "标签").c_str(), {x, y, 100, 22},
                                kMarginLabels[i]);
        margins_[i] = rt::makeControl<QLineEdit>(this, kMarginBoxes[i], {x + 100, y, 56, 22});
    }
    rt::makeControl<QLabel>(this, "标题标签", {16, 160, 60, 22}, "标题：");
    titleBox_ = rt::makeControl<QLineEdit>(this, "修改标题", {76, 160, 268, 22});
    rt::makeControl<QLabel>(this, "字体标签", {16, 190, 60, 22}, "字体：");
    fontBox_ = rt::makeControl<QLineEdit>(this, "字体编辑框", {76, 190, 220, 22});
    auto* fontButton = rt::makeControl<QPushButton>(this, "选择字体", {300, 190, 44, 22}, ">>");
    rt::makeControl<QLabel>(this, "缩放列宽标签", {16, 220, 80, 22}, kScaleLabel);
    scaleBox_ = rt::makeControl<QLineEdit>(this, "缩放列宽", {96, 220, 60, 22});
    rt::makeControl<QLabel>(this, "缩放列宽单位", {160, 220, 20, 22}, "%");
    auto* marginsDefault = rt::makeControl<QPushButton>(this, "恢复边距默认值", {16, 258, 100, 28}, "恢复边距默认值");
    auto* widthsDefault = rt::makeControl<QPushButton>(this, "恢复列宽默认值", {120, 258, 100, 28}, "恢复列宽默认值");
    auto* save = rt::makeControl<QPushButton>(this, "保存", {224, 258, 58, 28}, "保存");
    auto* exit = rt::makeControl<QPushButton>(this, "退出", {286, 258, 58, 28}, "退出");

    connect(marginsDefault, &QPushButton::clicked, this, [this] { restoreDefaultMargins(); });
    connect(widthsDefault, &QPushButton::clicked, this, [this] { restoreDefaultColumnWidths(); });
    connect(fontButton, &QPushButton::clicked, this, [this] { chooseTitleFont(); });
    connect(save, &QPushButton::clicked, this, [this] { savePrintSection(); });
    connect(exit, &QPushButton::clicked, this, [this] { exitPrintSettings(); });
    connect(scaleBox_, &QLineEdit::textChanged, this, [this] { scaleColumnWidths(); });

    // One entry per grid column: a short list is padded with empty texts and a long one is cut.
    // The max keeps a negative count from turning into a huge size.
    working_.resize(static_cast<size_t>(std::max(grid_.colCount(), 0)));
    takeScaleBase();
    loadGridPrintSettings();
    // Taken last, once boxes and widths are filled, or a window nobody touched would count as
    // holding unsaved input.
    atRest_ = shownSettings();
}

// Flattens what the user can change into one list of fixed order, so two snapshots compare in one
// step. The comparison is on text: "10" retyped as "010" counts as a change.
std::vector<std::string> GridPrintSettingsWindow::shownSettings() const {
    std::vector<std::string> texts;
    for (const QLineEdit* box : margins_) texts.push_back(textOf(box));
    for (const QLineEdit* box : {titleBox_, fontBox_, scaleBox_}) texts.push_back(textOf(box));
    texts.insert(texts.end(), working_.begin(), working_.end());
    return texts;
}

bool GridPrintSettingsWindow::holdsUnsavedInput() const { return shownSettings() != atRest_; }

bool GridPrintSettingsWindow::queryClose() { return unsavedInputMayGo(*this, "关闭"); }

// Must run once working_ and the grid's widths are settled, because it reads both. Hidden means
// the grid has the column at width 0 now, whatever the list says. With a list of "80" and "" and
// grid widths of 90 and 60, the base becomes "80" and "60".
void GridPrintSettingsWindow::takeScaleBase() {
    scaleBase_ = working_;
    hidden_.assign(working_.size(), false);
    for (size_t i = 0; i < working_.size(); ++i) {
        const int present = grid_.columnWidth(static_cast<int>(i));
        hidden_[i] = present == 0;
        // A list shorter than the grid must not make the columns it lacks vanish when scaled.
        if (trimSpaces(scaleBase_[i]).empty()) scaleBase_[i] = std::to_string(present);
    }
}

void GridPrintSettingsWindow::loadGridPrintSettings() {
    const auto margins =
        fittedItems(rt::IniFile::read(iniPath_, section_, kPrintMarginsKey, kDefaultPrintMargins), ",", kPrintMarginCount);
    for (int i = 0; i < kPrintMarginCount; ++i) setTextOf(margins_[i], margins[static_cast<size_t>(i)]);
    const auto items =
        fittedItems(rt::IniFile::read(iniPath_, section_, kPrintTitleKey, defaultPrintTitleItems(title_)), ",", 3);
    setTextOf(titleBox_, items[0]);
    setTextOf(fontBox_, items[1] + "," + items[2]);
    // clear() would emit textChanged and run scaleColumnWidths, which would overwrite the grid's
    // widths and working_ from the base. The blocker ends with the function.
    const QSignalBlocker quiet(scaleBox_);
    scaleBox_->clear();
}

// Resets the title and its font as well as the margins, in the boxes only; the file changes at the
// next save.
void GridPrintSettingsWindow::restoreDefaultMargins() {
    const auto margins = fittedItems(kDefaultPrintMargins, ",", kPrintMarginCount);
    for (int i = 0; i < kPrintMarginCount; ++i) setTextOf(margins_[i], margins[static_cast<size_t>(i)]);
    setTextOf(titleBox_, title_);
    setTextOf(fontBox_, kDefaultPrintTitleFont);
}

// The defaults go to the grid first, because takeScaleBase then reads its new widths for the
// hidden flags and for gaps in the list. restored_ stays set even if the user leaves without
// saving, so openGridPrintSettings hands the defaults back either way.
void GridPrintSettingsWindow::restoreDefaultColumnWidths() {
    working_ = defaults_;
    applyColumnWidths(grid_, defaults_, defaults_, true);
    working_.resize(static_cast<size_t>(std::max(grid_.colCount(), 0)));
    restored_ = true;
    takeScaleBase();
}

void GridPrintSettingsWindow::chooseTitleFont() {
    if (fontBox_->text().isEmpty()) setTextOf(fontBox_, kDefaultPrintTitleFont);
    const auto items = fittedItems(textOf(fontBox_), ",", 3);
    const auto [name, size] = rt::fontDialog(items[0], static_cast<int>(rt::textToNumber(items[1])));
    setTextOf(fontBox_, name + "," + std::to_string(size));
}

void GridPrintSettingsWindow::scaleColumnWidths() {
    // A scale the save refuses (-150 % would make every column 0 wide and blank the grid) shows
    // the widths the scaling starts from, as a text that is no number yet does.
    const std::string typed = textOf(scaleBox_);
    const double percent = percentChangeRefusal(kScaleLabel, typed) ? 0 : rt::textToNumber(typed);
    const double factor = 1 + percent / 100;
    // The column count may differ from the one at which the base was taken; the smaller of the two
    // keeps each index within scaleBase_, hidden_ and working_.
    const int columns = std::min(grid_.colCount(), static_cast<int>(scaleBase_.size()));
    for (int i = 0; i < columns; ++i) {
        const size_t at = static_cast<size_t>(i);
        // working_ keeps its text for a hidden column, so the save writes that entry unchanged.
        if (hidden_[at]) continue;
        const double base = rt::textToNumber(scaleBase_[at]);
        // Rounds down: a base of 75 at 10 % gives 82.5, so 82.
        const double scaled = std::floor(base * factor);
        // The cap is applied while the value is still a double, since converting one beyond the
        // int range is undefined. A base of 50 at -99 % floors to 0 here, and the next step lifts
        // it to 1.
        int width = scaled > 0 ? static_cast<int>(std::min<double>(scaled, rt::kGridMaxColumnWidth)) : 0;
        // A shown column stays shown: a width of 0 is how a hidden one is stored, and scaling
        // never brings such a column back.
        if (base > 0) width = std::max(width, 1);
        grid_.setColumnWidth(i, width);
        working_[at] = std::to_string(width);
    }
}

bool GridPrintSettingsWindow::savePrintSection() {
    std::vector<std::string> margins;
    for (int i = 0; i < kPrintMarginCount; ++i) {
        const std::string typed = textOf(margins_[i]);
        // Blanks are dropped before the check as well as before storing, so "1 0" is taken as 10.
        if (auto refusal = wholeNumberRefusal(kMarginLabels[i], withoutSpaces(typed))) {
            refuseEntry(*refusal, margins_[i]);
            return false;
        }
        // Kept as the number it reads as ("１０" is 10), for every reader of the file.
        margins.push_back(rt::plainNumberText(withoutSpaces(typed)));
    }
    // The percentage itself is not stored, but a refused one has put the base widths into
    // working_, so saving would keep widths the user did not ask for.
    if (auto refusal = percentChangeRefusal(kScaleLabel, textOf(scaleBox_))) {
        refuseEntry(*refusal, scaleBox_);
        return false;
    }
    const std::vector<std::string> titleItems = printTitleItems(textOf(titleBox_), textOf(fontBox_));
    if (auto refusal = settingItemsRefusal(iniPath_, section_, kPrintTitleKey, titleItems)) {
        refuseEntry(*refusal, titleBox_);
        return false;
    }
    const std::string section = section_;
    const std::vector<rt::IniKey> keys = {
        {section, kPrintTitleKey, joinItems(titleItems, ",")},
        {section, kColumnWidthKey, joinItems(working_, ",")},
        {section, kPrintMarginsKey, joinItems(margins, ",")},
    };
    // One replacement of the file: a failed save leaves all three keys as they were.
    const bool ok = rt::IniFile::writeKeys(iniPath_, keys);
    if (ok) {
        // The boxes show what the file now holds ("１０" was kept as 10, blanks left the title),
        // so what the user sees is what prints and what the next opening shows.
        for (int i = 0; i < kPrintMarginCount; ++i) setTextOf(margins_[i], margins[static_cast<size_t>(i)]);
        setTextOf(titleBox_, titleItems[0]);
        // Taken after the boxes are rewritten, otherwise the tidied texts would differ from the
        // snapshot and the saved window would still count as unsaved. The scale box and its base
        // stay, so a further percentage still starts from the opening or default widths.
        atRest_ = shownSettings();
        rt::messageBox("完成", "", rt::kIconInformation);
    }
    else if (const std::string refusal = rt::IniFile::lastRefusal(); !refusal.empty()) refuseEntry(refusal, titleBox_);
    else rt::messageBox("保存失败", "", rt::kIconError);
    return ok;
}

void GridPrintSettingsWindow::exitPrintSettings() { close(); }

}  // namespace common
