/*
 * Fills the tables with random sample records, one step after another, and stops at the first step
 * that fails. A step builds its rows in memory or during the write and hands them to
 * Seeder::write, which puts each table in a batch of its own, so tables finished before a failure
 * keep their new content. Later steps depend on earlier ones: employees hang on the department
 * tree, detail accounts on the partners just drawn, commission data on the regions and the roster.
 * The Seeder carries the session, the progress count and the error text through all of them.
 */
#include "maintenance/core/demo_data.h"

#include <algorithm>
#include <optional>

#include "accounting/accounting.h"
#include "bills/bills.h"
#include "common/core/commission_scheme.h"
#include "common/core/table_store.h"
#include "common/core/text_items.h"
#include "goods/goods.h"
#include "hr/hr.h"
#include "maintenance/core/demo_word_lists.h"
#include "partners/partners.h"
#include "runtime/data/date_time.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/pinyin.h"
#include "runtime/data/text_helpers.h"

namespace maintenance {

namespace {

using common::RuleResult;

// The first-level accounts the partners' detail accounts sit under.
constexpr const char* kPayables = "应付账款";
constexpr const char* kReceivables = "应收账款";
// Partner codes are these starts plus the position of the record, so the first supplier is 900000
// and the second 900001, while customers count from 800000. Fewer than 100000 customers keep the
// two ranges apart.
constexpr int kSupplierCodeStart = 900000;
constexpr int kCustomerCodeStart = 800000;
constexpr int kRegionCodeStart = 10001;
constexpr int kEmployeeNumberStart = 10000;
constexpr int kEmployeesPerLeaf = 3;
constexpr int kSupplierBrands = 4, kCustomerBrands = 3, kPartnerTrades = 5;
// The second goods record gives the header of the one per-parameter commission sample.
constexpr int kMatrixGoodsRecord = 2;
constexpr const char* kPerParameter = "真";

// Customers take their region by the position of their trade, so this list needs at least
// kPartnerTrades names. Its order also fixes the region codes, 10001 for 东区 to 10005 for 中心区.
const std::vector<std::string> kRegionNames = {"东区", "南区", "西区", "北区", "中心区"};
const std::vector<std::string> kRatios = {"0.05", "0.055", "0.06", "0.065", "0.07", "0.075", "0.08", "0.085"};
// Level, region and discount of a customer by the position of its trade.
const std::vector<std::string> kLevelNames = {"一级会员", "二级会员", "三级会员", "四级会员", "五级会员"};
// The same five figures stand as text in the rows of seedLevels. Change both together, or a
// customer's discount no longer agrees with that of its level.
const std::vector<double> kLevelDiscounts = {0.75, 0.8, 0.85, 0.9, 0.95};
// Records are parted by "&" and their items by "!". Each record has four "!" marks and so five
// positions, where nothing between two marks means an empty item that holds its column. The five
// records are also counted as a plain 5 in plannedSteps.
constexpr const char* kAddOnRatios =
    "固定比例!!!0.8!0.03&分段比例1!100!1000!!0.02&分段比例2!1000!3000!!0.03&分段比例3!3000!6000!!0.04&"
    "分段比例4!6000!10000000!!0.06";

// Takes out blanks inside the text as well as at its ends, so "A B " becomes "AB". Composed
// partner names need this because the word lists may carry stray blanks.
std::string withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

std::string trimmed(const std::string& text) { return common::trimSpaces(text); }

// Holds what every step needs: the session, the draws, the bar and the error of the step that
// failed.
class Seeder {
public:
    // The session, the password and the run are kept as references, so they must outlive the
    // Seeder. generateDemoData keeps it as a local beside its own parameters, which meets this.
    Seeder(rt::TableSession& session, const std::string& password, const DemoDataRun& run, int total)
        : session_(session), password_(password), run_(run), total_(total) {}

    int random(int low, int high) { return run_.random(low, high); }
    // Draws a position from 1 to the size and shifts it to an index from 0. The list must not be
    // empty, and the result refers into the list, so it must be used while the list still exists.
    template <class List>
    const auto& pick(const List& list) {
        return list[static_cast<size_t>(random(1, static_cast<int>(list.size())) - 1)];
    }
    std::string number(int low, int high) { return std::to_string(random(low, high)); }

    // The total is an estimate made before the run, so the reported count is capped at it: with
    // 100 planned and 103 done the bar is told 100 of 100.
    void tick(int steps = 1) {
        done_ += steps;
        if (run_.progress) run_.progress(std::min(done_, total_), total_);
    }

    // The table's write, in one batch. body appends through the table owner's routine, inside the
    // batch; false from it (or from the open, the empty or the commit) keeps the table as it was
    // and the session's error text.
    bool write(const std::string& path, bool emptyFirst, const std::function<bool(const rt::TableBatch&)>& body,
               const std::vector<std::string>& indexes = {}) {
        if (!session_.open(path, password_, indexes)) return fail();
        bool ok = false;
        {
            // The inner block ends the batch before the table is closed below. The conditions run
            // from left to right, so the table is emptied only inside an active batch and the
            // commit is reached only after body has returned true. The error text is read here
            // because closing could replace it.
            rt::TableBatch batch = session_.batch();
            ok = batch.active() && (!emptyFirst || session_.empty()) && body(batch) && batch.commit();
            if (!ok) error_ = session_.lastError();
        }
        session_.close(path);
        // A body can return false without the session having an error. This text makes sure
        // failure() still has something to show.
        if (!ok && error_.empty()) error_ = "无法写入 " + path;
        return ok;
    }
    // Returns false so that a step can record the error and leave in one statement, as in "return
    // s.fail();". The fallback text covers a session that gives no reason.
    bool fail() {
        error_ = session_.lastError();
        if (error_.empty()) error_ = "数据表操作失败";
        return false;
    }
    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }
    RuleResult failure() const { return RuleResult::failure(error_, common::NoticeIcon::Error); }
    // A bar step for each record an owner's routine appends.
    std::function<void()> ticker() {
        return [this] { tick(); };
    }

    rt::TableSession& session() { return session_; }
    const std::string& password() const { return password_; }

private:
    rt::TableSession& session_;
    const std::string& password_;
    const DemoDataRun& run_;
    int total_, done_ = 0;
    std::string error_;
};

// ---- Step 1 ---------------------------------------------------------------------------------

std::vector<std::vector<rt::Value>> treeValues(const std::vector<common::TreeRowRecord>& rows) {
    std::vector<std::vector<rt::Value>> values;
    for (const auto& row : rows) values.push_back(common::treeRowValues(row));
    return values;
}

// The item value is left alone here, because demoDepartmentRows numbers all rows once the tree is
// complete.
void appendDepartmentRows(std::vector<common::TreeRowRecord>& rows, int level) {
    for (const std::string& d : demoWordLists().departments) {
        common::TreeRowRecord r;
        r.title = trimmed(d);
        r.level = level;
        rows.push_back(r);
    }
}

bool seedDepartments(Seeder& s, const DemoDataPlaces& places) {
    const std::vector<std::vector<rt::Value>> rows = treeValues(demoDepartmentRows());
    return s.write(hr::departmentTable().pathIn(places.hrFolder()), true, [&](const rt::TableBatch& batch) {
        return bool(hr::appendRows(batch, s.session(), rows, s.ticker()));
    });
}

// ---- Step 2 ---------------------------------------------------------------------------------

rt::DateTime yearsAgo(Seeder& s, int low, int high) { return rt::addYears(rt::today(), -s.random(low, high)); }

// Each field is drawn on its own, so the values need not fit each other: age, start of work and
// entry into the firm are independent. Only the number and the department come from the caller.
hr::Employee demoEmployee(Seeder& s, int number, const std::string& department) {
    const DemoWordLists& w = demoWordLists();
    hr::Employee e;
    e.set(hr::kEmployeeFileNumber, rt::Value(std::to_string(number)));
    e.set(hr::kStaffName, rt::Value(s.pick(w.namePools[0]) + s.pick(w.namePools[1]) + s.pick(w.namePools[2])));
    auto one = [&](const char* field, const std::vector<std::string>& values) { e.set(field, rt::Value(s.pick(values))); };
    e.set(hr::kDepartment, rt::Value(department));
    one("在职职位", {"经理", "出纳", "采购", "会计", "文秘", "工人"});
    one("文化程度", {"本科", "博士", "研究生", "中专", "高中", "小学"});
    one("所学专业", {"财务", "企业管理", "营销", "心理学", "医学", "艺术"});
    one("岗位", {"管理", "工人", "财务", "营销"});
    e.set("出生年月", rt::Value(yearsAgo(s, 18, 40)));
    one("职称", {"高级", "中级", "教授", "副教授"});
    one("民族", {"汉族", "维吾尔", "壮族", "布依族", "藏族", "苗族"});
    one("婚况", {"已婚", "未婚", "离异", "丧偶"});
    one("性别", {"男", "女"});
    one("籍贯", {"湘", "赣", "黔", "京", "苏", "杭"});
    one("身高", {"1.6", "1.7", "1.8", "1.9", "1.72", "1.78"});
    one("体重", {"50kg", "55kg", "60kg", "65kg", "70kg", "63kg"});
    e.set("入党团时间", rt::Value(yearsAgo(s, 2, 6)));
    e.set("入本单位时间", rt::Value(yearsAgo(s, 1, 20)));
    e.set("参加工作时间", rt::Value(yearsAgo(s, 1, 40)));
    // Draws among the first three provinces, so the word list must hold at least that many.
    e.set("原工作单位", rt::Value(w.provinces[static_cast<size_t>(s.random(1, 3) - 1)].name));
    // The numbers are built from pieces of fixed width so that their length does not vary. Here 4,
    // 6 and 5 digits make 15, and the mobile number below has 2, 1 and 8 digits, 11 in all.
    e.set("银行帐号", rt::Value("6222" + s.number(100000, 900000) + s.number(10000, 90000)));
    e.set("养老保险帐号", rt::Value(s.number(40000, 49000) + s.number(40000, 49000)));
    e.set("医疗保险帐号", rt::Value(s.number(30000, 38000) + s.number(30000, 38000)));
    e.set("身份证号码", rt::Value(w.identityPrefix + s.number(10000000, 49000000) + s.number(40000000, 49000000)));
    e.set("手机号码", rt::Value("13" + s.number(1, 9) + s.number(10000000, 90000000)));
    std::string mail;
    for (int i = 0; i < 6; ++i) mail += w.letters[static_cast<size_t>(s.random(1, 26) - 1)];
    e.set("电子邮件", rt::Value(mail + "@" + w.mailDomain));
    e.set("住宅电话", rt::Value(w.phonePrefix + s.number(1000000, 9000000)));
    return e;
}

bool seedEmployees(Seeder& s, const DemoDataPlaces& places) {
    // The tree as the department table holds it now, walked as the tree view would show it.
    const std::string tree = hr::departmentTable().pathIn(places.hrFolder());
    if (!s.session().open(tree, s.password())) return s.fail();
    // The paths are copied out as text before the tree is closed, since the roster is written
    // through the same session afterwards.
    const std::vector<std::string> leaves = leafDepartmentPaths(common::readTreeRows(s.session()));
    s.session().close(tree);

    const std::string roster = hr::rosterTable().pathIn(places.hrFolder());
    // The store works on the same session and path that write opens, so its appends run while that
    // batch is active and an append that fails keeps the old roster.
    hr::EmployeeStore store(s.session(), roster, s.password());
    // The number runs on across departments: the first leaf gets 10000 to 10002, the second starts
    // at 10003. It is not reset per leaf, which keeps file numbers unique.
    int number = kEmployeeNumberStart;
    return s.write(roster, true, [&](const rt::TableBatch&) {
        for (const std::string& path : leaves)
            for (int i = 0; i < kEmployeesPerLeaf; ++i) {
                if (!store.append(demoEmployee(s, number++, path))) return false;
                s.tick();
            }
        return true;
    });
}

// ---- Steps 3 to 5 ---------------------------------------------------------------------------

bool seedSupplierCategories(Seeder& s, const DemoDataPlaces& places) {
    std::vector<common::TreeRowRecord> rows;
    for (const DemoProvince& p : demoWordLists().provinces) {
        common::TreeRowRecord province;
        province.title = trimmed(p.name);
        // rows is still empty only for the first province, so that one gets flag 3 and the later
        // ones 2. Cities keep the record's default flag.
        province.flag = rows.empty() ? 3 : 2;
        rows.push_back(province);
        for (const std::string& city : p.cities) {
            common::TreeRowRecord r;
            r.title = trimmed(city);
            r.level = 2;
            rows.push_back(r);
        }
    }
    // Numbering waits until all rows are in place and counts provinces and cities together in tree
    // order: the first province is 1, its first city 2.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].itemValue = static_cast<int>(i) + 1;
    const std::vector<std::vector<rt::Value>> values = treeValues(rows);
    return s.write(partners::supplierCategoryTable().pathIn(places.supplierFolder), true,
                   [&](const rt::TableBatch& batch) {
                       return bool(partners::appendRows(batch, s.session(), values, s.ticker()));
                   });
}

// A supplier's or customer's phone, contact and address, drawn alike for both.
std::string demoContact(Seeder& s) { return s.pick(demoWordLists().surnames) + rt::upperNumeral(s.random(1, 9)); }
// Two drawn parts of 3 and 8 digits always give an 11-digit number.
std::string demoPhone(Seeder& s) { return s.number(130, 139) + s.number(22222222, 88888888); }
std::string demoAddress(Seeder& s, const std::string& province, const std::string& city, const std::string& brand) {
    return withoutBlanks(province + city + brand) + "大道" + s.number(1, 200) + "号";
}

// What the detail-account step after a partner step needs of each partner appended.
struct PartnerAccount {
    // The name must be exactly the one stored in the partner record, because it becomes the name
    // of the detail account.
    std::string name;
    double amount = 0;
};

// Builds one supplier for each city, brand and trade, which makes 4 x 5 = 20 per city. accounts is
// filled only on success, and seedPartnerAccounts then turns it into the rows under 应付账款.
bool seedSuppliers(Seeder& s, const DemoDataPlaces& places, std::vector<PartnerAccount>& accounts) {
    const DemoWordLists& w = demoWordLists();
    using Codec = common::RecordCodec<partners::SupplierRecord>;
    return s.write(partners::supplierTable().pathIn(places.supplierFolder), true, [&](const rt::TableBatch& batch) {
        std::vector<std::vector<rt::Value>> rows;
        std::vector<PartnerAccount> drawn;
        for (const DemoProvince& p : w.provinces)
            for (const std::string& c : p.cities)
                for (int b = 0; b < kSupplierBrands; ++b)
                    for (int t = 0; t < kPartnerTrades; ++t) {
                        const std::string& brand = w.brands[static_cast<size_t>(b)];
                        const std::string& trade = w.trades[static_cast<size_t>(t)];
                        // One draw serves both the credit field and the detail account, so the two
                        // amounts agree for each supplier.
                        const int amount = s.random(900, 6880);
                        partners::SupplierRecord r;
                        // drawn has not yet received this supplier, so its size is the supplier's
                        // position from 0. The code must therefore be made before the push_back
                        // below.
                        r.code = std::to_string(kSupplierCodeStart + static_cast<int>(drawn.size()));
                        r.name = withoutBlanks(p.name + c + brand + trade) + "供货公司";
                        r.shortcut = partInitials({p.name, c, brand, trade});
                        r.contact = demoContact(s);
                        r.phone = demoPhone(s);
                        r.lastBillNo = "CG2010" + s.number(1, 12) + s.number(1, 30);
                        r.credit = std::to_string(amount);
                        r.address = demoAddress(s, p.name, c, brand);
                        // The path joins the same trimmed titles that seedSupplierCategories gives
                        // its tree rows. With another way of trimming, the supplier would point to
                        // a category the tree does not have.
                        r.category = trimmed(p.name) + "\\" + trimmed(c);
                        rows.push_back(Codec::values(r));
                        drawn.push_back({r.name, static_cast<double>(amount)});
                    }
        // The rows go in together after the loops. When that fails accounts stays untouched, so no
        // payable row is made for a supplier that was not stored.
        if (!partners::appendRows(batch, s.session(), rows, s.ticker())) return false;
        accounts = std::move(drawn);
        return true;
    });
}

// The detail accounts under one first-level account replaced by one per partner.
bool seedPartnerAccounts(Seeder& s, const DemoDataPlaces& places, const char* firstLevel, const char* direction,
                         const std::vector<PartnerAccount>& partners) {
    std::vector<accounting::DetailAccount> details;
    for (const PartnerAccount& p : partners) details.push_back({"", "", firstLevel, p.name, p.amount, direction});
    // The table is not emptied first, because it also holds the detail accounts of other
    // first-level accounts. This runs once for payables and once for receivables, and emptying it
    // the second time would lose the rows of the first.
    return s.write(accounting::detailAccountTable().pathIn(places.booksFolder), false, [&](const rt::TableBatch& batch) {
        return bool(accounting::replaceDetailAccounts(batch, s.session(), firstLevel, details, s.ticker()));
    });
}

// ---- Steps 6 to 9 ---------------------------------------------------------------------------

bool seedRegions(Seeder& s, const DemoDataPlaces& places) {
    using Codec = common::RecordCodec<partners::SalesRegionRecord>;
    std::vector<std::vector<rt::Value>> rows;
    for (size_t i = 0; i < kRegionNames.size(); ++i)
        rows.push_back(Codec::values({static_cast<double>(kRegionCodeStart + i), kRegionNames[i]}));
    return s.write(partners::salesRegionTable().pathIn(places.customerFolder), true, [&](const rt::TableBatch& batch) {
        return bool(partners::appendRows(batch, s.session(), rows, s.ticker()));
    });
}

bool seedLevels(Seeder& s, const DemoDataPlaces& places) {
    using Codec = common::RecordCodec<partners::CustomerLevelRecord>;
    // Per level: free bill, discount allowed, discount, credit, amount, add-on, add-on ratio, points.
    const std::vector<std::vector<std::string>> columns = {
        {"可", "可", "0.75", "可", "20000", "否", "1", "可"},   {"可", "可", "0.8", "可", "1500", "否", "1", "可"},
        {"否", "可", "0.85", "可", "10000", "否", "1", "否"},   {"否", "否", "0.9", "可", "5000", "可", "0.8", "否"},
        {"否", "否", "0.95", "否", "10000", "可", "0.8", "否"},
    };
    const rt::DateTime today = rt::today();
    rt::DateTime end = today;
    // The level ends five months from today. A month past 12 wraps into the next year, then the
    // day is lowered until the date exists: 30 September gives month 14, so February of the next
    // year, and day 30 drops to 29 or 28.
    end.month += 5;
    if (end.month > 12) {
        end.month -= 12;
        ++end.year;
    }
    while (!rt::isValidDate(end.year, end.month, end.day)) --end.day;
    std::vector<std::vector<rt::Value>> rows;
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        // The values are given by position, so their order must follow the fields of
        // CustomerLevelRecord as well as the column order noted above.
        const partners::CustomerLevelRecord level{kLevelNames[i], c[0], c[1], c[2], c[3], c[4],
                                                  c[5],           c[6], c[7], today, end};
        rows.push_back(Codec::values(level));
    }
    return s.write(partners::customerLevelTable().pathIn(places.customerFolder), true, [&](const rt::TableBatch& batch) {
        return bool(partners::appendRows(batch, s.session(), rows, s.ticker()));
    });
}

// Works like seedSuppliers with three brands, so 3 x 5 = 15 customers per city. The table is
// opened together with its index files, whose paths are the last argument of write.
bool seedCustomers(Seeder& s, const DemoDataPlaces& places, std::vector<PartnerAccount>& accounts) {
    const DemoWordLists& w = demoWordLists();
    using Codec = common::RecordCodec<partners::CustomerRecord>;
    return s.write(
        partners::customerTable().pathIn(places.customerFolder), true,
        [&](const rt::TableBatch& batch) {
            std::vector<std::vector<rt::Value>> rows;
            std::vector<PartnerAccount> drawn;
            for (const DemoProvince& p : w.provinces)
                for (const std::string& c : p.cities)
                    for (int b = 0; b < kCustomerBrands; ++b)
                        for (int t = 0; t < kPartnerTrades; ++t) {
                            const std::string& brand = w.brands[static_cast<size_t>(b)];
                            const std::string& trade = w.trades[static_cast<size_t>(t)];
                            // The position of the trade also selects level, region and discount.
                            // The third trade, index 2, gives 三级会员, 西区 and 0.85, so customers of
                            // one trade share all three.
                            const auto ti = static_cast<size_t>(t);
                            const int amount = s.random(900, 6880);
                            partners::CustomerRecord r;
                            r.code = std::to_string(kCustomerCodeStart + static_cast<int>(drawn.size()));
                            r.name = withoutBlanks(p.name + c + brand + trade) + "销售公司";
                            r.contact = demoContact(s);
                            r.level = kLevelNames[ti];
                            r.lastBillNo = "PF2010" + s.number(1, 12) + s.number(1, 30);
                            r.cardNumber = "K" + r.code;
                            r.address = demoAddress(s, p.name, c, brand);
                            // Points and card balance follow from the same draw as the credit: an
                            // amount of 1000 gives 166.67 points and a balance of 500.
                            r.points = rt::roundTo(amount / 6.0, 2);
                            r.cardBalance = rt::roundTo(amount / 2.0, 2);
                            r.phone = demoPhone(s);
                            r.region = kRegionNames[ti];
                            r.credit = amount;
                            // The card password is kept only as a hash, and nobody would know a
                            // drawn one: the demonstration cards carry none.
                            r.shortcut = partInitials({p.name, c, brand, trade});
                            r.discount = kLevelDiscounts[ti];
                            rows.push_back(Codec::values(r));
                            drawn.push_back({r.name, static_cast<double>(amount)});
                        }
            // Only customers that were appended get a receivable row.
            if (!partners::appendRows(batch, s.session(), rows, s.ticker())) return false;
            accounts = std::move(drawn);
            return true;
        },
        partners::customerIndexPaths(places.customerFolder));
}

// ---- Steps 10 to 14 -------------------------------------------------------------------------

bool seedAddOnRatios(Seeder& s, const DemoDataPlaces& places) {
    std::vector<std::vector<rt::Value>> rows;
    for (const std::string& record : common::splitItems(kAddOnRatios, "&")) {
        std::vector<rt::Value> values;
        for (const std::string& item : common::splitItems(record, "!")) values.emplace_back(item);
        rows.push_back(std::move(values));
    }
    return s.write(bills::addOnRatioTable().pathIn(places.commissionFolder()), true, [&](const rt::TableBatch& batch) {
        return bool(bills::appendRows(batch, s.session(), rows, s.ticker()));
    });
}

// Links nine of the seeded customers to a person and a scheme. The nine is repeated as a plain
// number in plannedSteps, so a link added here must be counted there too.
bool seedAddOnLinks(Seeder& s, const DemoDataPlaces& places) {
    const DemoWordLists& w = demoWordLists();
    struct Link {
        int province, city, brand, person;
        const char* scheme;
    };
    // Positions from 1, as the customer lists count them; every customer named trades in 蔬菜.
    const std::vector<Link> links = {
        {1, 1, 1, 1, "固定比例"}, {1, 3, 1, 2, "分段比例"}, {1, 4, 1, 1, "分段比例"},
        {1, 4, 3, 2, "分段比例"}, {1, 5, 3, 1, "固定比例"}, {1, 6, 3, 4, "固定比例"},
        {1, 9, 1, 3, "固定比例"}, {1, 10, 1, 2, "分段比例"}, {2, 1, 2, 5, "固定比例"},
    };
    // The fifth trade lies within kPartnerTrades, and the brands used in the links stay within
    // kCustomerBrands, so seedCustomers creates customers for these combinations.
    const std::string& vegetables = w.trades[4];
    std::vector<std::vector<rt::Value>> rows;
    for (const Link& l : links) {
        const DemoProvince& p = w.provinces[static_cast<size_t>(l.province - 1)];
        // Customers are linked by name, so this must build the text just as seedCustomers does:
        // same parts, same order, blanks removed, same ending. A change on one side alone leaves
        // links to customers that do not exist.
        const std::string customer = withoutBlanks(p.name + p.cities[static_cast<size_t>(l.city - 1)] +
                                                   w.brands[static_cast<size_t>(l.brand - 1)] + vegetables) +
                                     "销售公司";
        rows.push_back(
            {rt::Value(customer), rt::Value(w.persons[static_cast<size_t>(l.person - 1)]), rt::Value(l.scheme)});
    }
    return s.write(bills::addOnLinkTable().pathIn(places.commissionFolder()), true, [&](const rt::TableBatch& batch) {
        return bool(bills::appendRows(batch, s.session(), rows, s.ticker()));
    });
}

// The goods table's header of its second record; "" when it has fewer records or none at all.
std::optional<std::string> matrixGoodsHeader(Seeder& s, const std::string& goodsTable) {
    // A missing table is no error and gives an empty header, while a table that cannot be opened
    // gives nullopt. The caller stops only for the latter.
    if (!rt::exists(goodsTable)) return std::string();
    if (!s.session().open(goodsTable, s.password())) return std::nullopt;
    std::string header;
    if (s.session().gotoRecord(kMatrixGoodsRecord)) header = s.session().read(goods::kGoodsHeader).text();
    s.session().close(goodsTable);
    return header;
}

bool seedGoodsCommission(Seeder& s, const DemoDataPlaces& places) {
    const std::string regionTable = partners::salesRegionTable().pathIn(places.underRoot(partners::kCustomerFolder));
    const int regions = common::TableStore<partners::SalesRegionRecord>(s.session(), regionTable, s.password()).count();
    // A negative count signals a table that could not be read. Zero is accepted, and
    // randomRatioMatrix then returns an empty text.
    if (regions < 0) return s.fail();
    const std::string goodsTable = goods::goodsTable().pathIn(places.underRoot(goods::kGoodsFolder));
    const std::optional<std::string> header = matrixGoodsHeader(s, goodsTable);
    if (!header) return s.fail();
    const auto draw = [&](int a, int b) { return s.random(a, b); };
    // Called with the number of a goods record and returns its ratio text. The bar advances here,
    // because appendGoodsCommission is given no ticker. Record 2 gets the matrix built from its
    // own header, the others one ratio per region.
    const auto ratioOf = [&](int record) {
        s.tick();
        return record == kMatrixGoodsRecord ? randomRatioMatrix(*header, regions, draw) : randomRegionRatios(draw);
    };
    return s.write(goods::commissionTable().pathIn(places.commissionFolder()), true, [&](const rt::TableBatch& batch) {
        return bool(
            goods::appendGoodsCommission(batch, s.session(), goodsTable, ratioOf, kMatrixGoodsRecord, kPerParameter));
    });
}

bool seedCommissionPersons(Seeder& s, const DemoDataPlaces& places) {
    const std::string roster = hr::rosterTable().pathIn(places.hrFolder());
    if (!s.session().open(roster, s.password())) return s.fail();
    std::vector<std::string> names;
    // countWhere serves only to walk the roster: the test collects the name and returns false, so
    // no row counts as a match. The name is taken by column position and depends on the column
    // order of the roster.
    s.session().countWhere([&](const rt::Row& row) {
        names.push_back(row.get(2).text());
        return false;
    });
    s.session().close(roster);
    std::vector<std::vector<rt::Value>> rows;
    for (const std::string& name : names) rows.push_back({rt::Value(name)});
    // The table is not emptied here, so the names are added after the rows it already holds.
    return s.write(bills::commissionPersonTable().pathIn(places.hrFolder()), false, [&](const rt::TableBatch& batch) {
        return bool(bills::appendRows(batch, s.session(), rows, s.ticker()));
    });
}

bool seedCommission(Seeder& s, const DemoDataPlaces& places) {
    if (!seedAddOnRatios(s, places) || !seedAddOnLinks(s, places) || !seedGoodsCommission(s, places)) return false;
    // The setting is not written through Seeder::write, so the session has no error for it and the
    // message is given here. It also takes its own step on the bar.
    if (!common::writeCommissionScheme(places.commissionFolder(), common::kSchemeByRegion))
        return s.fail("无法写入 " + common::commissionSchemePath(places.commissionFolder()));
    s.tick();
    return seedCommissionPersons(s, places);
}

// The steps the bar counts, known before the run: one per record written (the goods commission
// one per goods record) and one for the scheme setting.
int plannedSteps(const DemoDataPlaces& places, bool everything, rt::TableSession& session, const std::string& password) {
    const auto& w = demoWordLists();
    const int departments = static_cast<int>(demoDepartmentRows().size());
    if (!everything) return departments;
    // Counted from the rows in memory, since the department table is not yet written at this
    // point. seedEmployees later walks the stored tree, which comes from the same rows.
    const int employees = static_cast<int>(leafDepartmentPaths(demoDepartmentRows()).size()) * kEmployeesPerLeaf;
    // Takes the city count of the first province for all of them. With 2 provinces of 10 cities
    // this gives 20 cities, 400 suppliers and 300 customers.
    const int cities = static_cast<int>(w.provinces.size() * w.provinces[0].cities.size());
    const int suppliers = cities * kSupplierBrands * kPartnerTrades;
    const int customers = cities * kCustomerBrands * kPartnerTrades;
    int goodsRecords = 0;
    const std::string goodsTable = goods::goodsTable().pathIn(places.underRoot(goods::kGoodsFolder));
    // A goods table that cannot be opened counts as 0 here without an error, because this only
    // sizes the bar. seedGoodsCommission opens it again and reports the failure.
    if (rt::exists(goodsTable) && session.open(goodsTable, password)) {
        goodsRecords = session.recordCount();
        session.close(goodsTable);
    }
    // Partners count twice, once for their own record and once for their detail account. The 5 and
    // the 9 are the add-on ratios and links, the 1 is the scheme setting, and the last term is the
    // commission persons, one for each employee.
    return departments + employees + static_cast<int>(w.provinces.size()) + cities + 2 * suppliers +
           static_cast<int>(kRegionNames.size() + kLevelNames.size()) + 2 * customers + 5 + 9 + goodsRecords + 1 +
           employees;
}

}  // namespace

std::string DemoDataPlaces::hrFolder() const { return underRoot(hr::kHrFolder); }
std::string DemoDataPlaces::commissionFolder() const { return underRoot(bills::kCommissionFolder); }

DemoDataPlaces demoDataPlacesUnder(const std::string& root) {
    DemoDataPlaces p;
    // The root is set before the underRoot calls, which derive the folders from it.
    p.root = root;
    p.supplierFolder = p.underRoot(partners::kSupplierFolder);
    p.booksFolder = p.underRoot(accounting::kAccountingFolder);
    p.customerFolder = p.underRoot(partners::kCustomerFolder);
    p.goodsFolder = p.underRoot(goods::kGoodsFolder);
    return p;
}

std::vector<common::TreeRowRecord> demoDepartmentRows() {
    const DemoWordLists& w = demoWordLists();
    std::vector<common::TreeRowRecord> rows;
    common::TreeRowRecord head;
    head.title = "集团总部";
    head.flag = 3;
    rows.push_back(head);
    appendDepartmentRows(rows, 2);
    // Uses the first four provinces and the first two cities of each, so the word lists must hold
    // that many. Each of the eight branches gets its departments and two factories with
    // departments of their own. With D departments the tree has 25 + 25 x D rows.
    for (size_t p = 0; p < 4; ++p) {
        const DemoProvince& province = w.provinces[p];
        for (size_t c = 0; c < 2; ++c) {
            common::TreeRowRecord branch;
            // The city as listed: a stray blank of the list stays in the branch's title.
            branch.title = trimmed(province.name) + province.cities[c] + "分公司";
            rows.push_back(branch);
            appendDepartmentRows(rows, 3);
            for (int k = 1; k <= 2; ++k) {
                common::TreeRowRecord factory;
                // k selects both the city and the number of the factory, so the two branches of a
                // province have factories with equal titles. The branch title in the path tells
                // them apart.
                factory.title = trimmed(province.cities[static_cast<size_t>(k - 1)]) + "第" + std::to_string(k) + "制造厂";
                factory.level = 2;
                rows.push_back(factory);
                appendDepartmentRows(rows, 3);
            }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) rows[i].itemValue = static_cast<int>(i) + 1;
    return rows;
}

std::vector<std::string> leafDepartmentPaths(const std::vector<common::TreeRowRecord>& rows) {
    std::vector<std::string> leaves;
    // The chain of ancestors of the current row: each entry's level is below the next one's.
    std::vector<const common::TreeRowRecord*> chain;
    // The rows are in tree order, so one pass is enough. For A at level 1, B and C at level 2 and
    // D at level 1, B gives A\B, C first removes B from the chain and gives A\C, and D removes
    // both C and A and stands alone. Levels are only compared, so a jump from 1 to 3 works too.
    for (size_t i = 0; i < rows.size(); ++i) {
        while (!chain.empty() && chain.back()->level >= rows[i].level) chain.pop_back();
        chain.push_back(&rows[i]);
        // The next row is a child of this one exactly when its level is higher.
        const bool hasChildren = i + 1 < rows.size() && rows[i + 1].level > rows[i].level;
        if (hasChildren) continue;
        std::vector<std::string> titles;
        for (const auto* r : chain) titles.push_back(r->title);
        leaves.push_back(common::joinItems(titles, "\\"));
    }
    return leaves;
}

// Each part is trimmed first, so stray blanks of the word lists do not reach the lookup.
std::string partInitials(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += rt::pinyinInitial(trimmed(part));
    return out;
}

// Cells are joined by "!", the rows of a matrix by "&" and the regions by "/". Two row titles, one
// column title and two regions give a text such as "0.05&0.06/0.07&0.08". The random source is
// passed in, so a caller can supply fixed draws.
std::string randomRatioMatrix(const std::string& header, int regionCount, const RandomInt& random) {
    // An empty part of the header has no titles at all.
    const auto titles = [&](int part) {
        const std::string text = common::splitItem(header, part, "&");
        return text.empty() ? std::vector<std::string>{} : common::splitItems(text, "!");
    };
    const std::vector<std::string> rowTitles = titles(1), columnTitles = titles(2);
    std::vector<std::string> regions;
    for (int r = 0; r < regionCount; ++r) {
        std::vector<std::string> matrixRows;
        for (size_t i = 0; i < rowTitles.size(); ++i) {
            std::vector<std::string> cells;
            for (size_t j = 0; j < columnTitles.size(); ++j)
                cells.push_back(kRatios[static_cast<size_t>(random(1, static_cast<int>(kRatios.size())) - 1)]);
            matrixRows.push_back(common::joinItems(cells, "!"));
        }
        regions.push_back(common::joinItems(matrixRows, "&"));
    }
    return regions.empty() ? std::string() : common::joinItems(regions, "/");
}

// Always gives five ratios, one for each name in kRegionNames, such as
// "0.05/0.07/0.06/0.08/0.055". The matrix above instead follows the number of regions counted in
// the table.
std::string randomRegionRatios(const RandomInt& random) {
    std::vector<std::string> ratios;
    for (size_t i = 0; i < kRegionNames.size(); ++i)
        ratios.push_back(kRatios[static_cast<size_t>(random(1, static_cast<int>(kRatios.size())) - 1)]);
    return common::joinItems(ratios, "/");
}

common::RuleResult generateDemoData(rt::TableSession& session, const DemoDataPlaces& places,
                                    const std::string& password, const DemoDataRun& run) {
    // Editions 5 and 31 have no roster, partners or commission of their own to show.
    const bool everything = run.editionCode != 5 && run.editionCode != 31;
    Seeder s(session, password, run, plannedSteps(places, everything, session, password));
    // The departments are written for every edition, before the early return for those that get
    // nothing else.
    if (!seedDepartments(s, places)) return s.failure();
    if (!everything) return RuleResult::success();
    std::vector<PartnerAccount> suppliers, customers;
    // The && chain fixes the order and skips the rest after a failure. The roster needs the stored
    // departments, each account step needs the list its partner step filled, and the commission
    // step reads the sales regions and the roster from their tables.
    const bool ok = seedEmployees(s, places) && seedSupplierCategories(s, places) &&
                    seedSuppliers(s, places, suppliers) &&
                    seedPartnerAccounts(s, places, kPayables, accounting::kCreditSide, suppliers) &&
                    seedRegions(s, places) && seedLevels(s, places) && seedCustomers(s, places, customers) &&
                    seedPartnerAccounts(s, places, kReceivables, accounting::kDebitSide, customers) &&
                    seedCommission(s, places);
    return ok ? RuleResult::success() : s.failure();
}

}  // namespace maintenance
