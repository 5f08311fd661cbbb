/*
 * Runs the core's first-run setup and returns its outcome through common::showResult.
 */
#include "app/ui/first_run.h"

#include "common/ui/show_result.h"

namespace app {

bool runFirstRunSetupIfNeeded(const MainContext& ctx, std::string* error) {
    return common::showResult(setUpDataRootIfNeeded(ctx, error));
}

}  // namespace app
