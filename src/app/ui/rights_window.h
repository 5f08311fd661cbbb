#pragma once
// The rights window: operators and rights of each operator group, saved as the group's record
// of the operator table. Passwords are never shown: typing into a password cell sets a new
// password for that operator, an empty cell keeps the one stored.

#include <string>
#include <vector>

#include "app/core/main_context.h"
#include "app/core/operator_rules.h"
#include "app/ui/login_window.h"
#include "common/ui/unsaved_input.h"
#include "runtime/ui/window.h"

namespace rt {
class Grid;
class Tree;
}  // namespace rt

namespace app {

struct RightsWindowContext {
    LoginContext login;         // table, password material, the operator and rights handed back
    std::string ownGroup;       // the logged-in operator's group, reloaded after every save
    int catalogueCode = kFullCatalogueCode;
};

class RightsWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit RightsWindow(RightsWindowContext& ctx, QWidget* parent = nullptr);

    // item: the tree item the selection moved to (-1: the tree's current item).
    void showGroupRights(int cause, int item = -1);
    void setAllRights(bool on);
    bool saveRights();
    void editGroupTree();
    void addOperatorRow();
    void deleteOperatorRow();
    void reloadGroupTree();

    const std::string& rightsGroupPath() const { return groupPath_; }
    // The operators (a name, or a password typed) or the ticks differ from the group as shown or
    // last saved.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    void onRightsWindowCreated();
    bool isItemRow(int row) const;
    void reselectShownGroup();
    OperatorTables tables() const;
    std::vector<std::string> groupTexts() const;
    std::vector<std::string> atRest_;

    RightsWindowContext& ctx_;
    rt::Tree* tree_ = nullptr;
    rt::Grid* names_ = nullptr;
    rt::Grid* rights_ = nullptr;
    std::string groupPath_;
    std::vector<std::string> storedHashes_;  // per data row of 姓名表, "" for a new operator
    std::vector<std::string> rowNames_;  // per data row of 权限表 (row 1 first), catalogue order
    std::vector<bool> itemRows_;         // per row of 权限表, header included: a right, not a heading
};

// Loads the window modally; afterwards the context's rights are those of the operator's own group.
void openRightsWindow(MainContext& ctx, QWidget* owner);

}  // namespace app
