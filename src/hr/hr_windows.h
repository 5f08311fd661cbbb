#pragma once
// The HR area's public windows; only window code and the application include it: the module
// entry, the roster window and the slots the roster's settings buttons and card actions open.

#include <functional>

#include "common/core/module_context.h"
#include "hr/hr.h"
#include "hr/ui/roster_column_visibility_window.h"
#include "hr/ui/roster_field_design_window.h"
#include "hr/ui/roster_query_window.h"
#include "hr/ui/roster_window.h"

namespace hr {

// Opens the roster window ("花名册") on the module context, without a parent, not modal, maximised;
// returns it. It deletes itself when closed.
RosterWindow* openHrModule(const common::ModuleContext& ctx);

// The windows the roster opens beside its own: each is given the roster window, modal over it.
struct RosterSlots {
    std::function<void(RosterWindow&)> fieldDesign;  // 设置栏目
    std::function<void(RosterWindow&)> cardDesign;   // 设置卡片
    std::function<void(RosterWindow&)> departments;  // 设置部门
    std::function<void(RosterWindow&)> options;      // 设置选填内容
    // 新建 (newEmployee true: the new empty last row) and 修改 (the employee at the cursor).
    std::function<void(RosterWindow&, bool newEmployee)> cardEditor;
};
RosterSlots& rosterSlots();

}  // namespace hr
