/*
 * Puts up a rule's notices one after another and passes its verdict through unchanged.
 */
#include "common/ui/show_result.h"

#include "runtime/ui/dialogs.h"

namespace common {

bool showResult(const RuleResult& result) {
    for (const Notice& n : result.notices) rt::messageBox(n.text, n.title, static_cast<int>(n.icon));
    return result.ok;
}

}  // namespace common
