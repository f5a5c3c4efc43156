/*
 * Maps a list of connections to and from an ini text kept in the program's folder. The GENERAL
 * section holds the count, and each connection has its own numbered section. Readers fetch the
 * count first and then each section by number, while ConexionesValues turns the rows back into
 * key/value entries for writing.
 */
#include "shell/Conexiones.h"

#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"

namespace qinv {

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kCount = QStringLiteral("CONEXIONES");
const QString kMainCatalog = QStringLiteral("QuorvantelaOne");

// Sections are numbered from 1, so number 3 gives "CONEXION3".
QString section(int number)
{
    return QStringLiteral("CONEXION") + QString::number(number);
}

} // namespace

QString ConexionesIniFile()
{
    return sys::programFile(QStringLiteral("qOne.ini"));
}

int ReadConexionesCount(const IniText &ini)
{
    bool ok = false;
    // A missing key reads as "0"; the text is trimmed, so " 4 " counts as 4.
    const int n = ini.value(kGeneral, kCount, QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok || n < 0)
        return 0;
    // Counts above 32767 are capped there.
    return qMin(n, 32767);
}

Conexion ReadConexion(const IniText &ini, int number, const QString &webserviceDefault)
{
    const QString s = section(number);
    Conexion row;
    row.nombre = ini.value(s, QStringLiteral("NOMBRE"), {});
    row.server = ini.value(s, QStringLiteral("SERVER"), {});
    row.database = ini.value(s, QStringLiteral("DATABASE"), {});
    row.ws1 = ini.value(s, QStringLiteral("WS1"), {});
    row.ws2 = ini.value(s, QStringLiteral("WS2"), {});
    row.webservice = ini.value(s, QStringLiteral("WEBSERVICE"), webserviceDefault);
    return row;
}

std::vector<IniValue> ConexionesValues(const std::vector<Conexion> &rows)
{
    std::vector<IniValue> values;
    // Six keys per row plus the count entry.
    values.reserve(rows.size() * 6 + 1);
    int number = 0;
    for (const Conexion &row : rows) {
        const QString s = section(++number);
        values.push_back({s, QStringLiteral("NOMBRE"), row.nombre});
        values.push_back({s, QStringLiteral("SERVER"), row.server});
        // DATABASE is always written as the fixed catalog name; row.database is not used here.
        values.push_back({s, QStringLiteral("DATABASE"), kMainCatalog});
        values.push_back({s, QStringLiteral("WS1"), row.ws1});
        values.push_back({s, QStringLiteral("WS2"), row.ws2});
        // Anything other than exactly "1" is written as "0", so "true" becomes "0".
        values.push_back({s, QStringLiteral("WEBSERVICE"),
                          row.webservice == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")});
    }
    // The count written matches the sections just numbered 1 to n.
    values.push_back({kGeneral, kCount, QString::number(number)});
    return values;
}

} // namespace qinv
