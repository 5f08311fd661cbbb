#include "app/tables.h"

#include "common/template_tables.h"

namespace app {

void addTemplateTables() {
    // First-run setup copies the public-parameter tree table as the empty operator-group tree.
    common::addTemplateTable({kGroupTreeTemplatePath, groupTreeTableFields(), true});
}

}  // namespace app
