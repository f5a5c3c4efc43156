#pragma once

#include <QString>

#include <optional>

namespace qinv::printing {

// The number of labels of a line as a print job takes it: a whole number
// from 1 to 32767; none otherwise.
std::optional<int> LabelCopies(const QString &text);
// A typed quantity read as a number ("," groups digits); none when the text
// is not a number.
std::optional<double> NumericValue(const QString &text);

} // namespace qinv::printing
