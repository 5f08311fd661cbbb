#include "bills/core/tables.h"

#include "common/core/template_tables.h"
#include "runtime/data/file_ops.h"

namespace bills {

namespace {

using K = rt::FieldKind;

std::vector<rt::FieldDef> heldBillFields() {
    return {
        {kHeldDate, K::DateTime, 0}, {kHeldNumber, K::Text, kBillNumberWidth}, {kHeldHeader, K::Memo, 0},
        {kHeldContent, K::Memo, 0},  {kHeldParty, K::Text, kPartyWidth},       {kHeldExpiry, K::DateTime, 0},
        {kHeldDeposit, K::Double, 0}, {kHeldState, K::Int32, 0},               {kHeldOpinion, K::Text, 100},
    };
}

}  // namespace

const common::TableDef& heldBillTable() {
    static const common::TableDef def{kSalesDocFolder, kHeldBillFile, heldBillFields()};
    return def;
}

const common::TableDef& heldBillTableIn(const std::string& docFolderName) {
    static const common::TableDef purchase{kPurchaseDocFolder, kHeldBillFile, heldBillFields()};
    return docFolderName == kPurchaseDocFolder ? purchase : heldBillTable();
}

const common::TableDef& keptHeaderTable() {
    static const common::TableDef def{kSalesDocFolder,
                                      kKeptHeaderFile,
                                      {
                                          {kKeptDate, K::DateTime, 0},
                                          {kKeptMonth, K::Int32, 0},
                                          {kKeptNumber, K::Text, kBillNumberWidth},
                                          {kKeptParty, K::Text, kPartyWidth},
                                          {kKeptWarehouse, K::Text, 30},
                                          {kKeptRegion, K::Text, 30},
                                          {kKeptAmount, K::Double, 0},
                                          {kKeptProfit, K::Double, 0},
                                          {kKeptCommissionPerson, K::Text, kStaffNameWidth},
                                          {kKeptCommissionSum, K::Double, 0},
                                          {kKeptContent, K::Memo, 0},
                                          {kKeptSummary, K::Memo, 0},
                                          {kKeptSettlement, K::Memo, 0},
                                          {kKeptExpiry, K::DateTime, 0},
                                          {kKeptDeposit, K::Double, 0},
                                          {kKeptApproval, K::Int32, 0},
                                          {kKeptAssociate, K::Text, kStaffNameWidth},
                                          {kKeptFreight, K::Double, 0},
                                      }};
    return def;
}

const common::TableDef& keptLineTable() {
    static const common::TableDef def{kSalesDocFolder,
                                      kKeptLineFile,
                                      {
                                          {kKeptDate, K::DateTime, 0},
                                          {kKeptMonth, K::Int32, 0},
                                          {kKeptNumber, K::Text, kBillNumberWidth},
                                          {kKeptParty, K::Text, kPartyWidth},
                                          {kKeptWarehouse, K::Text, 30},
                                          {kKeptGoodsCode, K::Text, 20},
                                          {kKeptActualCode, K::Text, 40},
                                          {kKeptGoodsName, K::Text, 40},
                                          {kKeptColour, K::Text, 30},
                                          {kKeptSize, K::Text, 30},
                                          {kKeptQuantity, K::Double, 0},
                                          {kKeptUnit, K::Text, 20},
                                          {kKeptUnitPrice, K::Double, 0},
                                          {kKeptAmount, K::Double, 0},
                                          {kKeptProfit, K::Double, 0},
                                          {kKeptCategory, K::Memo, 0},
                                          {kKeptCommissionPerson, K::Text, kStaffNameWidth},
                                          {kKeptCommissionRatio, K::Double, 0},
                                          {kKeptCommissionAmount, K::Double, 0},
                                          {kKeptCommissionLink, K::Text, kStaffNameWidth},
                                          {kKeptItemNumber, K::Text, 40},
                                      }};
    return def;
}

std::string keptHeaderPath(const std::string& docFolder, const std::string& yearLetters) {
    return docFolder + "\\" + yearLetters + kKeptHeaderFile;
}

std::string keptLinePath(const std::string& docFolder, const std::string& yearLetters) {
    return docFolder + "\\" + yearLetters + kKeptLineFile;
}

bool ensureKeptBillTables(rt::TableSession& session, const std::string& docFolder, const std::string& yearLetters,
                          const std::string& password) {
    const std::pair<std::string, const common::TableDef*> tables[] = {
        {keptHeaderPath(docFolder, yearLetters), &keptHeaderTable()},
        {keptLinePath(docFolder, yearLetters), &keptLineTable()},
    };
    for (const auto& [path, def] : tables) {
        if (rt::exists(path)) continue;
        // A new table has no password; it gets the module's table password like every bill table.
        const bool ok = session.createTable(path, def->fields) && session.open(path, "") &&
                        (password.empty() || session.setPassword(password));
        session.close(path);
        if (!ok) return false;
    }
    return true;
}

std::vector<std::string> keptBillNumbers(rt::TableSession& session, const std::string& headerPath,
                                         const std::string& password, std::string* error) {
    std::vector<std::string> numbers;
    if (!common::walkTableIfAny(session, headerPath, password, {kKeptNumber},
                                [&](const rt::Row& row) { numbers.push_back(row.text(kKeptNumber)); }, error))
        numbers.clear();
    return numbers;
}

const common::TableDef& commissionPersonTable() {
    static const common::TableDef def{
        kHrFolder, "tcyg.edb", {{kStaffName, K::Text, kStaffNameWidth}, {kCommissionScheme, K::Text, 30}}};
    return def;
}

const common::TableDef& addOnRatioTable() {
    static const common::TableDef def{kCommissionFolder,
                                      "fcbl.edb",
                                      {
                                          {"分成类别", K::Text, 20},
                                          {"起点", K::Text, 20},
                                          {"最高", K::Text, 20},
                                          {kAddOnReduction, K::Text, 20},
                                          {kAddOnShare, K::Text, 20},
                                      }};
    return def;
}

const common::TableDef& addOnLinkTable() {
    static const common::TableDef def{kCommissionFolder,
                                      "glyg.edb",
                                      {
                                          {"附加对象名称", K::Text, kStaffNameWidth},
                                          {"相关提成人", K::Text, kStaffNameWidth},
                                          {"分成方式", K::Text, 20},
                                      }};
    return def;
}

void addTemplateTables() {
    // The roster and the handler list belong to the HR area, which registers them.
    for (const common::TableDef* t :
         {&heldBillTable(), &heldBillTableIn(kPurchaseDocFolder), &common::moneyInReconcileTable(),
          &common::moneyOutReconcileTable(), &commissionPersonTable(), &addOnRatioTable(),
          &addOnLinkTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

common::RuleResult appendRows(const rt::TableBatch& batch, rt::TableSession& session,
                              const std::vector<std::vector<rt::Value>>& rows, const std::function<void()>& appended) {
    return common::appendRowsInBatch(batch, session, rows, appended);
}

}  // namespace bills

bills::HeldBillRecord common::RecordCodec<bills::HeldBillRecord>::read(const rt::Row& row) {
    using namespace bills;
    HeldBillRecord r;
    r.date = row.date(kHeldDate);
    r.number = row.text(kHeldNumber);
    r.header = row.text(kHeldHeader);
    r.content = row.text(kHeldContent);
    r.party = row.text(kHeldParty);
    r.expiry = row.date(kHeldExpiry);
    r.deposit = row.number(kHeldDeposit);
    r.state = row.integer(kHeldState);
    r.opinion = row.text(kHeldOpinion);
    return r;
}

std::vector<rt::Value> common::RecordCodec<bills::HeldBillRecord>::values(const bills::HeldBillRecord& r) {
    return {rt::Value(r.date),    rt::Value(r.number),  rt::Value(r.header),
            rt::Value(r.content), rt::Value(r.party),   rt::Value(r.expiry),
            rt::Value(r.deposit), rt::Value(r.state),   rt::Value(r.opinion)};
}
