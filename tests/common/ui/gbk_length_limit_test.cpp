#include <gtest/gtest.h>

#include <QLineEdit>
#include <QValidator>

#include "common/ui/gbk_length_limit.h"

namespace {

// Widths count GBK bytes: ASCII one, a Chinese character two, and a character GBK lacks two (the
// width of the "？" it is stored as).
TEST(GbkLengthLimit, RefusesTextWiderThanTheFieldAndAcceptsTheExactWidth) {
    QObject owner;
    QValidator* v = common::gbkLengthValidator(6, &owner);
    const struct {
        const char* text;
        bool fits;
    } cases[] = {
        {"", true},           {"abcdef", true},   {"abcdefg", false}, {"商品编", true},
        {"商品编a", false},   {"ab商品", true},   {"a商品编", false}, {"😀😀😀", true},
        {"😀😀😀x", false},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        int pos = 0;
        EXPECT_EQ(v->validate(text, pos) == QValidator::Acceptable, c.fits) << c.text;
    }
}

TEST(GbkLengthLimit, ACappedBoxTakesWhatFitsAndRefusesTheRest) {
    QLineEdit box;
    common::capGbkLength(&box, 4);
    box.insert(QString::fromUtf8("衬衫"));
    box.insert(QStringLiteral("a"));
    EXPECT_EQ(box.text(), QString::fromUtf8("衬衫"));
    box.clear();
    box.insert(QString::fromUtf8("衬衫衫"));  // a paste that does not fit goes in not at all
    EXPECT_EQ(box.text(), QString());
}

}  // namespace
