#pragma once
// Font names are stored and read back as given ("宋体", "黑体", "微软雅黑"); drawing maps them to the
// installed CJK family through Qt's substitution table.

#include <QFont>
#include <string>

namespace rt {

// Registers the substitutes once; safe to call again.
void installFontSubstitutes();
// The font for a stored name and a point size (the substitutes are installed first).
QFont makeFont(const std::string& name, double pointSize, bool bold = false);
// The alias name for a family a font dialog returned: an installed substitute maps back to the
// alias it stands for (preferring `preferred` when it is one of them), anything else is kept.
std::string fontAlias(const QString& family, const std::string& preferred = "");

}  // namespace rt
