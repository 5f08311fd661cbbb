#include "app/core/tables.h"

#include "common/core/template_tables.h"

namespace app {

void addTemplateTables() {
    // First-run setup copies the public-parameter tree table as the empty operator-group tree.
    common::addTemplateTable({kGroupTreeTemplatePath, groupTreeTableFields(), true});
}

}  // namespace app
