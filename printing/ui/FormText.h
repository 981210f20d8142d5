#pragma once
// The print forms' texts (UTF-8) as Qt strings.
#include <QString>

#include <string>

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
