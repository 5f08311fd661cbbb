#include "app/core/first_run.h"

#include <functional>
#include <future>

#include "app/core/operator_records.h"
#include "app/core/password_source.h"
#include "accounting/accounting.h"
#include "app/core/tables.h"
#include "common/core/data_folders.h"
#include "common/core/ini_keys.h"
#include "common/core/table_store.h"
#include "common/core/tree_table.h"
#include "goods/goods.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/ini_file.h"
#include "runtime/data/paths.h"
#include "runtime/data/table_database.h"

namespace app {

namespace {

std::string& templateFolderSetting() {
    static std::string folder;
    return folder;
}

std::string& programFolderSetting() {
    static std::string folder;
    return folder;
}

DemoDataLauncher& demoLauncher() {
    static DemoDataLauncher launcher;
    return launcher;
}

// A hash begun ahead of the set-up, and the password it hashes.
struct EarlyHash {
    std::string password;
    std::future<std::string> hash;
};

EarlyHash& earlyHash() {
    static EarlyHash early;
    return early;
}

std::future<std::string> hashInBackground(const std::string& password) {
    return std::async(std::launch::async, [password] { return hashOperatorPassword(password); });
}

// The hash of the initial password: the one begun ahead when it hashes the same password (the
// setting may have changed since), else one begun now.
std::future<std::string> takeAdminPasswordHash() {
    const std::string initial = initialAdminPassword();
    EarlyHash& early = earlyHash();
    std::future<std::string> begun = std::move(early.hash);
    const bool same = early.password == initial;
    early.password.clear();
    if (begun.valid() && same) return begun;
    return hashInBackground(initial);
}

std::string underRoot(const std::string& relative) { return rt::dataRoot() + "\\" + relative; }

bool failWith(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Any one of these says the data folder was set up before: the marker, the goods table and the
// voucher store, which the templates bring.
std::vector<std::string> setupMarkers() {
    return {setupMarkerPath(), underDataRoot(goods::goodsTable()), underRoot(kVoucherStorePath)};
}

}  // namespace

bool needsFirstRunSetup() {
    // A set-up cut short (a crash, a power cut) left its first mark but not its last: the
    // templates it copied prove nothing then.
    if (rt::exists(setupRunningPath()) && !rt::exists(setupMarkerPath())) return true;
    for (const std::string& marker : setupMarkers())
        if (rt::exists(marker)) return false;
    return true;
}

void setTemplateFolder(const std::string& folder) { templateFolderSetting() = folder; }
void setProgramFolder(const std::string& folder) { programFolderSetting() = folder; }

std::string templateFolder() {
    if (!templateFolderSetting().empty()) return templateFolderSetting();
    const std::string beside = underRoot("ys");
    if (rt::isFolder(beside)) return beside;
    if (!programFolderSetting().empty()) return programFolderSetting() + "/ys";
    return beside;
}

void setDemoDataLauncher(DemoDataLauncher launcher) { demoLauncher() = std::move(launcher); }

void beginAdminPasswordHash() {
    EarlyHash& early = earlyHash();
    if (early.hash.valid()) return;
    early.password = initialAdminPassword();
    early.hash = hashInBackground(early.password);
}

namespace {

// The operator tables, with the administrator's password hash from `adminHash`.
bool writeOperatorTables(int catalogueCode, const std::string& tablePassword, std::string* error,
                         const std::function<std::string()>& adminHash) {
    const std::string tree = groupTreeTablePath();
    const std::string treeTemplate = templateFolder() + "\\" + groupTreeTemplateTable().programPath();
    if (!rt::copyTableFiles(treeTemplate, tree))
        return failWith(error, "无法复制分组模板 " + treeTemplate);

    rt::TableSession session;
    if (!session.open(tree, tablePassword) || !session.empty())
        return failWith(error, "无法写入 " + tree + "：" + session.lastError());
    // The fields these rows leave out keep the table's empty value, as a blank record has.
    std::vector<rt::Value> adminValues = {rt::Value("管理员"), rt::Value(), rt::Value(), rt::Value(1),
                                          rt::Value(3), rt::Value(1)};
    std::vector<rt::Value> clerkValues = {rt::Value("营业员"), rt::Value(), rt::Value(), rt::Value(2),
                                          rt::Value(), rt::Value(1)};
    {
        // Both groups in one commit: a tree holding one of them is never written.
        rt::TableBatch batch = session.batch();
        if (!batch.active() || !session.append(adminValues) || !session.append(clerkValues) || !batch.commit())
            return failWith(error, "无法写入 " + tree + "：" + session.lastError());
    }
    session.close(tree);

    const std::string operators = operatorTablePath();
    const RightsList rights = buildRightsList(rightsCatalogue(catalogueCode), true);
    OperatorGroupRecord record;
    record.group = "管理员";
    record.names = {"yyy"};
    record.passwordHashes = {adminHash()};
    if (record.passwordHashes[0].empty()) return failWith(error, "无法生成密码");
    record.rightNames = rights.names;
    record.rightFlags = rights.flags;
    // The table is written without a password and protected only once it holds the record.
    common::TableStore<OperatorGroupRecord> store(session, operators);
    if (!session.open(operators, "") || !session.empty() || !store.append(record) ||
        !session.setPassword(tablePassword)) {
        const std::string why = store.lastError().empty() ? session.lastError() : store.lastError();
        session.closeAll();
        return failWith(error, "无法写入 " + operators + "：" + why);
    }
    session.closeAll();
    return true;
}

}  // namespace

bool createOperatorTables(int catalogueCode, const std::string& tablePassword, std::string* error) {
    return writeOperatorTables(catalogueCode, tablePassword, error,
                               [] { return hashOperatorPassword(initialAdminPassword()); });
}

bool firstRunSetup(const MainContext& ctx, std::string* error, std::string* warning) {
    const std::string templates = templateFolder();
    if (!rt::isFolder(templates)) return failWith(error, "找不到模板文件夹 " + templates);
    const std::string password = tablePassword(ctx);
    if (password.empty()) return failWith(error, "无法取得数据表密码");

    for (const char* folder : {"lsk", "bfk", kUserDataFolderName})
        if (!rt::createFolder(underRoot(folder))) return failWith(error, "无法建立文件夹 " + underRoot(folder));

    if (!rt::writeAll(setupRunningPath(), "")) return failWith(error, "无法写入 " + setupRunningPath());

    // Worked out on another thread while the templates are copied and the sample data seeded (and,
    // when the start began it, while the windows were built); only the operator table waits for it.
    std::future<std::string> adminHash = takeAdminPasswordHash();

    // The files below reach the disk in one flush at the end rather than one each: until the
    // marker is written after it, a cut-short set-up runs again whole.
    rt::DeferredFlush deferred;

    rt::TableSession session;
    const std::string operators = operatorTablePath();
    if (!session.createTable(operators, operatorTable().fields))
        return failWith(error, "无法建立 " + operators + "：" + session.lastError());

    const common::RuleResult installed = accounting::installTemplateData(templates, rt::dataRoot(), password);
    if (!installed) return failWith(error, installed.message());
    const std::string startIni = underRoot(std::string(kUserDataFolderName) + "\\lykt.ini");
    if (!common::writeIniKey(startIni, "", "开始", "打开", "1")) return failWith(error, "无法写入 " + startIni);

    // Inside the one flush too, and before the marker, so that a run cut short seeds again at the
    // next start. A failed seeding does not fail the setup: the sample window has shown its error,
    // and a fault that repeats (a template table of the wrong shape, a full disk) must not keep the
    // program from starting. The seeding reads none of the operator tables, so it runs while the
    // hash is still being worked out; only the operator table waits for it.
    if (warning) warning->clear();
    if (demoLauncher()) {
        DemoDataRequest request;
        request.tablePassword = password;
        request.supplierFolder = underRoot("gyk");
        request.booksFolder = underRoot("hsk");
        request.customerFolder = underRoot("khk");
        request.goodsFolder = underRoot("spk");
        request.editionCode = ctx.editionCode;
        if (!demoLauncher()(request) && warning) *warning = "无法生成演示数据";
    }
    if (!writeOperatorTables(kFullCatalogueCode, password, error, [&] { return adminHash.get(); })) return false;
    if (!deferred.finish(rt::dataRoot())) return failWith(error, "无法写入磁盘");

    // Last, so that a setup that stopped half-way runs again at the next start.
    if (!rt::writeAll(setupMarkerPath(), "")) return failWith(error, "无法写入 " + setupMarkerPath());
    rt::deleteFile(setupRunningPath());
    return true;
}

common::RuleResult setUpDataRootIfNeeded(const MainContext& ctx, std::string* error) {
    if (!needsFirstRunSetup()) return common::RuleResult::success();
    std::string why;
    if (!firstRunSetup(ctx, &why)) {
        // None of the markers existed before this run, so removing the ones the
        // template copy brought in loses nothing and lets the next start try again.
        for (const std::string& marker : setupMarkers()) rt::deleteFile(marker);
        if (error) *error = why;
        return common::RuleResult::failure("初始化数据失败：" + why, common::NoticeIcon::Error, "提示");
    }
    // Nothing reads this mark; older maintenance tools looked for it.
    rt::IniFile::write(underRoot("bl.ini"), "漏洞", "数值", "13");
    return common::RuleResult::success();
}

}  // namespace app
