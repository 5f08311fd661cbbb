// The detail text of a goods or combination: what a panel stores, what a stored text shows, the
// separators refused on entry and the pictures a detail may load.

#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "stock/core/sheet_titles.h"
#include "stock/core/stock_detail_text.h"
#include "support/temp_dir.h"

namespace {

// Sets the picture and the first text only. The other texts stay empty and the titles keep their
// defaults, 描述1 to 描述3.
stock::StockDetailText detail(std::string path, std::string description) {
    stock::StockDetailText d;
    d.picturePath = std::move(path);
    d.texts[0] = std::move(description);
    return d;
}

TEST(StockDetailText, StoringAndShowingRoundTripsWithoutGrowing) {
    const std::string stored = stock::detailTextOf(detail("d:\\b.png", "麻"));
    // Five ※ make six pieces: the picture, four texts of which only the first is filled, and the
    // titles joined by |. Two spaces close the text.
    EXPECT_EQ(stored, "d:\\b.png※麻※※※※描述1|描述2|描述3  ");

    const auto shown = stock::parseStockDetailText(stored);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->picturePath, "d:\\b.png");
    EXPECT_EQ(shown->texts[0], "麻");
    ASSERT_TRUE(shown->titles);
    // Showing keeps the third title as stored, closing spaces and all ...
    EXPECT_EQ((*shown->titles)[2], "描述3  ");

    // ... and storing what was shown gives the same text, however often it is done.
    stock::StockDetailText again = detail(shown->picturePath, shown->texts[0]);
    // The third title now already ends in the two spaces. If storing added them again, the text
    // would grow by two on each pass.
    again.titles = *shown->titles;
    for (int i = 0; i < 3; ++i) {
        const std::string next = stock::detailTextOf(again);
        ASSERT_EQ(next, stored);
        again.titles = *stock::parseStockDetailText(next)->titles;
    }
}

// A text must split into exactly six pieces to show at all, and its last piece into three parts to
// give titles. With 甲|乙 the detail is shown without titles; ※※※※※|| has six empty-looking pieces
// and three empty title parts, so it gives both.
TEST(StockDetailText, OnlySixPiecesShowAndTitlesNeedThreeParts) {
    const struct {
        const char* what;
        std::string text;
        bool shows;
        bool hasTitles;
    } cases[] = {
        {"empty cell", "", false, false},
        {"five pieces", "a※b※c※d※e", false, false},
        {"seven pieces", "a※b※c※d※e※f|g|h ※x ", false, false},
        {"titles with only two parts", "p※t※※※※甲|乙 ", true, false},
        {"empty titles kept by the closing spaces", "※※※※※|| ", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = stock::parseStockDetailText(c.text);
        EXPECT_EQ(shown.has_value(), c.shows);
        if (shown) {
            EXPECT_EQ(shown->titles.has_value(), c.hasTitles);
        }
    }
}

TEST(StockDetailText, SeparatorsAreRefusedWhereTheyWouldSplitTheText) {
    // The second argument tells whether the text goes into a matrix cell, where & and ! separate
    // the cells.
    stock::StockDetailText plain = detail("c:\\a.jpg", "棉&麻!");
    EXPECT_FALSE(stock::detailTextRefusal(plain, false));  // once per goods, & and ! are harmless
    EXPECT_EQ(stock::detailTextRefusal(plain, true), stock::kCellSeparatorMessage);

    EXPECT_EQ(stock::detailTextRefusal(detail("c:\\a※.jpg", ""), false), stock::kDetailSeparatorMessage);
    stock::StockDetailText page = detail("", "");
    page.texts[3] = "第三页※";
    EXPECT_EQ(stock::detailTextRefusal(page, false), stock::kDetailSeparatorMessage);
    stock::StockDetailText title = detail("", "");
    title.titles[1] = "尺|码";
    // This compares two optionals, which would also be equal if neither held a refusal; the next
    // check rules that out.
    EXPECT_EQ(stock::detailTextRefusal(title, false), stock::sheetTitleRefusal(title.titles));
    EXPECT_TRUE(stock::detailTextRefusal(title, false));

    EXPECT_EQ(stock::cellTextRefusal("B07&1"), stock::kCellSeparatorMessage);
    EXPECT_EQ(stock::cellTextRefusal("1!"), stock::kCellSeparatorMessage);
    EXPECT_FALSE(stock::cellTextRefusal("B07-1 红"));
}

TEST(DetailPicture, OnlyARegularFileOfAtMostTwentyMegabytesIsRead) {
    testsupport::TempDir dir;
    rt::setDataRoot(dir.str());
    ASSERT_TRUE(rt::writeAll("a.png", "PNGDATA"));
    ASSERT_TRUE(rt::createFolder("pictures"));
    // fopen needs the real path, while readDetailPicture takes the name relative to the data root.
    const std::string big = rt::nativePath("big.png");
    {
        // A sparse file one byte over the limit: its size is what counts.
        FILE* f = std::fopen(big.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Seeking to the limit and writing one byte there gives a size of kMaxPictureBytes + 1
        // without writing the megabytes before it.
        std::fseek(f, static_cast<long>(stock::kMaxPictureBytes), SEEK_SET);
        std::fputc('x', f);
        std::fclose(f);
    }
    EXPECT_EQ(stock::readDetailPicture("a.png"), std::optional<std::string>("PNGDATA"));
    EXPECT_FALSE(stock::readDetailPicture("big.png"));
    // The folder exists, so being present is not enough; like a missing file or an empty path it
    // gives no picture.
    EXPECT_FALSE(stock::readDetailPicture("pictures"));
    EXPECT_FALSE(stock::readDetailPicture("missing.png"));
    EXPECT_FALSE(stock::readDetailPicture(""));
}

}  // namespace
