#pragma once
// CardDesignWindow (人事登记卡设计): the registration card laid out by the user. Every command
// works on the card sheet and on the reference sheet alike, so that each label keeps its type
// code in the reference; a field picked over a cell makes it a label.

#include <QPointer>

#include <string>
#include <vector>

#include "hr/ui/card_frame.h"
#include "hr/ui/card_template.h"
#include "runtime/data/table_database.h"
#include "runtime/ui/window.h"


namespace rt {
class ReportSheetView;
class ToolBar;
}  // namespace rt

namespace hr {

class CardDesignWindow : public rt::Window {
    Q_OBJECT
public:
    enum Button {
        kInsertRowAbove = 0, kInsertRowBelow = 1, kDeleteRow = 2, kInsertColumnBefore = 4,
        kInsertColumnAfter = 5, kDeleteColumn = 6, kMerge = 8, kSplit = 9, kSave = 11, kPreview = 12,
    };

    // fields: the roster's fields in table order, offered by the field picker.
    CardDesignWindow(std::string hrFolder, std::vector<rt::FieldDef> fields, QWidget* parent = nullptr);

    rt::ReportSheetView& cardView() { return *card_; }
    rt::ReportSheetView& referenceView() { return *reference_; }
    rt::ToolBar& toolbar() { return *toolbar_; }
    void runCommand(int button);
    // The field picker's choice for the cursor cell: index into the field names, or the empty item
    // after them.
    void chooseField(int index);
    bool save();

protected:
    void onResized(int width, int height) override;

private:
    CardTemplate takeTemplate() const;
    void putTemplate(const CardTemplate& tmpl);

    std::string hrFolder_;
    std::vector<rt::FieldDef> fields_;
    CardFrame frame_;
    rt::ToolBar* toolbar_ = nullptr;
    rt::ReportSheetView* card_ = nullptr;
    rt::ReportSheetView* reference_ = nullptr;
    QPointer<QWidget> picker_;   // the field picker while one is open
};

// Opens the designer modally over owner, on the card files of the HR folder.
void openCardDesignWindow(const std::string& hrFolder, std::vector<rt::FieldDef> fields, QWidget* owner);

}  // namespace hr
