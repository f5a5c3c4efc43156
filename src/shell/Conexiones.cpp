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

bool WriteConexiones(const QString &iniFile, const std::vector<Conexion> &rows)
{
    // Every key is written even after one failed, so that as much as the file takes is kept.
    bool saved = true;
    const auto write = [&](const QString &s, const QString &key, const QString &value) {
        saved = WriteIniValue(iniFile, s, key, value) && saved;
    };
    int number = 0;
    for (const Conexion &row : rows) {
        const QString s = section(++number);
        write(s, QStringLiteral("NOMBRE"), row.nombre);
        write(s, QStringLiteral("SERVER"), row.server);
        write(s, QStringLiteral("DATABASE"), kMainCatalog);
        write(s, QStringLiteral("WS1"), row.ws1);
        write(s, QStringLiteral("WS2"), row.ws2);
        write(s, QStringLiteral("WEBSERVICE"),
              row.webservice == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    write(kGeneral, kCount, QString::number(number));
    return saved;
}

} // namespace qinv
