/*
 * Takes a year and a month as text and passes them to the callback given at construction. The
 * loading itself is the callback's work; this window neither checks the text nor learns the
 * outcome.
 */
#include "payroll/ui/salary_import_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "runtime/ui/make_control.h"

namespace payroll {

SalaryImportWindow::SalaryImportWindow(Import import, QWidget* parent)
    : rt::Window(parent), import_(std::move(import)) {
    setObjectName("SalaryImportWindow");
    setCaption(kSalaryImportCaption);
    setFixedSize(380, 250);
    rt::makeControl<QLabel>(this, "标签1", {60, 50, 90, 24}, "导入年度：");
    year_ = rt::makeControl<QLineEdit>(this, "年框", {156, 50, 150, 24});
    rt::makeControl<QLabel>(this, "标签2", {60, 94, 90, 24}, "导入月份：");
    month_ = rt::makeControl<QLineEdit>(this, "月框", {156, 94, 150, 24});
    auto* start = rt::makeControl<QPushButton>(this, "按钮1", {136, 160, 108, 32}, "开始导入");
    connect(start, &QPushButton::clicked, this, [this] { importSalaryMonth(); });
}

// An empty callback makes the button do nothing. Only outer spaces are removed, so a blank box
// arrives as an empty string.
void SalaryImportWindow::importSalaryMonth() {
    if (import_) import_(year_->text().trimmed().toStdString(), month_->text().trimmed().toStdString());
}

}  // namespace payroll
