/*
 * Decides from the flag in the module state at each call, so a refusing caller needs no message.
 */
#include "accounting/ui/setup_right.h"

#include "accounting/core/accounting_module.h"
#include "runtime/ui/dialogs.h"

namespace accounting {

bool setupRightGranted(const AccountingModule& module) {
    if (module.state.accountSetupRight) return true;
    rt::messageBox(kNoSetupRight, "", rt::kIconWarning);
    return false;
}

}  // namespace accounting
