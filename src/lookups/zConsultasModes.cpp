// The return modes of zConsultas that only write the chosen row into the
// caller's controls.
#include "lookups/zConsultas.h"

#include <map>

#include <QDate>
#include <QDateTimeEdit>

#include "platform/format/VbFormat.h"
#include "shell/Session.h"

namespace qinv::consultas {

namespace {

QDate readDate(const QString &text, const QDate &otherwise)
{
    const QDateTime read = format::ParseVbDateTime(text);
    // Falls back to otherwise when the text does not parse as a date.
    return read.isValid() ? read.date() : otherwise;
}

void setDate(QWidget *picker, const QDate &date)
{
    // A date edit receives the date itself. Any other control gets the date as text in the
    // ShownDate pattern.
    if (auto *edit = qobject_cast<QDateTimeEdit *>(picker))
        edit->setDate(date);
    else
        setControlValue(picker, format::VbFormat(date, format::patterns::ShownDate));
}

void modeTagConsultasModes(const Row &r)
{
    setTagOf(gHand.gPickCodeBox, r[0]);
    setControlValue(gHand.gPickCodeBox, r[1]);
}

void modeNor(const Row &r)
{
    setControlValue(gHand.gPickCodeBox, r[0]);
}

void modeTxt(const Row &r)
{
    setControlValue(gHand.gPickCodeBox, r[0]);
    setControlValue(gHand.gPickTextBox, r[1]);
}

void modeClv(const Row &r)
{
    setControlValue(gHand.gPickCodeBox, r[0]);
    setControlValue(gHand.gPickLabel, r[1]);
    setControlValue(gHand.gPickExtraLabel, r[3]);
    // The extra label shows column 4 and keeps column 3 in its tag.
    setTagOf(gHand.gPickExtraLabel, r[2]);
}

void modeLbl(const Row &r)
{
    setControlValue(gHand.gPickCodeBox, r[0]);
    setControlValue(gHand.gPickLabel, r[1]);
}

void modeLot(const Row &r)
{
    setTagOf(gHand.gPickCodeBox, r[0]);
    setControlValue(gHand.gPickCodeBox, r[1]);
    // A lot without dates gets a year of life from today.
    const QDate today = QDate::currentDate();
    setDate(gHand.gPickExtra1, readDate(r[2], today));
    // Each date falls back on its own. A missing expiry becomes today plus 365 days, not a year
    // after the production date that was read.
    setDate(gHand.gPickExtra2, readDate(r[3], today.addDays(365)));
}

const std::map<QString, void (*)(const Row &)> &fillModes()
{
    // Keys are matched exactly, case included, so the mode must arrive in upper case.
    static const std::map<QString, void (*)(const Row &)> modes{
        {QStringLiteral("TAG"), modeTagConsultasModes}, {QStringLiteral("NOR"), modeNor}, {QStringLiteral("TXT"), modeTxt},
        {QStringLiteral("CLV"), modeClv}, {QStringLiteral("LBL"), modeLbl}, {QStringLiteral("LOT"), modeLot},
    };
    return modes;
}

} // namespace

Outcome fillCaller(const QString &mode, const Row &row)
{
    const auto &modes = fillModes();
    const auto it = modes.find(mode);
    // An unknown mode writes nothing, and every known mode closes the window.
    if (it == modes.end())
        return Outcome::NoSuchMode;
    it->second(row);
    return Outcome::Close;
}

} // namespace qinv::consultas
