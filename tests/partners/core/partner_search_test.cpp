#include <gtest/gtest.h>

#include <functional>

#include "partners/core/customer_query.h"
#include "partners/core/partner_search.h"
#include "partners_fixture.h"
#include "support/unread_table.h"

namespace partnerstest {
namespace {

class PartnerSearchTest : public PartnersFixture {
protected:
    void SetUp() override {
        PartnersFixture::SetUp();
        for (const auto& [code, name, shortcut] : {std::tuple{"800001", "张三", "zs"}, std::tuple{"800003", "张三丰", "zsf"},
                                                   std::tuple{"800004", "李四", "ls"}, std::tuple{"800005", "张家", "张j"}}) {
            partners::CustomerRecord c = customer(code, name);
            c.shortcut = shortcut;
            addCustomer(c);
        }
    }
    std::vector<std::string> codesFor(const std::string& prefix) {
        std::vector<std::string> codes;
        for (const auto& hit : partners::findPartnersByShortcut(module().session, customerPath(), password_, prefix, nullptr))
            codes.push_back(hit.code);
        return codes;
    }
};

// Only the shortcut is searched, by its leading bytes, letter case counting.
TEST_F(PartnerSearchTest, ShortcutPrefixOnly) {
    const struct {
        std::string prefix;
        std::vector<std::string> codes;
    } cases[] = {
        {"zs", {"800001", "800003"}}, {"ZS", {}},           {"zsf", {"800003"}}, {"zsfx", {}},
        {"", {}},                     {"800001", {}},       {"张三", {}},        {"张", {"800005"}},
        {"l", {"800004"}},            {"%", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(codesFor(c.prefix), c.codes) << c.prefix;
    const auto hits = partners::findPartnersByShortcut(module().session, customerPath(), password_, "zsf", nullptr);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "张三丰");
}

// A customer table that is there but cannot be read is a failure the window is told, with the file
// named, not a search or a region without customers.
TEST_F(PartnerSearchTest, AnUnreadableCustomerTableIsAFailureNotNoCustomers) {
    const struct {
        const char* what;
        std::function<bool(std::string*)> read;  // true when it found customers
    } readers[] = {
        {"the quick search",
         [&](std::string* e) {
             return !partners::findPartnersByShortcut(module().session, customerPath(), password_, "zs", e).empty();
         }},
        {"the region list", [&](std::string* e) { return !partners::customerRowsOfRegion(module(), "", e).empty(); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        testsupport::expectUnreadTableReported(module().session, customerPath(), password_, r.read);
    }
}

}  // namespace
}  // namespace partnerstest
