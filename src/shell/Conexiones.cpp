#include "shell/Conexiones.h"

#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"

namespace qinv {

namespace {

const QString kGeneral = QStringLiteral("GENERAL");
const QString kCount = QStringLiteral("CONEXIONES");
const QString kMainCatalog = QStringLiteral("QuorvantelaOne");

QString section(int number)
{
    return QStringLiteral("CONEXION") + QString::number(number);
}

} // namespace

QString ConexionesIniFile()
{
    return sys::programFile(QStringLiteral("qOne.ini"));
}

int ReadConexionesCount(const QString &iniFile)
{
    bool ok = false;
    const int n = ReadIniValue(iniFile, kGeneral, kCount, QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok || n < 0)
        return 0;
    return qMin(n, 32767);
}

Conexion ReadConexion(const QString &iniFile, int number, const QString &webserviceDefault)
{
    const QString s = section(number);
    Conexion row;
    row.nombre = ReadIniValue(iniFile, s, QStringLiteral("NOMBRE"), {});
    row.server = ReadIniValue(iniFile, s, QStringLiteral("SERVER"), {});
    row.database = ReadIniValue(iniFile, s, QStringLiteral("DATABASE"), {});
    row.ws1 = ReadIniValue(iniFile, s, QStringLiteral("WS1"), {});
    row.ws2 = ReadIniValue(iniFile, s, QStringLiteral("WS2"), {});
    row.webservice = ReadIniValue(iniFile, s, QStringLiteral("WEBSERVICE"), webserviceDefault);
    return row;
}

void WriteConexiones(const QString &iniFile, const std::vector<Conexion> &rows)
{
    int number = 0;
    for (const Conexion &row : rows) {
        const QString s = section(++number);
        WriteIniValue(iniFile, s, QStringLiteral("NOMBRE"), row.nombre);
        WriteIniValue(iniFile, s, QStringLiteral("SERVER"), row.server);
        WriteIniValue(iniFile, s, QStringLiteral("DATABASE"), kMainCatalog);
        WriteIniValue(iniFile, s, QStringLiteral("WS1"), row.ws1);
        WriteIniValue(iniFile, s, QStringLiteral("WS2"), row.ws2);
        WriteIniValue(iniFile, s, QStringLiteral("WEBSERVICE"),
                      row.webservice == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    WriteIniValue(iniFile, kGeneral, kCount, QString::number(number));
}

} // namespace qinv
