#pragma once
// The dialogs that modules lend each other. A module never includes another module's windows: the
// application implements this interface once (app/ui/module_wiring.cpp) and hands it to every
// module in its ModuleContext. Tests hand a recorder instead; a call that the recorder does not
// take fails loudly, as an unfilled window slot does.

#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/core/module_context.h"
#include "common/core/tree_rows.h"
#include "common/ui/window_slot.h"

class QWidget;

namespace rt {
class TableSession;
class Tree;
}  // namespace rt

namespace common {

// Opening the tree editor over a tree-row table.
struct TreeEditorRequest {
    std::string tablePath;
    std::string password;
    QPointer<QWidget> ownerWindow;
    QPointer<rt::Tree> ownerTree;  // reloaded from the table when the editor closes
    // 1: the editor opens and closes the table around each use; 0: the opener keeps it open in
    // `session` for as long as the editor is open.
    int openFlag = 1;
    rt::TableSession* session = nullptr;
    int reloadFlag = 1;
    std::string title;
    // Runs after a successful save with the items renamed by it, so tables that refer to items by
    // path can follow.
    std::function<bool(const TreeRenames&)> afterSave;
};

class SharedDialogs {
public:
    virtual ~SharedDialogs() = default;
    // The window that owns a module's first window (the main window); null when there is none.
    virtual QWidget* mainWindow() const = 0;
    // The tree editor, not modal, over the request's table.
    virtual void openTreeEditor(TreeEditorRequest request) = 0;
    // The statistics the commission module keeps, opened for the statistics entry: 3 the
    // commission statistics of the active scheme, 4 the business add-on statistics. The
    // commission module checks its scheme and says when the statistics are closed.
    virtual void openCommissionStatistics(const ModuleContext& ctx, int type) {
        (void)ctx;
        (void)type;
        reportUnfilledSlot("common::SharedDialogs::openCommissionStatistics");
    }
    // The cashier windows the statistics entry opens, not modal: 2 the collection history, 4 the
    // shift hand-over.
    virtual void openCashierWindow(const ModuleContext& ctx, int kind) {
        (void)ctx;
        (void)kind;
        reportUnfilledSlot("common::SharedDialogs::openCashierWindow");
    }
};

// The owner of a module's first window: the main window of the context's dialogs.
inline QWidget* ownerWindow(const ModuleContext& ctx) { return ctx.dialogs ? ctx.dialogs->mainWindow() : nullptr; }

}  // namespace common
