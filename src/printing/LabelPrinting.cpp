/*
 * Checks label quantities and prints label lines through a report. Every line's quantity is
 * validated before anything prints. Then each line in turn has its texts set by the caller, gets
 * its quantity as the number of copies, and is sent straight to the printer.
 */
#include "printing/LabelPrinting.h"

#include <QLocale>

#include <vector>

#include "platform/report/Report.h"
#include "shell/Funciones.h"

namespace qinv::printing {

std::optional<int> LabelCopies(const QString &text)
{
    bool ok = false;
    // toInt rejects empty text and fractions. For example, "2.5" and "" give none, "0" and "40000"
    // fall outside the range, and " 12 " gives 12.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 32767)
        return std::nullopt;
    return value;
}

std::optional<double> NumericValue(const QString &text)
{
    QString plain = text.trimmed();
    // Removing commas treats them as digit grouping. The C locale then reads "." as the decimal
    // point, so "1,250.5" gives 1250.5.
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || plain.isEmpty())
        return std::nullopt;
    return value;
}

void PrintLabelLines(report::Report &label, const QString &printerText, const QStringList &quantities,
                     const std::function<void(int)> &fill)
{
    if (printerText.isEmpty()) {
        ShowError(QStringLiteral("Debe seleccionar una impresora"));
        return;
    }
    // Collecting every count first makes an invalid quantity on, say, the third line stop the job
    // before the first line prints. The message numbers lines from 1.
    std::vector<int> copies;
    for (int line = 0; line < quantities.size(); ++line) {
        const std::optional<int> count = LabelCopies(quantities[line]);
        if (!count) {
            ShowError(QStringLiteral("LA CANTIDAD DE LA LINEA %1 NO ES VALIDA").arg(line + 1));
            return;
        }
        copies.push_back(*count);
    }
    Guarded([&] {
        // A printer name that matches no installed printer only logs. Printing goes on to the
        // report's current printer.
        if (!label.selectPrinter(printerText))
            qInfo("No installed printer is named \"%s\": the labels go to %s", qUtf8Printable(printerText),
                  qUtf8Printable(label.printerName()));
        for (int line = 0; line < quantities.size(); ++line) {
            fill(line);
            label.setCopies(copies[size_t(line)]);
            label.printDirect();
        }
    });
}

} // namespace qinv::printing
