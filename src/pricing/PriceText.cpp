/*
 * Formats amounts as "$ ##,##0.00" by hand. The value is cut to fifteen significant digits,
 * rounded half away from zero to hundredths, grouped by thousands and prefixed with a minus when
 * negative. Non-finite values and non-numeric variants go to the general pattern formatter
 * instead.
 */
#include "pricing/PriceText.h"

#include <charconv>
#include <cmath>

#include "platform/format/VbFormat.h"

namespace qinv {

namespace {

const QString kPattern = QStringLiteral("$ ##,##0.00");

} // namespace

QString PriceText(double value)
{
    if (!std::isfinite(value))
        return format::VbFormat(value, kPattern);
    // Fifteen significant digits, then half away from zero to two decimals,
    // as the pattern formatting rounds.
    char mantissa[15] = {};
    int pointPos = 0;
    const double a = std::fabs(value);
    if (a != 0) {
        char buffer[32];
        // For 1234.565 this gives "1.23456500000000e+03". The mantissa is "123456500000000", the
        // exponent is 3 and pointPos is 4. keep is 6, and mantissa[6] is '5', so the cents round
        // up to "123457", printed as "$ 1,234.57".
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, 14).ptr;
        // "d.dddddddddddddde+XX"
        mantissa[0] = buffer[0];
        for (int i = 0; i < 14; ++i)
            mantissa[i + 1] = buffer[i + 2];
        int exponent = 0;
        // The exponent starts after the first digit, the point, fourteen digits and the 'e', which
        // is index 17. A leading '+' is skipped because from_chars does not accept it.
        std::from_chars(buffer + 17 + (buffer[17] == '+' ? 1 : 0), end, exponent);
        pointPos = exponent + 1;
    }
    // The digits of the value in hundredths.
    QByteArray cents;
    const int keep = pointPos + 2;
    // When keep is below zero the value is under 0.001 and the cents stay empty, giving "$ 0.00".
    // For 0.005, keep is 0 and mantissa[0] is '5', so a '1' is prepended, giving "$ 0.01".
    if (a != 0 && keep >= 0) {
        cents = QByteArray(mantissa, std::min(keep, 15));
        if (keep > 15)
            cents.append(QByteArray(keep - 15, '0'));
        if (keep < 15 && mantissa[keep] >= '5') {
            qsizetype i = cents.size() - 1;
            while (i >= 0 && cents.at(i) == '9')
                cents[i--] = '0';
            if (i < 0)
                cents.prepend('1');
            else
                cents[i] = char(cents.at(i) + 1);
        }
    }
    qsizetype lead = 0;
    while (lead < cents.size() && cents.at(lead) == '0')
        ++lead;
    cents = cents.mid(lead);
    if (cents.size() < 3)
        cents.prepend(QByteArray(3 - cents.size(), '0'));

    const qsizetype whole = cents.size() - 2;
    QString text;
    text.reserve(whole + whole / 3 + 6);
    if (value < 0)
        text += u'-';
    text += QLatin1String("$ ");
    for (qsizetype i = 0; i < whole; ++i) {
        text += QLatin1Char(cents.at(i));
        const qsizetype left = whole - 1 - i;
        if (left > 0 && left % 3 == 0)
            text += u',';
    }
    text += u'.';
    text += QLatin1Char(cents.at(whole));
    text += QLatin1Char(cents.at(whole + 1));
    return text;
}

// An invalid value, Null or an empty string gives empty text. Numbers take the digit path above;
// any other value goes to VbFormat with the same pattern.
QString PriceText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (format::HoldsNumber(value))
        return PriceText(value.toDouble());
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return format::VbFormat(value, kPattern);
}

} // namespace qinv
