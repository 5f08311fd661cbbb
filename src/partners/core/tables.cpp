#include "partners/core/tables.h"

namespace partners {

namespace {

using K = rt::FieldKind;

}  // namespace

const common::TableDef& customerTable() {
    static const common::TableDef def{kCustomerFolder,
                                      "khsz.edb",
                                      {
                                          {kCustomerCode, K::Text, kCustomerCodeWidth},
                                          {kCustomerName, K::Text, kCustomerNameWidth},
                                          {kCustomerContact, K::Text, 20},
                                          {kCustomerLevel, K::Text, kLevelNameWidth},
                                          {kCustomerLastBill, K::Text, 30},
                                          {kCustomerCardNumber, K::Text, 30},
                                          {kCustomerAddress, K::Text, 80},
                                          {kCustomerPoints, K::Double, 0},
                                          {kCustomerCardBalance, K::Double, 0},
                                          {kCustomerPhone, K::Text, 30},
                                          {kCustomerRegion, K::Text, goods::kSalesRegionNameWidth},
                                          {kCustomerCredit, K::Double, 0},
                                          {kCustomerCardPassword, K::Text, kCardPasswordWidth},
                                          {kCustomerShortcut, K::Text, kCustomerShortcutWidth},
                                          {kCustomerDiscount, K::Double, 0},
                                      }};
    return def;
}

const std::vector<common::TemplateIndex>& customerIndexes() {
    static const std::vector<common::TemplateIndex> list = {
        {kCustomerCodeIndex, kCustomerCode}, {kCustomerNameIndex, kCustomerName}, {kCustomerRegionIndex, kCustomerRegion}};
    return list;
}

std::vector<std::string> customerIndexPaths(const std::string& customerFolder) {
    std::vector<std::string> paths;
    for (const auto& ix : customerIndexes()) paths.push_back(customerFolder.empty() ? ix.file : customerFolder + "\\" + ix.file);
    return paths;
}

bool isSecretListField(const std::string& fieldName) { return fieldName == kCustomerCardPassword; }

const common::TableDef& customerLevelTable() {
    static const common::TableDef def{kCustomerFolder,
                                      "khjb.edb",
                                      {
                                          {kLevelName, K::Text, kLevelNameWidth},
                                          {kLevelFreeBill, K::Text, 4},
                                          {kLevelDiscountAllowed, K::Text, 4},
                                          {kLevelDiscount, K::Double, 0},
                                          {kLevelCredit, K::Text, 4},
                                          {kLevelAmount, K::Double, 0},
                                          {kLevelAddOn, K::Text, 4},
                                          {kLevelAddOnRatio, K::Double, 0},
                                          {kLevelPoints, K::Text, 4},
                                          {kLevelStart, K::DateTime, 0},
                                          {kLevelEnd, K::DateTime, 0},
                                      }};
    return def;
}

const common::TableDef& pointsRuleTable() {
    static const common::TableDef def{kCustomerFolder,
                                      "jfsz.edb",
                                      {
                                          {kPointsSales, K::Double, 0},
                                          {kPointsEarned, K::Double, 0},
                                          {kPointsPaidMoney, K::Double, 0},
                                          {kPointsPaidPoints, K::Double, 0},
                                      }};
    return def;
}

void addTemplateTables() {
    common::addTemplateTable({customerTable().programPath(), customerTable().fields, true, customerIndexes()});
    for (const common::TableDef* t : {&customerLevelTable(), &salesRegionTable(), &pointsRuleTable()})
        common::addTemplateTable({t->programPath(), t->fields});
}

}  // namespace partners

using namespace partners;

CustomerRecord common::RecordCodec<CustomerRecord>::read(const rt::Row& row) {
    CustomerRecord r;
    r.code = row.text(kCustomerCode);
    r.name = row.text(kCustomerName);
    r.contact = row.text(kCustomerContact);
    r.level = row.text(kCustomerLevel);
    r.lastBillNo = row.text(kCustomerLastBill);
    r.cardNumber = row.text(kCustomerCardNumber);
    r.address = row.text(kCustomerAddress);
    r.points = row.number(kCustomerPoints);
    r.cardBalance = row.number(kCustomerCardBalance);
    r.phone = row.text(kCustomerPhone);
    r.region = row.text(kCustomerRegion);
    r.credit = row.number(kCustomerCredit);
    r.cardPassword = row.text(kCustomerCardPassword);
    r.shortcut = row.text(kCustomerShortcut);
    r.discount = row.number(kCustomerDiscount);
    return r;
}

std::vector<rt::Value> common::RecordCodec<CustomerRecord>::values(const CustomerRecord& r) {
    return {rt::Value(r.code),       rt::Value(r.name),        rt::Value(r.contact),   rt::Value(r.level),
            rt::Value(r.lastBillNo), rt::Value(r.cardNumber),  rt::Value(r.address),   rt::Value(r.points),
            rt::Value(r.cardBalance), rt::Value(r.phone),      rt::Value(r.region),    rt::Value(r.credit),
            rt::Value(r.cardPassword), rt::Value(r.shortcut),  rt::Value(r.discount)};
}

CustomerLevelRecord common::RecordCodec<CustomerLevelRecord>::read(const rt::Row& row) {
    CustomerLevelRecord r;
    r.name = row.text(kLevelName);
    r.freeBill = row.text(kLevelFreeBill);
    r.discountAllowed = row.text(kLevelDiscountAllowed);
    r.discount = row.text(kLevelDiscount);
    r.credit = row.text(kLevelCredit);
    r.amount = row.text(kLevelAmount);
    r.addOn = row.text(kLevelAddOn);
    r.addOnRatio = row.text(kLevelAddOnRatio);
    r.points = row.text(kLevelPoints);
    r.start = row.date(kLevelStart);
    r.end = row.date(kLevelEnd);
    return r;
}

std::vector<rt::Value> common::RecordCodec<CustomerLevelRecord>::values(const CustomerLevelRecord& r) {
    return {rt::Value(r.name),   rt::Value(r.freeBill), rt::Value(r.discountAllowed), rt::Value(r.discount),
            rt::Value(r.credit), rt::Value(r.amount),   rt::Value(r.addOn),           rt::Value(r.addOnRatio),
            rt::Value(r.points), rt::Value(r.start),    rt::Value(r.end)};
}
