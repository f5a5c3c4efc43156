/*
 * Reads the installation's single SYSDATA row and single settings from Parametros into the shared
 * gSys values, and turns numbers that do not fit 16 bits into raised errors. LoadSystemData runs
 * one SELECT on the shared recordset and copies its columns. It then places the logo when one is
 * stored and stamps the user's last login. GetParameter serves StrucAP and every FEL setting, and
 * CheckOpenPeriod reads the first open month from the same SYSDATA table.
 */
#include "shell/SystemData.h"

#include <limits>

#include <QLabel>
#include <QPixmap>

#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Session.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Narrows a value read as 64 bits to 16 bits and raises with the column's name instead of
// wrapping: 32767 passes, while 32768 raises.
qint16 toInt16(const db::Field &field, qint64 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw db::DbError(QStringLiteral("La columna %1 está fuera de rango: %2").arg(field.name()).arg(value));
    return qint16(value);
}

qint16 readInt16(const db::Field &field)
{
    return toInt16(field, field.toInt());
}
// Like readInt16, but a Null column gives fallback, which then passes the same range test.
qint16 readInt16Or(const db::Field &field, qint16 fallback)
{
    return toInt16(field, field.intOr(fallback));
}

// The logo column holds a picture file as the database stores it.
void placeLogo(const QByteArray &bytes)
{
    QPixmap logo;
    // A column that is not Null but holds no picture Qt can read raises, instead of leaving the
    // previous logo shown.
    if (!logo.loadFromData(bytes))
        throw db::DbError(QStringLiteral("La columna LOGO no contiene una imagen válida."));
    zCommon &shared = ui::form<zCommon>();
    shared.Image1()->setPixmap(logo);
    PictureList &pictures = shared.ListaDeIconos();
    if (const int previous = pictures.indexOf(zCommon::LogoKey))
        pictures.remove(previous);
    // The logo always goes in at the fixed LogoIndex under LogoKey, and gLogoIndex follows it, so
    // a stored logo overrides the LOGO_INDEX value LoadSystemData read before calling here.
    pictures.insert(zCommon::LogoIndex, logo, zCommon::LogoKey);
    gSys.gLogoIndex = zCommon::LogoIndex;
}

// The whole-number reading of an INI value: blanks around it are allowed,
// anything else but a 16-bit whole number raises.
qint16 iniInt16(const QString &section, const QString &key, const QString &text)
{
    bool ok = false;
    // The text is trimmed before toInt: " 3 " gives 3, while "3.5", "" or 70000 fail either ok or
    // the range test and raise.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw std::runtime_error(
            QStringLiteral("El valor %1 de la sección %2 de qOne.ini no es un número entero: \"%3\"")
                .arg(key, section, text)
                .toStdString());
    return qint16(value);
}

} // namespace

void LoadSystemData()
{
    {
        DbScope scope;
        gDb.gSqlText = QStringLiteral("SELECT * FROM SYSDATA");
        // The previous recordset is released before the new statement runs and takes its place.
        gDb.gRecordset.reset();
        gDb.gRecordset = Execute(gDb.gSqlText);
        const db::Recordset &rs = *gDb.gRecordset;

        gSys.gNomCorp = rs[QStringLiteral("NOMCORP")].toText();
        gSys.gMedidaBase = rs[QStringLiteral("MEDIDABASE")].toText();
        gSys.gIva = rs[QStringLiteral("IVA")].toDouble();
        gSys.gMonedaVenta = rs[QStringLiteral("MONEDA_VENTA")].toText();
        // Read before the logo, because placeLogo overwrites gLogoIndex whenever LOGO is not Null.
        gSys.gLogoIndex = readInt16(rs[QStringLiteral("LOGO_INDEX")]);
        // Optional columns: a Null reads as an empty text instead of raising.
        gSys.gIdAgencia = rs[QStringLiteral("IdAgencia")].textOr(QString());
        gSys.gIdCentral = rs[QStringLiteral("IdCentral")].textOr(QString());
        gSys.gXHttp = rs[QStringLiteral("XHTTP")].textOr(QString());
        gSys.gXFtp = rs[QStringLiteral("XFTP")].textOr(QString());
        gSys.gContaFormatoCuentas = rs[QStringLiteral("ContaFormatoCuentas")].textOr(QString());
        gSys.gFMode = rs[QStringLiteral("fMode")].textOr(QString());
        gSys.gIdCliente = readInt16Or(rs[QStringLiteral("IdCliente")], 0);

        const db::Field logo = rs[QStringLiteral("LOGO")];
        // With LOGO Null, the picture list and gLogoIndex keep what they had.
        if (!logo.isNull())
            placeLogo(logo.toBytes());

        gSys.gCentralConnectionString =
            ConnectionStringFor(rs[QStringLiteral("ConCentral")].textOr(QString()), QStringLiteral("QuorvantelaOne"));
        gAccess.gUserListSql = QStringLiteral("EXEC vekGetUsuarios @OPCION='C'");
        // The SYSDATA rows are released before the update runs.
        gDb.gRecordset.reset();

        Execute(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario=") +
                db::sqlText(gLogin.gIdUsuario));
    }
    // Runs after the scope has closed, through GetParameter's own RunSql.
    gSys.gStrucAP = GetParameter(QStringLiteral("StrucAP"));
}

QString GetParameter(const QString &name)
{
    const QString sql = QStringLiteral("Select Valor From Parametros Where Parametro=") + db::sqlText(name);
    const db::Recordset rs = RunSql(sql);
    // A name with no row reads as empty, the same as a Null Valor.
    if (rs.eof())
        return QString();
    return rs[QStringLiteral("Valor")].textOr(QString());
}

bool CheckOpenPeriod(const QDate &docDate)
{
    gDb.gSqlText = QStringLiteral("SELECT MES, ANO FROM SYSDATA");
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const int mes = readInt16(rs[QStringLiteral("MES")]);
    const int ano = readInt16(rs[QStringLiteral("ANO")]);
    // With MES 5, months 1 to 4 of year ANO and every month of earlier years are refused; month 5
    // onward, and any later year, pass.
    if (docDate.year() < ano || (docDate.year() == ano && docDate.month() < mes)) {
        ui::dialogs().message(
            QStringLiteral("LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, CONSULTE CON CONTABILIDAD"),
            QStringLiteral("ERROR"), ui::Icon::Information, ui::Buttons::Ok);
        return false;
    }
    return true;
}

void LoadFelSettings()
{
    gSys.gFelUsuario1 = GetParameter(QStringLiteral("FelUsuario1"));
    gSys.gFelUsuario2 = GetParameter(QStringLiteral("FelUsuario2"));
    gSys.gFelPassword1 = GetParameter(QStringLiteral("FelPassword1"));
    gSys.gFelPassword2 = GetParameter(QStringLiteral("FelPassword2"));
    gSys.gFelMail1 = GetParameter(QStringLiteral("FelMail1"));
    gSys.gCorpNit = GetParameter(QStringLiteral("corpNIT"));
    const QString section = QStringLiteral("FEL");
    const QString key = QStringLiteral("DEBUG");
    // A missing key reads as "0", so debugging stays off unless the INI sets it; a text that is
    // not a 16-bit whole number raises.
    gSys.gFelDebug = iniInt16(section, key, ReadIniValue(gConnections.gIniFile, section, key, QStringLiteral("0")));
}

} // namespace qinv
