#include <gtest/gtest.h>

#include "partners/core/partner_search.h"
#include "partners_fixture.h"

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
        for (const auto& hit : partners::findPartnersByShortcut(module().session, customerPath(), password_, prefix))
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
    const auto hits = partners::findPartnersByShortcut(module().session, customerPath(), password_, "zsf");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "张三丰");
}

}  // namespace
}  // namespace partnerstest
