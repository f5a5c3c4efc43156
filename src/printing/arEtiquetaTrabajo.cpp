/*
 * Lays out a job label with no margins, from positions in centimetres: a Code 39 bar line with the
 * EAN beneath it. setLabel fills both captions, the bars through barcodeText.
 */
#include "printing/arEtiquetaTrabajo.h"

namespace qinv {

namespace {

// Positions are given in centimetres from the corner of the printable area.
constexpr int cm(double value)
{
    // With 1440 twips per inch, cm(2.5) is 1417.3 plus 0.5, truncated to 1417.
    return int(value * report::twipsPerInch / 2.54 + 0.5);
}

} // namespace

arEtiquetaTrabajo::arEtiquetaTrabajo() : report::Report(QStringLiteral("arEtiquetaTrabajo"))
{
    page().setMargins(0, 0, 0, 0);
    detail().setHeight(cm(2.5));
    detail()
        .addLabel(QStringLiteral("Barra"), {cm(0.7), cm(0.7), cm(8), cm(0.95)})
        .font(QStringLiteral("Free 3 of 9 Extended"), 30);
    detail().addLabel(QStringLiteral("EAN"), {cm(0.7), cm(1.7), cm(8), cm(0.6)}).font(QStringLiteral("Agency FB"), 10);
}

void arEtiquetaTrabajo::setLabel(const QString &idPresentacion, const QString &ean)
{
    control(QStringLiteral("Barra")).setCaption(barcodeText(idPresentacion));
    control(QStringLiteral("EAN")).setCaption(ean);
}

QString arEtiquetaTrabajo::barcodeText(const QString &idPresentacion)
{
    // Example: "12" becomes "*-00012*", and "123456" is kept whole as "*-123456*".
    return QStringLiteral("*-") + idPresentacion.trimmed().rightJustified(5, QLatin1Char('0')) + QLatin1Char('*');
}

} // namespace qinv
