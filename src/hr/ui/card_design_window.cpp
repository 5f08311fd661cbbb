/*
 * Lets the user reshape the registration card and write it back to its two files. The views hold
 * the working state: a command copies both sheets out with takeTemplate, changes the copy through
 * the functions of card_template.h and hands it back with putTemplate. Card and reference
 * therefore change together, and a refused merge or split leaves the views as they were. The
 * design state has to be set again after a field is placed or the card saved, because it depends
 * on which cells hold text.
 */
#include "hr/ui/card_design_window.h"


#include <algorithm>

#include "hr/ui/card_frame.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/make_control.h"
#include "runtime/ui/report_sheet_view.h"

namespace hr {

CardDesignWindow::CardDesignWindow(std::string hrFolder, std::vector<rt::FieldDef> fields, QWidget* parent)
    : rt::Window(parent), hrFolder_(std::move(hrFolder)), fields_(std::move(fields)) {
    setObjectName("CardDesignWindow");
    setCaption("人事登记卡设计");
    resize(1024, 600);
    // The separators take up positions too, so a caption's place in this list is its Button value:
    // with "" at 3, 7 and 10, 前插入列 is 4, 合并行列 is 8 and 保存 is 11. Moving a caption or separator
    // means changing the enum as well.
    frame_ = buildCardFrame(this, {"上插入行", "下插入行", "删除行", "", "前插入列", "后插入列", "删除列", "", "合并行列",
                                "分开合并", "", "保存", "预览(&C)"}, "参照表格");
    toolbar_ = frame_.toolbar;
    card_ = frame_.card;
    reference_ = frame_.reference;

    CardTemplate tmpl;
    // The result can be ignored: a sheet that fails to load comes back empty, and the window opens
    // on that.
    loadCardTemplate(hrFolder_, tmpl);
    nameCardSources(tmpl);
    setDesignState(tmpl);
    putTemplate(tmpl);

    card_->setEditorFactory([this](QWidget* parent, int row, int col) -> rt::CellEditor {
        if (row <= 1) return {};   // the title is typed, not picked
        auto* combo = rt::makeControl<rt::ComboBox>(parent, "组合框1");
        combo->setEditable(true);
        for (const auto& f : fields_) combo->add(f.name);
        // This last item has the index fields_.size(), which chooseField treats as "clear the
        // cell".
        combo->add("");
        const std::string current = card_->sheet().text(row, col);
        combo->setText(current);
        // The combo box can be gone by the time the signal or the text getter runs, so both go
        // through a guarded pointer.
        QPointer<rt::ComboBox> guard(combo);
        connect(combo, &rt::ComboBox::chosen, this, [this, guard](int index) {
            if (guard) chooseField(index);
        });
        picker_ = combo;
        return {combo, [guard] { return guard ? guard->text() : std::string(); }, {}};
    });
    connect(toolbar_, &rt::ToolBar::buttonClicked, this, [this](int index) { runCommand(index); });
    card_->setCursor(2, 2);
    onResized(width(), height());
    maximise();
}

CardTemplate CardDesignWindow::takeTemplate() const { return {card_->sheet(), reference_->sheet()}; }

void CardDesignWindow::putTemplate(const CardTemplate& tmpl) {
    const int row = card_->cursorRow(), col = card_->cursorCol();
    card_->setSheet(tmpl.card);
    reference_->setSheet(tmpl.reference);
    // The cursor is brought back inside a sheet that shrank: on row 42 of 42, deleting that row
    // leaves it on row 41.
    if (row >= 1 && col >= 1) card_->setCursor(std::min(row, tmpl.card.rowCount()), std::min(col, tmpl.card.colCount()));
}

void CardDesignWindow::runCommand(int button) {
    const int row = card_->cursorRow(), col = card_->cursorCol();
    if (button == kSave) {
        save();
        return;
    }
    if (button == kPreview) {
        card_->preview("人事登记卡");
        return;
    }
    // Saving and preview are handled above because they need no cell; what follows works at the
    // cursor.
    if (row < 1 || col < 1) return;
    CardTemplate t = takeTemplate();
    switch (button) {
    case kInsertRowAbove: insertCardRow(t, row); break;
    case kInsertRowBelow: insertCardRow(t, row + 1); break;
    case kDeleteRow: deleteCardRow(t, row); break;
    case kInsertColumnBefore: insertCardColumn(t, col); break;
    case kInsertColumnAfter: insertCardColumn(t, col + 1); break;
    case kDeleteColumn: deleteCardColumn(t, col); break;
    case kMerge:
        if (!mergeCardCells(t, card_->selectedRange())) return;
        break;
    case kSplit:
        if (!splitCardCells(t, row, col)) return;
        break;
    // Separator positions and unknown numbers end here, without touching the sheets.
    default: return;
    }
    putTemplate(t);
}

void CardDesignWindow::chooseField(int index) {
    const int row = card_->cursorRow(), col = card_->cursorCol();
    if (row < 1 || col < 1) return;
    // With 30 fields, index 29 is the last field and 30 the empty item; an index outside the
    // fields gives an empty name and code, which clears the label.
    const bool isField = index >= 0 && index < static_cast<int>(fields_.size());
    const std::string name = isField ? fields_[index].name : std::string();
    const std::string code = isField ? std::to_string(static_cast<int>(fields_[index].kind)) : std::string();
    // The picker is given the chosen name and its edit ended before the sheets are copied, so that
    // the copy is not taken in the middle of an edit.
    if (picker_) {
        if (auto* combo = qobject_cast<rt::ComboBox*>(picker_)) combo->setText(name);
        card_->finishEdit(picker_);
        picker_ = nullptr;
    }
    CardTemplate t = takeTemplate();
    placeCardField(t, row, col, name, code);
    setDesignState(t);
    putTemplate(t);
    card_->setCursor(row, col);
}

bool CardDesignWindow::save() {
    CardTemplate t = takeTemplate();
    const bool ok = saveCardTemplate(hrFolder_, t);
    // Saving left the labels read-only in t; without this step they could not be edited once the
    // sheets are back in the views.
    setDesignState(t);
    putTemplate(t);
    // A card that did not reach its files must not be reported as saved.
    rt::messageBox(ok ? "保存完成！" : "保存失败！", "", ok ? 0 : rt::kIconError);
    return ok;
}

void CardDesignWindow::onResized(int width, int height) {
    layoutCardFrame(frame_, width, height);
}

void openCardDesignWindow(const std::string& hrFolder, std::vector<rt::FieldDef> fields, QWidget* owner) {
    // The window is a local object and is destroyed when loadWindow returns, so it has to run
    // modally.
    CardDesignWindow w(hrFolder, std::move(fields));
    w.loadWindow(owner, true);
}

}  // namespace hr
