#include "common/ui/grid_report.h"

#include <QLabel>
#include <algorithm>
#include <QVBoxLayout>

#include "runtime/data/ini_file.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/print_sink.h"
#include "runtime/ui/report_sheet.h"
#include "runtime/ui/window.h"

namespace common {

namespace {

std::string keyOr(const GridReportRequest& r, const char* key, const std::string& fallback) {
    const std::string v = rt::IniFile::read(r.settingsFile, r.section, key, "");
    return v.empty() ? fallback : v;
}

int numberOr(const std::string& text, int fallback) {
    try {
        return text.empty() ? fallback : std::stoi(text);
    } catch (...) {
        return fallback;
    }
}

}  // namespace

bool printGridReport(const GridReportRequest& r) {
    if (!r.grid || !r.sheet) return false;
    if (r.grid->rowCount() <= 1) {
        rt::messageBox(kNothingToPrint, kNothingToPrintTitle);
        return false;
    }
    rt::ReportSheet& sheet = *r.sheet;
    sheet.setSource(r.sourceName);
    sheet.setProvider(r.providerName);
    const int cols = r.grid->colCount();
    const bool subHeader = r.layout == 2;
    const int firstGridRow = subHeader ? 3 : 2;
    sheet.setSize(firstGridRow - 1 + r.grid->rowCount(), cols);

    sheet.setText(1, 1, keyOr(r, "标题", r.title));
    if (cols > 1) sheet.merge({1, 1, 1, cols});
    sheet.setAlignment({1, 1, 1, cols}, 5);
    if (subHeader) {
        const auto place = [&](const std::string& text, int from, int to) {
            if (text.empty() || to <= 0 || from > to || from > cols) return;
            to = std::min(to, cols);
            sheet.setText(2, from, text);
            if (to > from) sheet.merge({2, from, 1, to - from + 1});
        };
        place(r.leftText, 1, r.leftBound);
        place(r.middleText, r.leftBound + 1, r.middleBound);
        place(r.rightText, r.middleBound + 1, r.rightBound);
    }
    for (int row = 0; row < r.grid->rowCount(); ++row)
        for (int col = 0; col < cols; ++col) sheet.setText(firstGridRow + row, col + 1, r.grid->text(row, col));
    sheet.setBorder({firstGridRow, 1, r.grid->rowCount(), cols}, 63);

    rt::PageSettings& page = sheet.pageSettings();
    page.setValue(rt::PageSettings::Paper, numberOr(keyOr(r, "纸型", r.paper), 9));
    page.setValue(rt::PageSettings::Orientation, numberOr(keyOr(r, "打印方向", r.orientation), 0));
    page.setValue(rt::PageSettings::MarginLeft, numberOr(keyOr(r, "左", "200"), 200));
    page.setValue(rt::PageSettings::MarginRight, numberOr(keyOr(r, "右", "100"), 100));
    page.setValue(rt::PageSettings::MarginTop, numberOr(keyOr(r, "上", "200"), 200));
    page.setValue(rt::PageSettings::MarginBottom, numberOr(keyOr(r, "下", "120"), 120));
    return true;
}

bool showReportAsSectionSays(const rt::ReportSheet& sheet, const std::string& settingsFile,
                             const std::string& section, const std::string& jobName) {
    const std::string preview = rt::IniFile::read(settingsFile, section, "预览", "真");
    if (preview == "真") return rt::printSink().previewSheet(sheet, jobName);
    if (preview == "假") return rt::printSink().printSheet(sheet, 1, jobName);
    return false;
}

QWidget* openPrintOnlySettings(const PrintOnlySettingsRequest& r) {
    auto* w = new rt::Window(r.window);
    w->setObjectName("打印设置窗口");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setCaption(r.caption);
    auto* layout = new QVBoxLayout(w);
    auto* label = rt::makeControl<QLabel>(w, "提示标签", {}, (r.section + "：" + r.title).c_str());
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    w->resize(360, 160);
    w->loadWindow(r.window, false);
    return w;
}

}  // namespace common
