#include "maintenance/ui/demo_data_window.h"

#include <QPointer>
#include <QProgressBar>

#include "common/ui/show_result.h"
#include "maintenance/maintenance_windows.h"
#include "maintenance/ui/work_progress.h"
#include "runtime/data/paths.h"
#include "runtime/ui/app_runtime.h"
#include "runtime/ui/make_control.h"

namespace maintenance {

DemoDataWindow::DemoDataWindow(QWidget* parent) : rt::Window(parent) {
    setObjectName("DemoDataWindow");
    setCaption("加载演示数据");
    resize(200, 38);
    setStartPosition(2);
    bar_ = rt::makeControl<QProgressBar>(this, "进度条1", {8, 9, 184, 20});
    bar_->setRange(0, 100);
    bar_->setValue(0);
}

bool DemoDataWindow::seed(const DemoDataPlaces& places, const std::string& password, int editionCode) {
    common::RuleResult result;
    // The run repaints between its steps, and a repaint can see the window go with its owner:
    // nothing of it is touched afterwards once it is gone.
    const QPointer<DemoDataWindow> self(this);
    running_ = true;
    {
        // The seeding reports each record it writes, a few thousand in a fraction of a second:
        // the bar moves a twentieth of its width at a time.
        WorkProgress progress(bar_, {}, {}, kDemoBarStep);
        DemoDataRun run;
        run.random = [](int low, int high) { return rt::randomInt(low, high); };
        run.progress = [&progress](int done, int total) { progress.step(done, total); };
        run.editionCode = editionCode;
        rt::TableSession session;
        result = generateDemoData(session, places, password, run);
    }
    if (self) running_ = false;
    if (!result.ok) common::showResult(result);
    return result.ok;
}

bool openDemoDataWindow(const std::string& tablePassword, const std::string& supplierFolder,
                        const std::string& booksFolder, const std::string& customerFolder,
                        const std::string& goodsFolder, int editionCode, QWidget* owner) {
    DemoDataPlaces places;
    places.root = rt::dataRoot();
    places.supplierFolder = supplierFolder;
    places.booksFolder = booksFolder;
    places.customerFolder = customerFolder;
    places.goodsFolder = goodsFolder;
    return openDemoDataWindow(tablePassword, places, editionCode, owner);
}

bool openDemoDataWindow(const std::string& tablePassword, const DemoDataPlaces& places, int editionCode,
                        QWidget* owner) {
    // The run is its own modal loop: the window blocks the others while it repaints between steps
    // (clicks and keys are never run meanwhile), then goes.
    QPointer<DemoDataWindow> window = new DemoDataWindow(owner);
    window->setWindowModality(Qt::ApplicationModal);
    window->showWindow();
    const bool ok = window->seed(places, tablePassword, editionCode);
    if (window) window->destroyWindow();
    return ok;
}

}  // namespace maintenance
