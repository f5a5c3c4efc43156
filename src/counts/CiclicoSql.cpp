/*
 * Builds the text of each stored-procedure call the client sends about cycle counts, and converts
 * between driver date values and the day text those calls carry. Calls to vekGetInventarioCiclico
 * and vekSetInventarioCiclico start from a shared prefix that ends at "@Opcion=", so each builder
 * appends its option number and parameters. A counting day is sent as its id through sqlNum and
 * its fecha text through sqlText, while period bounds are formatted by iso and quoted here.
 * dayText produces the fecha text from a driver value, and dayDate reads a date back from the
 * first ten characters of such a text.
 */
#include "counts/CiclicoSql.h"

#include <QDateTime>

#include "platform/db/Sql.h"

namespace qinv::ciclico {

using db::sqlNum;
using db::sqlText;

namespace {

// Both prefixes stop right after "@Opcion=", so every builder must append the option itself and
// then its own parameters.
const QString getProc = QStringLiteral("Exec vekGetInventarioCiclico @Opcion=");
const QString setProc = QStringLiteral("Exec vekSetInventarioCiclico @Opcion=");

// Always ten characters with zero-padded month and day, so the text can sit between quotes in a
// statement without further escaping.
QString iso(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Options 4 to 8 name the day without a blank after the id.
QString getByDay(int opcion, const Day &day)
{
    // For option 5 and id 12 this gives "…@Opcion=5, @IdInventario=12,@Fecha=" followed by sqlText
    // of the day's fecha text.
    return getProc + sqlNum(opcion) + QStringLiteral(", @IdInventario=") + sqlNum(day.idInventario) +
           QStringLiteral(",@Fecha=") + sqlText(day.fecha);
}

QString setByDay(int opcion, const Day &day)
{
    // Unlike getByDay, no blank follows either comma; options 3, 5, 6 and 7 append their further
    // parameters after the Fecha.
    return setProc + sqlNum(opcion) + QStringLiteral(",@IdInventario=") + sqlNum(day.idInventario) +
           QStringLiteral(",@Fecha=") + sqlText(day.fecha);
}

} // namespace

QString listSql(const QString &idUsuario)
{
    // Option 1 is written inline together with its comma, so it does not pass through sqlNum.
    return getProc + QStringLiteral("1, @IdUsuario=") + sqlText(idUsuario);
}

QString filterSql(const QDate &inicial, const QDate &final, const QString &idUsuario, const QString &idBodega)
{
    // The two dates are quoted by hand around iso text, while the user and warehouse go through
    // sqlText.
    return getProc + QStringLiteral("2, @fInicial='") + iso(inicial) + QStringLiteral("', @fFinal='") + iso(final) +
           QStringLiteral("', @IdUsuario=") + sqlText(idUsuario) + QStringLiteral(", @IdBodega=") + sqlText(idBodega);
}

QString stateSql(const Day &day)
{
    // Option 3 keeps a blank before @Fecha, which is why it is written out here rather than built
    // with getByDay.
    return getProc + QStringLiteral("3, @IdInventario=") + sqlNum(day.idInventario) + QStringLiteral(", @Fecha=") +
           sqlText(day.fecha);
}

QString sheetSql(const Day &day)
{
    return getByDay(4, day);
}

QString linesSql(const Day &day)
{
    return getByDay(5, day);
}

QString differencesSql(const Day &day)
{
    return getByDay(6, day);
}

QString notCountedSql(const Day &day)
{
    return getByDay(7, day);
}

QString invoiceSql(const Day &day)
{
    return getByDay(8, day);
}

QString createSql(const NewCiclico &c)
{
    // Each bool is sent as a quoted single letter, 'S' when set and 'N' when not.
    const auto flag = [](bool on) { return on ? QStringLiteral("'S'") : QStringLiteral("'N'"); };
    // The holiday list goes as one text through sqlText, so the procedure receives it already
    // joined.
    return setProc + QStringLiteral("1") + QStringLiteral(",@IdBodega=") + sqlText(c.idBodega) +
           QStringLiteral(",@fInicial='") + iso(c.inicial) + QStringLiteral("'") + QStringLiteral(",@fFinal='") +
           iso(c.final) + QStringLiteral("'") + QStringLiteral(",@Sabados=") + flag(c.sabados) +
           QStringLiteral(",@Domingos=") + flag(c.domingos) + QStringLiteral(",@Asuetos=") + sqlText(c.asuetos) +
           QStringLiteral(",@IdUsuario=") + sqlText(c.idUsuario);
}

QString storeSql(const Day &day, qint64 idPresentacion, const QString &conteo, const QString &idUsuario)
{
    // The count goes as typed; the caller lets only a plain number through.
    return setByDay(3, day) + QStringLiteral(",@IdPresentacion=") + sqlNum(idPresentacion) +
           QStringLiteral(",@Conteo=") + conteo + QStringLiteral(",@IdUsuario=") + sqlText(idUsuario);
}

QString adjustSql(const Day &day, const QString &idUsuario)
{
    return setByDay(5, day) + QStringLiteral(",@IdUsuario=") + sqlText(idUsuario);
}

QString annulSql(const Day &day, const QString &idUsuario)
{
    return setByDay(6, day) + QStringLiteral(",@IdUsuario=") + sqlText(idUsuario);
}

QString deleteSql(const Day &day, qint64 idPresentacion, const QString &idUsuario)
{
    return setByDay(7, day) + QStringLiteral(",@IdPresentacion=") + sqlNum(idPresentacion) +
           QStringLiteral(",@IdUsuario=") + sqlText(idUsuario);
}

QString warehouseCheckSql(const QString &idBodega, const QString &idUsuario)
{
    // This procedure's option is sent as quoted text, not as the bare number the two cycle-count
    // procedures take.
    return QStringLiteral("Exec vekGetBodegas @Opcion='31', @IdBodega=") + sqlText(idBodega) +
           QStringLiteral(", @IdUsuario=") + sqlText(idUsuario);
}

QString holidaysSql(const QDate &inicial, const QDate &final)
{
    // Only the period is sent; the holidays it returns are what a caller may join into
    // NewCiclico::asuetos.
    return QStringLiteral("Exec vekGetAsuetos @Opcion='01', @fInicial='") + iso(inicial) +
           QStringLiteral("', @fFinal='") + iso(final) + QStringLiteral("'");
}

QString dayText(const QVariant &value)
{
    // A null or invalid value gives an empty text, and dayDate reads that as an invalid date.
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight is shortened to its date, so it reads the same as a plain QDate
        // value.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
        // Milliseconds stay when there are any: the text names the stored day exactly.
        return dt.toString(dt.time().msec() == 0 ? QStringLiteral("yyyy/MM/dd HH:mm:ss")
                                                 : QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
    }
    // Any other type, such as a text column, is kept as QVariant::toString gives it.
    return value.toString();
}

QDate dayDate(const QString &text)
{
    // Keeping ten characters drops any time part, so "yyyy/MM/dd HH:mm:ss" text from dayText still
    // parses.
    const QString day = text.left(10);
    // Formats are tried in order and the first valid date wins; a text matching none of them gives
    // an invalid date.
    for (const char *format : {"yyyy/MM/dd", "yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(day, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace qinv::ciclico
