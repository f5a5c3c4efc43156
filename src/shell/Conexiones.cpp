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

int ReadConexionesCount(const IniText &ini)
{
    bool ok = false;
    const int n = ini.value(kGeneral, kCount, QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok || n < 0)
        return 0;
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

sys::Saved WriteConexiones(const QString &iniFile, const std::vector<Conexion> &rows)
{
    // Every key is written even after one failed, so that as much as the file takes is kept; a file left
    // damaged is not written on.
    sys::Saved saved = sys::Saved::Yes;
    const auto write = [&](const QString &s, const QString &key, const QString &value) {
        if (saved == sys::Saved::Damaged)
            return;
        const sys::Saved one = WriteIniValue(iniFile, s, key, value);
        if (one != sys::Saved::Yes)
            saved = one;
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
