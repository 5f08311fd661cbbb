#pragma once
// A data root after first-run setup (see the core fixture), with the module launchers put back
// after each test.

#include "../core/data_root_fixture.h"
#include "app/ui/launchers.h"
#include "app/ui/login_window.h"
#include "support/ui_test.h"

namespace apptest {

class SetUpRoot : public DataRoot {
protected:
    void SetUp() override {
        DataRoot::SetUp();
        app::restoreModuleLaunchers();
    }
    void TearDown() override {
        app::restoreModuleLaunchers();
        DataRoot::TearDown();
    }
};

}  // namespace apptest
