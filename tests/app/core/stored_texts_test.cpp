// What the tables refuse to store in their text fields, driven by the table definitions: every
// text field of every table, tried with each of its separators and with control characters,
// through the table layer's own writes, so no window or rule can store what a reader would split.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/tables.h"
#include "bills/bills.h"
#include "common/core/table_def.h"
#include "common/core/template_tables.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/table_database.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"
#include "vouchers/vouchers.h"

namespace {

using common::TextUse;

// Every definition of the program: the template registration reaches every area's tables, and the
// voucher window's work copies and the financial documents are made per unit and per year.
std::vector<common::TableDef> everyDefinition() {
    common::clearTemplatesForTests();
    app::addEveryAreaTemplateTables();
    common::clearTemplatesForTests();
    (void)vouchers::yearTable("hsk");
    (void)vouchers::monthTable("hsk");
    (void)vouchers::financeDocTable();
    return common::definedTables();
}

// The words a refusal shows for the character, as the user reads them.
std::string shown(const std::string& c) {
    if (c == "\n" || c == "\r") return "换行";
    if (c == "\t") return "制表符";
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x20) return "控制字符";
    return "“" + c + "”";
}

std::vector<std::string> charactersOf(const std::string& separators) {
    std::vector<std::string> out;
    for (size_t i = 0; i < separators.size();) {
        const auto lead = static_cast<unsigned char>(separators[i]);
        const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        out.push_back(separators.substr(i, n));
        i += n;
    }
    return out;
}

bool isText(const rt::FieldDef& f) { return f.kind == rt::FieldKind::Text || f.kind == rt::FieldKind::Memo; }

// A table of one definition in a folder of its own, with one blank record to rewrite.
class DefinedTable {
public:
    explicit DefinedTable(const common::TableDef& def) : path_(dir_.file(def.file)) {
        EXPECT_TRUE(session_.createTable(path_, def.fields)) << session_.lastError();
        EXPECT_TRUE(session_.open(path_, "")) << session_.lastError();
        EXPECT_TRUE(session_.appendBlank()) << session_.lastError();
    }
    rt::TableSession& session() { return session_; }
    std::string bytes() const { return testsupport::fileBytes(path_); }

private:
    testsupport::TempDir dir_;
    std::string path_;
    rt::TableSession session_;
};

// The values of a record in field order, with `text` in field `at`.
std::vector<rt::Value> recordWith(const common::TableDef& def, size_t at, const std::string& text) {
    std::vector<rt::Value> values;
    for (size_t i = 0; i < def.fields.size(); ++i) values.push_back(i == at ? rt::Value(text) : rt::Value());
    return values;
}

// The characters a field of this rule refuses, and a text of several kinds it takes.
std::vector<std::string> refusedCharacters(const common::TextRule& rule) {
    if (rule.use == TextUse::Joined || rule.use == TextUse::Copy) return {};
    std::vector<std::string> refused = charactersOf(rule.separators);
    if (rule.use == TextUse::Value)
        for (const char* c : {"\t", "\n", "\r", "\x01", "\x1f"}) refused.push_back(c);
    return refused;
}

// A text of the rule's structure with `item` as the last item of its innermost level, after a
// plain item at every level: "丙&丙!甲乙" for rows of cells.
std::string joinedAround(const common::TextRule& rule, const std::string& item) {
    std::string text;
    for (const std::string& level : rule.levels) text += "丙" + level;
    return text + item;
}

bool isLevelSeparator(const common::TextRule& rule, const std::string& c) {
    for (const std::string& level : rule.levels)
        if (level == c) return true;
    return false;
}

TEST(StoredTexts, EveryTextFieldRefusesItsSeparatorsAndControlCharactersThroughEveryWrite) {
    const std::vector<common::TableDef> defs = everyDefinition();
    // Far more tables than one area has: the definitions of the whole program were found.
    ASSERT_GT(defs.size(), 40u);
    int tried = 0;
    for (const common::TableDef& def : defs) {
        ASSERT_FALSE(def.isWorkTable()) << def.file;
        DefinedTable table(def);
        rt::TableSession& s = table.session();
        const std::string before = table.bytes();
        for (size_t i = 0; i < def.fields.size(); ++i) {
            const rt::FieldDef& f = def.fields[i];
            if (!isText(f)) continue;
            for (const std::string& c : refusedCharacters(def.textRule(f.name, f.kind))) {
                SCOPED_TRACE(def.file + " " + f.name + " " + shown(c));
                const std::string value = "甲" + c + "乙";
                const std::string expected = "填写有误：" + f.name + "不能含" + shown(c);
                const std::vector<rt::Value> record = recordWith(def, i, value);
                EXPECT_FALSE(s.append(record));
                EXPECT_EQ(s.lastError(), expected);
                EXPECT_EQ(s.lastRefusal(), expected);
                ASSERT_TRUE(s.gotoRecord(1));
                EXPECT_FALSE(s.replace({{f.name, rt::Value(value)}}));
                EXPECT_EQ(s.lastRefusal(), expected);
                EXPECT_FALSE(s.replaceAt({{static_cast<int>(i) + 1, rt::Value(value)}}));
                EXPECT_FALSE(s.overwrite(std::vector<std::optional<rt::Value>>(record.begin(), record.end())));
                EXPECT_EQ(s.replaceWhere({}, {{f.name, rt::Value(value)}}), -1);
                EXPECT_EQ(s.replaceWhere({}, {{f.name, rt::ValueRoutine([&](const rt::Row&) { return rt::Value(value); })}}),
                          -1);
                EXPECT_EQ(s.lastRefusal(), expected);
                ++tried;
            }
        }
        EXPECT_EQ(s.recordCount(), 1) << def.file;
        // Not a byte of the file changed.
        EXPECT_EQ(table.bytes(), before) << def.file;
        // What each field takes is stored, a note's lines included, and a write that is not
        // refused clears the refusal of the one before.
        for (const rt::FieldDef& f : def.fields) {
            if (!isText(f)) continue;
            const common::TextRule rule = def.textRule(f.name, f.kind);
            const std::string taken = rule.use == TextUse::Value ? "甲乙"
                                      : !rule.levels.empty() ? joinedAround(rule, "甲乙")
                                                             : "第一行\r\n第二行\t完&!|$￥^";
            if (rule.use == TextUse::Note && rule.separators.find_first_of("&!|$^") != std::string::npos) continue;
            ASSERT_TRUE(s.gotoRecord(1));
            EXPECT_TRUE(s.replace({{f.name, rt::Value(taken)}})) << def.file << " " << f.name << ": " << s.lastError();
            EXPECT_EQ(s.lastRefusal(), "");
            if (f.kind == rt::FieldKind::Memo) EXPECT_EQ(s.read(f.name).text(), taken) << def.file << " " << f.name;
        }
    }
    EXPECT_GT(tried, 300);
}

// Every item of every joined list or matrix the definitions declare, tried with each character its
// readers split at and each control character: the whole text is refused with the one message
// naming the field, by every write, and the file keeps its bytes.
TEST(StoredTexts, EveryItemOfAJoinedTextRefusesItsReadersSeparatorsAndControlCharacters) {
    const std::vector<common::TableDef> defs = everyDefinition();
    std::set<std::string> declared;
    int tried = 0;
    for (const common::TableDef& def : defs) {
        std::unique_ptr<DefinedTable> table;
        for (size_t i = 0; i < def.fields.size(); ++i) {
            const rt::FieldDef& f = def.fields[i];
            if (!isText(f)) continue;
            const common::TextRule rule = def.textRule(f.name, f.kind);
            if (rule.use != TextUse::Joined || rule.levels.empty()) continue;
            declared.insert(def.file + " " + f.name);
            if (!table) table = std::make_unique<DefinedTable>(def);
            rt::TableSession& s = table->session();
            const std::string before = table->bytes();
            std::vector<std::string> refused = charactersOf(rule.separators);
            for (const char* c : {"\t", "\n", "\r", "\x01", "\x1f"}) refused.push_back(c);
            for (const std::string& c : refused) {
                if (isLevelSeparator(rule, c)) continue;
                SCOPED_TRACE(def.file + " " + f.name + " " + shown(c));
                const std::string value = joinedAround(rule, "甲" + c + "乙");
                const std::string expected = "填写有误：" + f.name + "不能含" + shown(c);
                EXPECT_FALSE(s.append(recordWith(def, i, value)));
                EXPECT_EQ(s.lastRefusal(), expected);
                ASSERT_TRUE(s.gotoRecord(1));
                EXPECT_FALSE(s.replace({{f.name, rt::Value(value)}}));
                EXPECT_EQ(s.lastRefusal(), expected);
                EXPECT_EQ(s.replaceWhere({}, {{f.name, rt::ValueRoutine([&](const rt::Row&) { return rt::Value(value); })}}),
                          -1);
                EXPECT_EQ(s.lastRefusal(), expected);
                // The rule that must say so before a change begins gives the same words.
                EXPECT_EQ(common::textRefusal(def, {{f.name, value}}), expected);
                ++tried;
            }
            EXPECT_EQ(s.recordCount(), 1);
            EXPECT_EQ(table->bytes(), before) << def.file << " " << f.name;
            // Plain items of the structure, empty ones and the kept trailing space included.
            for (const std::string& taken : {joinedAround(rule, "甲乙"), joinedAround(rule, " "), std::string()}) {
                ASSERT_TRUE(s.gotoRecord(1));
                EXPECT_TRUE(s.replace({{f.name, rt::Value(taken)}})) << def.file << " " << f.name << ": " << s.lastError();
            }
        }
    }
    // The lists whose items travel furthest: an operator into each bill's maker, a goods' units,
    // colours and sizes onto the bill lines, a payroll set's people and items into its sheets.
    for (const char* field : {"pswd.edb 姓名", "spkc.edb 单位", "spkc.edb 表头", "spkc.edb 内容", "gzzt.edb 姓名",
                              "gzzt.edb 加方", "gzzt.edb 减方", "gzzt.edb 编号", "gzjl.edb 表头", "tcb.edb 表头",
                              "tcb.edb 内容"})
        EXPECT_TRUE(declared.count(field)) << field;
    EXPECT_GT(tried, 40);
}

// The values a reader would misread, each refused by the table that keeps it: the texts they are
// joined into have no escaping.
TEST(StoredTexts, TheValuesReadersSplitAreRefusedByTheTablesThatKeepThem) {
    everyDefinition();
    struct Case {
        std::string file, field, value, message;
    };
    const Case cases[] = {
        // a commission person in a held bill's header ("$" between its twelve fields)
        {"tcyg.edb", "姓名", "张$三", "填写有误：姓名不能含“$”"},
        {"jsyg.edb", "姓名", "李￥四", "填写有误：姓名不能含“￥”"},
        // units of a goods' unit list ("件!1&箱!12") and the public parameters they are picked from
        {"flsz.edb", "标题", "个&件", "填写有误：标题不能含“&”"},
        {"flsz.edb", "标题", "个!件", "填写有误：标题不能含“!”"},
        {"flsz.edb", "标题", "个|件", "填写有误：标题不能含“|”"},
        {"cksz.edb", "仓库名称", "总|仓", "填写有误：仓库名称不能含“|”"},
        {"cksz.edb", "仓库名称", "总$仓", "填写有误：仓库名称不能含“$”"},
        {"fqsz.edb", "区域名称", "东|区", "填写有误：区域名称不能含“|”"},
        {"zzkm.edb", "总账科目", "现|金", "填写有误：总账科目不能含“|”"},
        {"slkm.edb", "明细科目", "工|资", "填写有误：明细科目不能含“|”"},
        {"gzzt.edb", "帐套", "管理|人员", "填写有误：帐套不能含“|”"},
        {"gzzt.edb", "帐套", "管理/人员", "填写有误：帐套不能含“/”"},
        {"spkc.edb", "商品名称", "夏装\t新款\n二", "填写有误：商品名称不能含制表符"},
        {"spkc.edb", "商品名称", "夏装\n二", "填写有误：商品名称不能含换行"},
        {"spkc.edb", "商品编号", "A^1", "填写有误：商品编号不能含“^”"},
        {"khsz.edb", "单位名称", "甲$乙", "填写有误：单位名称不能含“$”"},
        {"gysz.edb", "单位编号", "G|1", "填写有误：单位编号不能含“|”"},
        {"hmc.edb", "姓名", "王!五", "填写有误：姓名不能含“!”"},
        {"spxl.edb", "标题", "男\\女", "填写有误：标题不能含“\\”"},
    };
    const std::vector<common::TableDef> defs = common::definedTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.value);
        const common::TableDef* def = nullptr;
        for (const auto& d : defs)
            if (d.file == c.file) def = &d;
        ASSERT_NE(def, nullptr);
        DefinedTable table(*def);
        rt::TableSession& s = table.session();
        const std::string before = table.bytes();
        ASSERT_TRUE(s.gotoRecord(1));
        EXPECT_FALSE(s.replace({{c.field, rt::Value(c.value)}}));
        EXPECT_EQ(s.lastRefusal(), c.message);
        EXPECT_EQ(table.bytes(), before);
    }
}

// A value stored before its table refused it stays as it is: it reads back, its record takes
// writes of its other fields, and a copy of it (a posted bill keeping its party) is not refused.
TEST(StoredTexts, AValueStoredBeforeStaysReadableAndIsRefusedOnlyWhenWrittenAgain) {
    everyDefinition();
    testsupport::TempDir dir;
    const std::string old = dir.file("old.edb"), persons = dir.file("tcyg.edb");
    const common::TableDef& def = bills::commissionPersonTable();
    rt::TableSession s;
    // Written under a name nothing declares, then put in place as the persons of a shop.
    ASSERT_TRUE(s.createTable(old, def.fields));
    ASSERT_TRUE(s.open(old, ""));
    ASSERT_TRUE(s.append({rt::Value("张$三"), rt::Value("")}));
    s.closeAll();
    ASSERT_TRUE(rt::renameFile(old, persons));
    ASSERT_TRUE(s.open(persons, ""));
    EXPECT_EQ(s.read(bills::kStaffName).text(), "张$三");
    EXPECT_TRUE(s.replace({{bills::kCommissionScheme, rt::Value("方案一")}})) << s.lastError();
    EXPECT_FALSE(s.replace({{bills::kStaffName, rt::Value("张$三")}}));
    EXPECT_EQ(s.lastRefusal(), "填写有误：姓名不能含“$”");
    EXPECT_EQ(s.read(bills::kStaffName).text(), "张$三");
    // The kept bills copy the person as it stood.
    const std::string kept = dir.file(bills::keptHeaderTable().file);
    ASSERT_TRUE(s.createTable(kept, bills::keptHeaderTable().fields));
    ASSERT_TRUE(s.open(kept, ""));
    ASSERT_TRUE(s.appendBlank());
    EXPECT_TRUE(s.replace({{bills::kKeptCommissionPerson, rt::Value("张$三")}})) << s.lastError();

    // So does a list holding an item stored before its items were checked: an operator group
    // with a pasted tab in a name lists both operators, and its other fields take writes.
    const std::string oldOperators = dir.file("old2.edb"), operators = dir.file(app::operatorTable().file);
    ASSERT_TRUE(s.createTable(oldOperators, app::operatorTable().fields));
    ASSERT_TRUE(s.open(oldOperators, ""));
    ASSERT_TRUE(s.append({rt::Value("管理员"), rt::Value("yyy|甲\t乙")}));
    s.closeAll();
    ASSERT_TRUE(rt::renameFile(oldOperators, operators));
    ASSERT_TRUE(s.open(operators, ""));
    EXPECT_EQ(app::splitPipeList(s.read(app::kOpNames).text()), (std::vector<std::string>{"yyy", "甲\t乙"}));
    EXPECT_TRUE(s.replace({{app::kOpRightFlags, rt::Value("1|0")}})) << s.lastError();
    EXPECT_FALSE(s.replace({{app::kOpNames, rt::Value("yyy|甲\t乙|丙")}}));
    EXPECT_EQ(s.lastRefusal(), "填写有误：姓名不能含制表符");
    EXPECT_TRUE(s.replace({{app::kOpNames, rt::Value("yyy|丙")}})) << s.lastError();
}

}  // namespace
