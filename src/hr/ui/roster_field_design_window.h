#pragma once
// RosterFieldDesignWindow (人事栏目设计): the fixed fields, the typed table fields in a grid and
// the clause fields; 保存 checks the design, asks before values would be lost, rebuilds the
// roster and refills the roster window.

#include <string>
#include <vector>

#include "common/ui/unsaved_input.h"
#include "hr/core/field_design.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QPushButton;

namespace rt {
class Grid;
class ListBox;
}

namespace hr {

class RosterWindow;

class RosterFieldDesignWindow : public rt::Window, public common::UnsavedInput {
    Q_OBJECT
public:
    explicit RosterFieldDesignWindow(RosterWindow& roster, QWidget* parent = nullptr);

    rt::Grid& fieldGrid() { return *grid_; }
    rt::ListBox& clauseList() { return *clauses_; }
    rt::ListBox& fixedList() { return *fixed_; }
    QLineEdit& clauseEdit() { return *clauseEdit_; }

    void loadFieldDesign();
    void addRow();
    void deleteRow();
    void addClause();
    void renameClause();
    void deleteClause();
    // The design shown in the window.
    FieldDesign shownDesign() const;
    // 保存: true when the roster was rebuilt.
    bool saveFieldDesign();
    // Replaces the copy of the table files (tests force a failed swap with it).
    void setTableFileCopy(TableFileCopy copy) { copy_ = std::move(copy); }
    // The fields or clauses differ from the design loaded or last saved into the roster.
    bool holdsUnsavedInput() const override;

protected:
    bool queryClose() override;

private:
    void checkEditedName(int row, int col);
    std::vector<std::string> designTexts() const;
    std::vector<std::string> atRest_;

    RosterWindow& roster_;
    rt::Grid* grid_ = nullptr;
    rt::ListBox *fixed_ = nullptr, *clauses_ = nullptr;
    QLineEdit* clauseEdit_ = nullptr;
    std::string rememberedName_;
    TableFileCopy copy_;
};

void openRosterFieldDesign(RosterWindow& roster);

}  // namespace hr
