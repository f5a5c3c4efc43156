#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qinv::report {
class Report;
}

namespace qinv::printing {

// The number of labels of a line as a print job takes it: a whole number
// from 1 to 32767; none otherwise.
std::optional<int> LabelCopies(const QString &text);
// A typed quantity read as a number ("," groups digits); none when the text
// is not a number.
std::optional<double> NumericValue(const QString &text);

// Prints a list of label lines, one job per line with its quantity as copies,
// on the printer the box names (the current one when none matches).
// An empty box or a line whose quantity is not a whole number from 1 to 32767
// is shown and nothing at all is printed. `fill` sets the label's texts for the
// line (0-based) before its job.
void PrintLabelLines(report::Report &label, const QString &printerText, const QStringList &quantities,
                     const std::function<void(int)> &fill);

} // namespace qinv::printing
