#pragma once
// A data root after first-run setup (see the core fixture), with the launchers back to the
// stand-ins after each test.

#include "../core/data_root_fixture.h"
#include "app/ui/launchers.h"
#include "app/ui/login_window.h"
#include "support/ui_test.h"

namespace apptest {

class SetUpRoot : public DataRoot {
protected:
    void SetUp() override {
        DataRoot::SetUp();
        app::restoreStandInLaunchers();
    }
    void TearDown() override {
        app::restoreStandInLaunchers();
        DataRoot::TearDown();
    }
};

}  // namespace apptest
