#include "goods/core/tables.h"

#include "common/core/template_tables.h"

namespace goods {

void addTemplateTables() {
    common::addTemplateTable({"spk\\spkc.edb", goodsTableFields()});
    common::addTemplateTable({"spk\\cksz.edb", warehouseTableFields()});
    common::addTemplateTable({"spk\\spxl.edb", categoryTableFields()});
    common::addTemplateTable({"spk\\flsz.edb", common::treeRowFields()});
    common::addTemplateTable({"spk\\cmfl.edb", common::treeRowFields()});
    common::addTemplateTable({"spk\\spcm.edb", modelNameTableFields()});
    common::addTemplateTable({kCommissionTablePath, commissionTableFields()});
}

}  // namespace goods
