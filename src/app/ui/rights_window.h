#pragma once
// The rights window: operators and rights of each operator group, saved as the group's record
// of the operator table. Passwords are never shown: typing into a password cell sets a new
// password for that operator, an empty cell keeps the one stored.

#include <string>
#include <vector>

#include "app/ui/login_window.h"
#include "app/core/main_context.h"
#include "runtime/ui/window.h"

namespace rt {
class Grid;
class Tree;
}  // namespace rt

namespace app {

struct RightsWindowContext {
    LoginContext login;         // table, password material, the operator and rights handed back
    std::string ownGroup;       // the logged-in operator's group, reloaded after every save
    int catalogueCode = 11;
};

// The flags of a stored record laid onto the catalogue's rows by right name, so a record written
// with an older catalogue cannot grant a right to its neighbour. Rows without a stored name stay
// unchecked.
std::vector<bool> flagsByName(const std::vector<std::string>& catalogueRows,
                              const std::vector<std::string>& storedNames, const std::vector<std::string>& storedFlags);

class RightsWindow : public rt::Window {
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

private:
    void onRightsWindowCreated();
    bool isItemRow(int row) const;

    RightsWindowContext& ctx_;
    rt::Tree* tree_ = nullptr;
    rt::Grid* names_ = nullptr;
    rt::Grid* rights_ = nullptr;
    std::string groupPath_;
    std::vector<std::string> storedHashes_;  // per data row of 姓名表, "" for a new operator
};

// Loads the window modally; afterwards the context's rights are those of the operator's own group.
void openRightsWindow(MainContext& ctx, QWidget* owner);

}  // namespace app
