#pragma once
// SalaryImportWindow (工资导入): loads the sheet another month saved for the current account set into
// the payroll window's sheet, so that saving it copies that month to the one the payroll window
// shows. It stays open after an import.

#include <functional>
#include <string>

#include "runtime/ui/window.h"

class QLineEdit;

namespace payroll {

inline constexpr const char* kSalaryImportCaption = "工资导入";

class SalaryImportWindow : public rt::Window {
    Q_OBJECT
public:
    using Import = std::function<void(const std::string& year, const std::string& month)>;
    explicit SalaryImportWindow(Import import, QWidget* parent = nullptr);

    // 开始导入: the year and month as typed.
    void importSalaryMonth();

private:
    Import import_;
    QLineEdit *year_ = nullptr, *month_ = nullptr;
};

}  // namespace payroll
