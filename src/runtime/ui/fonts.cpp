/*
 * Lets fonts be asked for by their stored names while the installed CJK family draws them.
 * makeFont registers the substitutes with Qt and then builds the font under the stored name.
 * fontAlias goes the other way and turns a substitute's name back into an alias, so both
 * directions work from the same two name lists.
 */
#include "runtime/ui/fonts.h"

#include <QStringList>
#include <array>

namespace rt {
namespace {

// Names the program's settings and reports use; the machine has one CJK family installed.
constexpr std::array<const char*, 18> kAliases{
    "宋体", "新宋体", "黑体", "微软雅黑", "楷体", "楷体_GB2312", "仿宋", "仿宋_GB2312", "隶书",
    "幼圆", "华文中宋", "华文细黑", "SimSun", "NSimSun", "SimHei", "Microsoft YaHei", "KaiTi", "FangSong"};

const QStringList& substituteFamilies() {
    static const QStringList families{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                                      QStringLiteral("文泉驿微米黑"), QStringLiteral("文泉驛微米黑")};
    return families;
}

}  // namespace

void installFontSubstitutes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* alias : kAliases)
        QFont::insertSubstitutions(QString::fromUtf8(alias), substituteFamilies());
}

QFont makeFont(const std::string& name, double pointSize, bool bold) {
    installFontSubstitutes();
    QFont font(QString::fromStdString(name));
    // A size of 0 or less keeps Qt's default size.
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

std::string fontAlias(const QString& family, const std::string& preferred) {
    bool isSubstitute = false;
    // Qt may append a foundry in brackets, so "WenQuanYi Micro Hei [x]" counts as well as the bare
    // name.
    for (const QString& f : substituteFamilies())
        if (family.compare(f, Qt::CaseInsensitive) == 0 || family.startsWith(f + QLatin1String(" ["), Qt::CaseInsensitive))
            isSubstitute = true;
    if (!isSubstitute)
        return family.toStdString();
    for (const char* alias : kAliases)
        if (preferred == alias)
            return preferred;
    return kAliases[0];
}

}  // namespace rt
