#pragma once
// UTF-8 text to and from Qt's strings, for the runtime's window-side files.

#include <string>

#include <QString>

namespace rt {

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

}  // namespace rt
