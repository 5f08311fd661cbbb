// The panel's category directory, partner lists, goods search and detail listing. Each handler
// asks the core for its selection and its rows and puts them into the statistics window's grids.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "bills/bills.h"
#include "common/core/matrix_text.h"
#include "common/core/text_items.h"
#include "common/ui/show_result.h"
#include "common/ui/tree_view_load.h"
#include "goods/goods.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/grid.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/timer.h"
#include "runtime/ui/tree.h"
#include "statistics/core/detail_listing.h"
#include "statistics/core/goods_search.h"
#include "statistics/core/partner_summary.h"
#include "statistics/core/tables.h"
#include "statistics/ui/goods_statistics_window.h"
#include "statistics/ui/statistics_panel_window.h"

namespace statistics {

namespace {

// showDetailListing and drillDownMainRow do not take a main grid with fewer columns for a goods
// table.
constexpr int kGoodsTableMinColumns = 9;

// Plain notices are wrapped as failures too; the icon sets them apart from errors.
void showTopMost(const std::string& text, common::NoticeIcon icon) {
    common::showResult(onTop(common::RuleResult::failure(text, icon)));
}

// Going back to the first entry matters because showParameterStatistics reads the positions of
// both boxes as a cell.
void fillBox(rt::ComboBox& box, const std::vector<std::string>& items) {
    box.clearItems();
    for (const std::string& item : items) box.add(item);
    box.setCurrent(0);
}

}  // namespace

// ---- Shared steps -------------------------------------------------------------------------

bool StatisticsPanelWindow::anySourceTicked() const {
    // An empty list counts as nothing ticked.
    for (int i = 0; i < sources_->count(); ++i)
        if (sources_->checked(i)) return true;
    return false;
}

// One header text holds the items of both levels; the number picks the level.
void StatisticsPanelWindow::fillParameterCombos(const std::string& header) {
    fillBox(*level1Box_, parameterItems(header, 1));
    fillBox(*level2Box_, parameterItems(header, 2));
}

// Puts the collected lines kept in the state into the work table from which the callers select
// next. A failure has been reported by the time this returns false, so they just stop.
bool StatisticsPanelWindow::collectedLinesWritten() {
    const common::RuleResult written =
        window_.state().sortedLines.writeCollection(window_.session(), window_.context().dbPassword);
    if (!written.ok) showTopMost(written.message(), common::NoticeIcon::Error);
    return written.ok;
}

// The condition picks the lines for the table. sortedLines stays in the state, where
// showDetailListing and drillDownMainRow later write it out to list the same lines in detail.
void StatisticsPanelWindow::showGoodsTableOf(const rt::ConditionRoutine& lines) {
    const StatisticsContext& ctx = window_.context();
    window_.showMainTable(window_.state().sortedLines.showGoods(window_.session(), ctx.dbPassword, ctx.group,
                                                                ctx.level1Title, ctx.level2Title, lines));
}

// With neither button chosen the listing gets no parameter order.
ParameterOrder StatisticsPanelWindow::radioOrder() const {
    if (order1_->isChecked()) return ParameterOrder::Level1First;
    if (order2_->isChecked()) return ParameterOrder::Level2First;
    return ParameterOrder::None;
}

// Lists what the detail work table holds, so the caller must have selected its lines into it
// first.
void StatisticsPanelWindow::buildDetailListing(ParameterOrder order) {
    const StatisticsContext& ctx = window_.context();
    GoodsStatisticsState& st = window_.state();
    const DetailListing listing =
        detailListing(window_.session(), workPaths().detail, ctx.dbPassword, order, ctx.group);
    rt::Grid& grid = window_.detailGrid();
    // Cut back before the error test, so a failed listing shows the bare title rows and not the
    // rows of the one before.
    grid.setRowCount(kDetailTitleRows);
    window_.showDetailGrid();
    if (!listing.error.empty()) {
        showTopMost(listing.error, common::NoticeIcon::Error);
        return;
    }
    // One row more than the listing has, for the total: four lines add five rows, and row ends on
    // the fifth.
    grid.setRowCount(kDetailTitleRows + static_cast<int>(listing.rows.size()) + 1);
    int row = kDetailTitleRows;
    for (const auto& texts : listing.rows) grid.setRowTexts(row++, texts);
    grid.setRowTexts(row, listing.total);
    // Goes into the merged rows made by setupDetailGridHeader. The scope and object come from the
    // state, so callers that change them do so before calling buildDetailListing.
    grid.setText(0, 0, detailTimeTitle(start_->value(), end_->value()));
    grid.setText(1, 0, detailScopeTitle(st.scopeText, st.objectText));
    grid.setAlignment({2, 0, 1, kDetailColumns}, 5);
    grid.setBold({2, 0, 1, kDetailColumns}, true);
    grid.setBold({row, 0, 1, kDetailColumns}, true);
}

// ---- Directory ----------------------------------------------------------------------------

void StatisticsPanelWindow::showCategoryDirectory() {
    // The detail tree serves both the categories and the search results. Emptying the header tree
    // marks that no search list is shown.
    partnerTree_->hide();
    detailTree_->show();
    detailTree_->raise();
    detailTree_->clearItems();
    headerTree_->clearItems();
    window_.state().scopeText = kCategoryScope;
    const StatisticsContext& ctx = window_.context();
    const std::string path = goods::categoryTable().pathIn(ctx.goodsFolder);
    rt::TableSession& session = window_.session();
    // If the table cannot be opened, the tree stays empty.
    if (!session.open(path, ctx.dbPassword)) return;
    common::loadTreeFromTable(session, *detailTree_, path);
    session.close(path);
    for (int i = 0; i < detailTree_->itemCount(); ++i) detailTree_->expandItem(i);
}

void StatisticsPanelWindow::showPartnerRanking() {
    headerTree_->clearItems();
    const StatisticsContext& ctx = window_.context();
    // The sorted work table is about to take lines in partner order, so the lines kept for an
    // earlier goods table are dropped first.
    window_.state().sortedLines.drop(window_.session());
    if (!collectedLinesWritten()) return;
    // The empty condition leaves the partner as the sort field; buildPartnerSummary then reads the
    // sorted table.
    selectLinesInto(window_.session(), workPaths().collected, sortedLinesTable(), ctx.dbPassword, {},
                    bills::kKeptParty, true);
    window_.state().scopeText = kPartnerScope;
    window_.state().objectText = kAllPartnersObject;
    window_.showMainTable(buildPartnerSummary(window_.session(), workPaths().sorted, ctx.dbPassword, ctx.group));
}

void StatisticsPanelWindow::listPartners() {
    detailTree_->hide();
    partnerTree_->show();
    partnerTree_->raise();
    headerTree_->clearItems();
    window_.state().scopeText = kPickedPartnerScope;
    // The tree is filled once and reused. The scope text is set above this test, so it changes on
    // later calls as well. A list that came back empty is read again next time.
    if (partnerTree_->itemCount() > 0) return;
    const StatisticsContext& ctx = window_.context();
    std::string unread;
    for (const std::string& name :
         partnerTreeItems(window_.session(), window_.state().partnerTablePath, ctx.dbPassword, &unread))
        partnerTree_->addItem(-1, name);
    // Names read before the error stay in the tree.
    if (!unread.empty()) showTopMost(unread, common::NoticeIcon::Error);
}

// ---- Detail and partner trees -------------------------------------------------------------

void StatisticsPanelWindow::chooseDetailItem(int index) {
    // A click that arrives while another query runs is dropped.
    if (busy()) return;
    window_.session().closeAll();
    runBusy([&] {
        if (index < 0 || detailTree_->title(index).empty()) return;
        GoodsStatisticsState& st = window_.state();
        window_.mainGrid().setRowCount(1);
        // In the category view the item is a node of the tree, and its whole path is the
        // condition; the title alone becomes the object text.
        if (views_->current() >= 0 && views_->itemText(views_->current()) == kViewByCategory) {
            st.categoryPath = common::treeItemPath(*detailTree_, index);
            st.objectText = detailTree_->title(index);
            showGoodsTableOf(linesOfCategory(st.categoryPath));
            return;
        }
        // A search list: the three trees hold the same goods at the same position.
        if (headerTree_->itemCount() == 0 || index >= headerTree_->itemCount() || index >= searchTree_->itemCount())
            return;
        // searchByGoodsField builds these titles as code, slash, name, so "A100/Shirt" gives the
        // code "A100" and the name "Shirt".
        const std::string picked = detailTree_->title(index);
        const std::string code = common::splitItem(picked, 1, "/");
        const std::string name = common::splitItem(picked, 2, "/");
        codeLabel_->setText(QString::fromStdString(code));
        nameLabel_->setText(QString::fromStdString(name));
        PickedGoods goods;
        goods.code = code;
        goods.name = name;
        goods.header = headerTree_->title(index);
        goods.barcode = searchTree_->title(index);
        // The spaces are removed from a copy for the test alone: a header of nothing but spaces
        // means goods without parameters, while goods.header keeps its text.
        std::string bare = goods.header;
        std::erase(bare, ' ');
        if (!bare.empty()) {
            fillParameterCombos(goods.header);
            goods.grid = common::textToGrid2D(goods.barcode, common::kMatrixRowSeparator, common::kMatrixCellSeparator);
            st.pickedGoods = goods;
        } else {
            // The picked goods' single code is in place before the parameter statistics look at it.
            fillBox(*level1Box_, {kGeneralParameter});
            fillBox(*level2Box_, {kGeneralParameter});
            goods.singleCode = true;
            st.pickedGoods = goods;
            showParameterStatistics();
        }
        // Set after the branch, because showParameterStatistics writes its own scope and object
        // into the state. The goods table shown next then comes to the front over that detail
        // listing.
        st.scopeText = kPickedGoodsScope;
        st.objectText = name;
        showGoodsTableOf(linesOfGoods(code));
    });
    // A return inside the lambda leaves just the lambda, so the tables are closed on those paths
    // too.
    window_.session().closeAll();
}

void StatisticsPanelWindow::choosePartnerItem(int index) {
    // The items are partner names in the partner view alone; in other views a click does nothing.
    if (index < 0 || views_->current() < 0 || views_->itemText(views_->current()) != kViewByPartner) return;
    window_.state().objectText = partnerTree_->title(index);
    showGoodsTableOf(linesOfPartner(partnerTree_->title(index)));
}

// ---- Goods search -------------------------------------------------------------------------

void StatisticsPanelWindow::searchGoods() {
    // The checks run from the sources to the field, and both put the cursor back into the search
    // box.
    if (!anySourceTicked()) {
        showTopMost(kNoSourceTickedMessage, common::NoticeIcon::Information);
        searchBox_->setFocus();
        return;
    }
    if (searchField_->text().empty()) {
        showTopMost(kNoSearchFieldMessage, common::NoticeIcon::Information);
        searchBox_->setFocus();
        return;
    }
    // The first entry of the field box looks up an article code and ends in one detail listing;
    // the others search a goods field and may give a list to pick from.
    if (searchField_->current() == 0) {
        searchByArticleCode();
        return;
    }
    directory_->clearItems();
    searchByGoodsField(searchField_->text());
}

void StatisticsPanelWindow::searchByArticleCode() {
    if (busy()) return;
    window_.session().closeAll();
    // Reset before the search, so a miss does not leave the name of the goods found earlier.
    nameLabel_->setText(kNoGoodsPicked);
    const StatisticsContext& ctx = window_.context();
    const std::string typed = searchBox_->text().toStdString();
    // Declared outside the lambda to carry the result out of the busy run; it stays empty on a
    // miss.
    std::optional<ArticleCodeHit> hit;
    runBusy([&] { hit = findArticleCode(window_.session(), workPaths().goodsCopy, ctx.dbPassword, typed); });
    if (!hit) {
        showTopMost(kSearchMissMessage, common::NoticeIcon::Information);
        searchBox_->setFocus();
        return;
    }
    nameLabel_->setText(QString::fromStdString(hit->goods.name));
    codeLabel_->setText(QString::fromStdString(hit->goods.code));
    if (hit->goods.singleCode) {
        fillBox(*level1Box_, {kGeneralParameter});
        fillBox(*level2Box_, {kGeneralParameter});
    } else {
        fillParameterCombos(hit->goods.header);
        // Cells count from 1 and box entries from 0, so row 3 picks entry 2. A cell beyond the box
        // leaves the first entry, which fillBox has chosen.
        if (hit->cell.row - 1 < level1Box_->count()) level1Box_->setCurrent(hit->cell.row - 1);
        if (hit->cell.column - 1 < level2Box_->count()) level2Box_->setCurrent(hit->cell.column - 1);
    }
    // By now the labels and both boxes show the hit, and showHitStatistics takes its scope and
    // object texts from them.
    window_.state().pickedGoods = hit->goods;
    showHitStatistics(*hit);
}

void StatisticsPanelWindow::showHitStatistics(const ArticleCodeHit& hit) {
    // A wrong period is reported and the lines collected before are used.
    collect();
    const StatisticsContext& ctx = window_.context();
    // The hit's lines are selected from the collected table, so that must be written first; the
    // listing then reads the detail table filled below.
    if (!collectedLinesWritten()) return;
    runBusy([&] {
        selectLinesInto(window_.session(), workPaths().collected, detailLinesTable(), ctx.dbPassword, linesOfHit(hit));
        GoodsStatisticsState& st = window_.state();
        st.scopeText = nameLabel_->text().toStdString();
        // Entries "Red" and "L" give the object text "Red/L".
        st.objectText = level1Box_->text() + "/" + level2Box_->text();
        buildDetailListing(radioOrder());
    });
}

void StatisticsPanelWindow::searchByGoodsField(const std::string& field) {
    // Emptied before the search. If the goods table proves empty, the detail tree keeps its old
    // items, but chooseDetailItem ignores them as search results because this tree has none.
    headerTree_->clearItems();
    const StatisticsContext& ctx = window_.context();
    const std::string typed = searchBox_->text().toStdString();
    const FieldSearch found = statistics::searchGoodsField(window_.session(), workPaths().goodsCopy, ctx.dbPassword,
                                                           field, typed);
    if (found.tableEmpty) return;
    searchTree_->clearItems();
    detailTree_->clearItems();
    partnerTree_->hide();
    detailTree_->show();
    detailTree_->raise();
    // One pass adds one item to each tree, even for an empty barcode or header. Skipping an item
    // would shift the positions by which chooseDetailItem finds the header and barcode of a title.
    for (const PickedGoods& g : found.candidates) {
        detailTree_->addItem(-1, g.code + "/" + g.name);
        searchTree_->addItem(-1, g.barcode);
        headerTree_->addItem(-1, g.header);
    }
    // Without an exact match the candidates wait in the tree for a click.
    if (!found.exact) return;
    const PickedGoods& g = *found.exact;
    fillParameterCombos(g.header);
    nameLabel_->setText(QString::fromStdString(g.name));
    codeLabel_->setText(QString::fromStdString(g.code));
    GoodsStatisticsState& st = window_.state();
    st.pickedGoods = g;
    // The lines are collected before the goods table picks out those of this code.
    collect();
    st.scopeText = kPickedGoodsScope;
    st.objectText = g.name;
    showGoodsTableOf(linesOfGoods(g.code));
}

void StatisticsPanelWindow::showVariantStatistics() { showParameterStatistics(); }

void StatisticsPanelWindow::showParameterStatistics() {
    // Also reached from chooseDetailItem, so the ticks are tested here again and not just in
    // searchGoods.
    if (!anySourceTicked()) {
        showTopMost(kNoSourceTickedMessage, common::NoticeIcon::Information);
        return;
    }
    GoodsStatisticsState& st = window_.state();
    const int chosen1 = level1Box_->current(), chosen2 = level2Box_->current();
    // The chosen positions must fit the picked goods; otherwise the grids stay as they are.
    if (!parameterCellFits(st.pickedGoods, level1Box_->count(), level2Box_->count(), chosen1, chosen2)) return;
    collect();
    const StatisticsContext& ctx = window_.context();
    // Box positions 0 and 2 become cell 1, 3.
    const GoodsCell cell = cellOf(st.pickedGoods.code, st.pickedGoods.header, chosen1 + 1, chosen2 + 1);
    if (!collectedLinesWritten()) return;
    selectLinesInto(window_.session(), workPaths().collected, detailLinesTable(), ctx.dbPassword, linesOfCell(cell));
    st.scopeText = nameLabel_->text().toStdString();
    st.objectText = level1Box_->text() + "/" + level2Box_->text();
    // Uses a fixed order and does not look at the radio buttons, unlike showDetailListing and
    // showHitStatistics.
    buildDetailListing(ParameterOrder::Level1First);
}

// ---- Detail listing -----------------------------------------------------------------------

void StatisticsPanelWindow::showDetailListing() {
    const rt::Grid& main = window_.mainGrid();
    // Three rows are the least that hold a heading, one goods row and the last row, which
    // drillDownMainRow does not accept either.
    if (main.rowCount() < 3 || main.colCount() < kGoodsTableMinColumns) return;
    const StatisticsContext& ctx = window_.context();
    // Writes out the lines behind the goods table, which are then copied in goods code order into
    // the detail table. The scope and object texts stay those of the main table.
    window_.state().sortedLines.write(window_.session(), ctx.dbPassword);
    selectLinesInto(window_.session(), workPaths().sorted, detailLinesTable(), ctx.dbPassword, {}, bills::kKeptGoodsCode,
                    true);
    buildDetailListing(radioOrder());
}

void StatisticsPanelWindow::drillDownMainRow(int row) {
    const rt::Grid& main = window_.mainGrid();
    // Row 0 and the last row are refused: in a grid of 10 rows, rows 1 to 8 can be opened.
    if (main.colCount() < kGoodsTableMinColumns || row < 1 || row >= main.rowCount() - 1) return;
    const std::string code = main.text(row, 1);
    const std::string name = main.text(row, 2);
    const StatisticsContext& ctx = window_.context();
    GoodsStatisticsState& st = window_.state();
    std::optional<PickedGoods> goods = goodsOfCode(window_.session(), workPaths().goodsCopy, ctx.dbPassword, code);
    // Goods not found in the goods copy still get a listing: the boxes are filled from an empty
    // header, and the picked goods carry just the code and name of the row.
    fillParameterCombos(goods ? goods->header : std::string());
    st.pickedGoods = goods ? *goods : PickedGoods{code, name, {}, {}, true, {}};
    st.sortedLines.write(window_.session(), ctx.dbPassword);
    // Selects from the sorted table and not from the collected one, so the listing covers just
    // those lines of these goods that the main table was built from.
    selectLinesInto(window_.session(), workPaths().sorted, detailLinesTable(), ctx.dbPassword, linesOfGoods(code),
                    bills::kKeptGoodsCode, true);
    // Put in place before buildDetailListing, which prints them in the second title row.
    st.scopeText = kPickedGoodsScope;
    st.objectText = name;
    nameLabel_->setText(QString::fromStdString(name));
    codeLabel_->setText(QString::fromStdString(code));
    buildDetailListing(ParameterOrder::Level1First);
}

}  // namespace statistics
