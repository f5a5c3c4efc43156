/*
 * Tests how the installation's system values load from the single SYSDATA row into the global
 * gSys, gDb and gAccess state, against a scripted fake server. SysDataRow builds that row from a
 * map, so each test overrides only the columns it is about. scriptLoad answers the three
 * statements a full load sends, in order: the SYSDATA query, the last-login stamp for the
 * signed-in user, and the StrucAP parameter. Every test starts signed in as jperez with gSys
 * reset, so values from one test cannot leak into the next. Further tests cover single parameters,
 * the open-period check against MES and ANO, and the FEL settings read from parameters and the ini
 * file.
 */
#include <QBuffer>
#include <QDate>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include <map>

#include "platform/db/DbError.h"
#include "platform/ini/Ini.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/zCommon.h"
#include "tst_newboxes.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The exact statement texts the fake server matches on, shared by the scripts and the
// expectations.
const QString kSysData = QStringLiteral("SELECT * FROM SYSDATA");
const QString kStrucAP = QStringLiteral("Select Valor From Parametros Where Parametro='StrucAP'");

// Encodes a solid picture of the given size as PNG bytes, the form a stored LOGO column takes
// here. The size lets the tests tell the stored logo apart from the design pictures.
QByteArray pngOf(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

// The SYSDATA row of an installation; tests change single columns.
struct SysDataRow {
    // std::map keeps the columns sorted by name. columns() and row() both walk it in that same
    // order, so each value stays paired with its column. LOGO is Null unless a test sets it.
    std::map<QString, QVariant> values{
        {QStringLiteral("NOMCORP"), QStringLiteral("DISTRIBUIDORA EL CENTRO, S.A.")},
        {QStringLiteral("MEDIDABASE"), QStringLiteral("UNIDAD")},
        {QStringLiteral("IVA"), 12.5},
        {QStringLiteral("MONEDA_VENTA"), QStringLiteral("Q")},
        {QStringLiteral("LOGO_INDEX"), 5},
        {QStringLiteral("IdAgencia"), QStringLiteral("03")},
        {QStringLiteral("IdCentral"), QStringLiteral("01")},
        {QStringLiteral("XHTTP"), QStringLiteral("http://docs.example/")},
        {QStringLiteral("XFTP"), QStringLiteral("ftp://docs.example/in")},
        {QStringLiteral("ContaFormatoCuentas"), QStringLiteral("#.##.###")},
        {QStringLiteral("fMode"), QStringLiteral("D")},
        {QStringLiteral("IdCliente"), 7},
        {QStringLiteral("LOGO"), QVariant()},
        {QStringLiteral("ConCentral"), QStringLiteral("SRVCENTRAL\\SQL2019")},
        {QStringLiteral("MES"), 6},
        {QStringLiteral("ANO"), 2025},
        {QStringLiteral("QZVER"), QStringLiteral("1.0.1.915")},
    };

    QStringList columns() const
    {
        QStringList out;
        for (const auto &[name, value] : values)
            out << name;
        return out;
    }
    QVariantList row() const
    {
        QVariantList out;
        for (const auto &[name, value] : values)
            out << value;
        return out;
    }
};

class SystemDataTest : public NewBoxesTest {
protected:
    void SetUp() override
    {
        NewBoxesTest::SetUp();
        signIn(QStringLiteral("jperez"));
        resetSystemValues();
    }

    // Replaces gSys with a default-constructed value. Each case of the failure loop can then see
    // that gCentralConnectionString was never built.
    static void resetSystemValues() { gSys = {}; }

    // The default StrucAP of 2-3-4 is the value the first test expects in gStrucAP. The login
    // stamp answers no rows.
    void scriptLoad(const SysDataRow &row, const QVariant &strucAP = QStringLiteral("2-3-4"))
    {
        server.onText(kSysData).row(row.columns(), row.row());
        server.onText(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='jperez'")).rows({});
        server.onText(kStrucAP).row({"Valor"}, {strucAP});
    }
};

TEST_F(SystemDataTest, LoadFillsEveryValueThenStampsTheLoginThenReadsTheCodeStructure)
{
    scriptLoad(SysDataRow{});
    LoadSystemData();

    // The order is part of what is checked: the data first, then the stamp, then the parameter.
    EXPECT_EQ(server.texts(),
              QStringList({kSysData, "Update Usuarios Set LastLogin=GetDate() Where IdUsuario='jperez'", kStrucAP}));
    // Every statement uses the test connection string, a client-side cursor and a timeout of zero.
    for (const Statement &st : server.statements()) {
        EXPECT_EQ(st.connectionString, testConnectionString());
        EXPECT_EQ(st.cursor, db::CursorLocation::Client);
        EXPECT_EQ(st.timeout, 0);
    }
    EXPECT_EQ(server.opened(), 2) << "one connection for the data and the stamp, one for the parameter";
    // Both connections the load opened are closed again when it returns.
    EXPECT_EQ(server.openNow(), 0);
    // No recordset is left held in gDb. gSqlText keeps the SYSDATA query, not the later stamp or
    // parameter statements.
    EXPECT_FALSE(gDb.gRecordset.has_value());
    EXPECT_EQ(gDb.gSqlText, kSysData);

    EXPECT_EQ(gSys.gNomCorp, QStringLiteral("DISTRIBUIDORA EL CENTRO, S.A."));
    EXPECT_EQ(gSys.gMedidaBase, QStringLiteral("UNIDAD"));
    EXPECT_DOUBLE_EQ(gSys.gIva, 12.5);
    EXPECT_EQ(gSys.gMonedaVenta, QStringLiteral("Q"));
    EXPECT_EQ(gSys.gLogoIndex, 5);
    EXPECT_EQ(gSys.gIdAgencia, QStringLiteral("03"));
    EXPECT_EQ(gSys.gIdCentral, QStringLiteral("01"));
    EXPECT_EQ(gSys.gXHttp, QStringLiteral("http://docs.example/"));
    EXPECT_EQ(gSys.gXFtp, QStringLiteral("ftp://docs.example/in"));
    EXPECT_EQ(gSys.gContaFormatoCuentas, QStringLiteral("#.##.###"));
    EXPECT_EQ(gSys.gFMode, QStringLiteral("D"));
    EXPECT_EQ(gSys.gIdCliente, 7);
    // The central connection string is built around ConCentral, which becomes its Data Source.
    EXPECT_EQ(gSys.gCentralConnectionString,
              QStringLiteral("Provider=SQLOLEDB.1;Password=+-738251;Persist Security Info=True;User ID=vek;"
                             "Initial Catalog=QuorvantelaOne;Data Source=SRVCENTRAL\\SQL2019;"
                             "Network Library=dbmssocn"));
    // The load also sets the statement that lists users.
    EXPECT_EQ(gAccess.gUserListSql, QStringLiteral("EXEC vekGetUsuarios @OPCION='C'"));
    EXPECT_EQ(gSys.gStrucAP, QStringLiteral("2-3-4"));
    EXPECT_EQ(ui::form<zCommon>().ListaDeIconos().count(), 26) << "no logo stored: nothing added";
}

// The optional columns read as Null give empty texts and a zero client id. The required columns
// keep their values, so the load still completes.
TEST_F(SystemDataTest, NullOptionalColumnsGiveEmptyTextsAndZero)
{
    SysDataRow row;
    for (const char *column :
         {"IdAgencia", "IdCentral", "XHTTP", "XFTP", "ContaFormatoCuentas", "fMode", "IdCliente", "ConCentral"})
        row.values[QString::fromLatin1(column)] = QVariant();
    // A Null StrucAP value gives an empty gStrucAP rather than an error.
    scriptLoad(row, QVariant());
    LoadSystemData();

    for (const QString *value : {&gSys.gIdAgencia, &gSys.gIdCentral, &gSys.gXHttp, &gSys.gXFtp,
                                 &gSys.gContaFormatoCuentas, &gSys.gFMode, &gSys.gStrucAP})
        EXPECT_EQ(*value, QString());
    EXPECT_EQ(gSys.gIdCliente, 0);
    // A Null ConCentral leaves the Data Source empty, but the rest of the connection string is
    // still built.
    EXPECT_TRUE(gSys.gCentralConnectionString.endsWith(
        QStringLiteral(";Initial Catalog=QuorvantelaOne;Data Source=;Network Library=dbmssocn")))
        << gSys.gCentralConnectionString.toStdString();
    // With no LOGO stored, LOGO_INDEX is used as read.
    EXPECT_EQ(gSys.gLogoIndex, 5);
}

TEST_F(SystemDataTest, StoredLogoBecomesPicture27WhateverTheIndexSays)
{
    SysDataRow row;
    // Stores a 120 by 48 logo and an index of 3, to show that the stored picture decides the
    // index.
    row.values[QStringLiteral("LOGO")] = pngOf(120, 48);
    row.values[QStringLiteral("LOGO_INDEX")] = 3;
    scriptLoad(row);
    LoadSystemData();

    // LOGO_INDEX 3 is overridden: the stored logo takes position 27 in the shared picture list.
    EXPECT_EQ(gSys.gLogoIndex, 27);
    zCommon &shared = ui::form<zCommon>();
    PictureList &pictures = shared.ListaDeIconos();
    ASSERT_EQ(pictures.count(), 27);
    // The logo goes under the key OX, which the second load below uses to find and replace it.
    EXPECT_EQ(pictures.key(27), QStringLiteral("OX"));
    EXPECT_EQ(pictures.picture(27).size(), QSize(120, 48));
    EXPECT_EQ(shared.Image1()->pixmap().size(), QSize(120, 48));
    EXPECT_EQ(pictures.picture(3).size(), QSize(410, 82)) << "the design pictures keep their positions";

    // A second load replaces the logo instead of adding another one.
    row.values[QStringLiteral("LOGO")] = pngOf(60, 30);
    // Drops both the scripts and the recorded statements, so the second load is scripted afresh.
    server.clear();
    scriptLoad(row);
    LoadSystemData();
    // Still 27 pictures: the entry under OX is replaced in place, now 60 by 30.
    ASSERT_EQ(pictures.count(), 27);
    EXPECT_EQ(pictures.picture(QStringLiteral("OX")).size(), QSize(60, 30));
}

TEST_F(SystemDataTest, RequiredNullOrBadDataStopsTheLoadBeforeTheLoginStamp)
{
    struct Case {
        const char *column;
        QVariant value;
    };
    const Case cases[] = {
        {"NOMCORP", QVariant()},
        {"MEDIDABASE", QVariant()},
        {"IVA", QVariant()},
        {"MONEDA_VENTA", QVariant()},
        {"LOGO_INDEX", QVariant()},
        {"LOGO_INDEX", 40000},
        {"LOGO", QByteArray("not a picture")},
    };
    // Each case starts from a cleared server and a reset gSys, so a partial load from one case
    // cannot satisfy the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        server.clear();
        resetSystemValues();
        SysDataRow row;
        // Only this one column differs from a complete row. An out-of-range LOGO_INDEX and LOGO
        // bytes that are not a picture fail just as a Null does.
        row.values[QString::fromLatin1(c.column)] = c.value;
        scriptLoad(row);
        EXPECT_THROW(LoadSystemData(), db::DbError);
        // Only the SYSDATA query was sent. The load stops before the login stamp, and the central
        // connection string is never built.
        EXPECT_EQ(server.texts(), QStringList({kSysData}));
        EXPECT_EQ(server.openNow(), 0);
        EXPECT_TRUE(gSys.gCentralConnectionString.isEmpty());
    }
    // The values read before the Null keep what they read.
    EXPECT_EQ(gSys.gNomCorp, QStringLiteral("DISTRIBUIDORA EL CENTRO, S.A."));
    EXPECT_EQ(gSys.gIdCliente, 7);
    // The load raises DbError to its caller and shows no dialog itself.
    EXPECT_TRUE(dialogs.shown().empty());

    server.clear();
    // Columns with no row at all: an empty SYSDATA raises as well.
    server.onText(kSysData).rows(SysDataRow{}.columns());
    EXPECT_THROW(LoadSystemData(), db::DbError) << "an empty SYSDATA";
}

TEST_F(SystemDataTest, LoginStampQuotesTheTypedUserId)
{
    // The user id holds a single quote, which the stamp must double.
    gLogin.gIdUsuario = QStringLiteral("o'brien");
    server.onText(kSysData).row(SysDataRow{}.columns(), SysDataRow{}.row());
    server.onText(QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='o''brien'")).rows({});
    server.onText(kStrucAP).row({"Valor"}, {QStringLiteral("1")});
    LoadSystemData();
    EXPECT_EQ(server.texts().value(1),
              QStringLiteral("Update Usuarios Set LastLogin=GetDate() Where IdUsuario='o''brien'"));
}

TEST_F(SystemDataTest, ParameterReadsValueOrEmpty)
{
    struct Case {
        const char *name;
        const char *statement;
        std::vector<QVariantList> rows;
        const char *expected;
    };
    // Four cases: a text value; a Null value; no row at all; and a name holding a quote, doubled
    // in the statement, with a number returned as text. The Null value and the missing row both
    // give an empty string.
    const Case cases[] = {
        {"ConVer", "Select Valor From Parametros Where Parametro='ConVer'", {{QStringLiteral("S")}}, "S"},
        {"ConVer", "Select Valor From Parametros Where Parametro='ConVer'", {{QVariant()}}, ""},
        {"NoExiste", "Select Valor From Parametros Where Parametro='NoExiste'", {}, ""},
        {"Nom'bre", "Select Valor From Parametros Where Parametro='Nom''bre'", {{42}}, "42"},
    };
    for (const Case &c : cases) {
        server.clear();
        server.onText(QString::fromLatin1(c.statement)).rows({"Valor"}, c.rows);
        EXPECT_EQ(GetParameter(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected)) << c.statement;
        // Each call sends exactly the statement for the parameter it was given.
        EXPECT_EQ(server.last().text, QString::fromLatin1(c.statement));
        EXPECT_EQ(server.openNow(), 0);
    }
}

TEST_F(SystemDataTest, OpenPeriodRefusesDatesBeforeTheFirstOpenMonth)
{
    struct Case {
        QDate date;
        bool open;
    };
    // MES and ANO give the first open month. The last day of the month before it is refused, and
    // its first day is open. A date in the following year is open whatever its month, even one
    // numbered below MES, so the check compares year first and month second, not the month alone.
    const Case cases[] = {
        {QDate(2025, 5, 31), false}, {QDate(2024, 12, 31), false}, {QDate(2024, 7, 1), false},
        {QDate(2025, 6, 1), true},   {QDate(2025, 12, 31), true},  {QDate(2026, 1, 1), true},
        {QDate(2026, 3, 15), true},
    };
    server.onText(QStringLiteral("SELECT MES, ANO FROM SYSDATA")).row({"MES", "ANO"}, {6, 2025});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(CheckOpenPeriod(c.date), c.open);
        // Each check runs its own query and leaves that query's text in gDb.gSqlText, closing the
        // connection again.
        EXPECT_EQ(gDb.gSqlText, QStringLiteral("SELECT MES, ANO FROM SYSDATA"));
        EXPECT_EQ(server.openNow(), 0);
        const std::vector<Box> boxes = newBoxes();
        // An open date shows no box. A refused one shows exactly one information box titled ERROR.
        if (c.open) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, QStringLiteral("LA FECHA DEL DOCUMENTO A OPERAR SE ENCUENTRA EN UN MES CERRADO, "
                                                "CONSULTE CON CONTABILIDAD"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("ERROR"));
        EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    }

    server.clear();
    // A Null MES raises DbError instead of giving an answer, and the connection is still closed
    // afterwards.
    server.onText(QStringLiteral("SELECT MES, ANO FROM SYSDATA")).row({"MES", "ANO"}, {QVariant(), 2025});
    EXPECT_THROW(CheckOpenPeriod(QDate(2025, 1, 1)), db::DbError);
    EXPECT_EQ(server.openNow(), 0);
}

TEST_F(SystemDataTest, FelSettingsReadSixParametersInOrderThenTheDebugFlag)
{
    const char *names[] = {"FelUsuario1", "FelUsuario2", "FelPassword1", "FelPassword2", "FelMail1", "corpNIT"};
    QStringList expected;
    // Each parameter answers its own name prefixed with v-, so two settings read in swapped order
    // would show.
    for (const char *name : names) {
        const QString sql =
            QStringLiteral("Select Valor From Parametros Where Parametro='%1'").arg(QLatin1String(name));
        server.onText(sql).row({"Valor"}, {QString(QStringLiteral("v-") + QLatin1String(name))});
        expected << sql;
    }
    // A fresh ini path with no file yet. The first load therefore finds no FEL section, and
    // gFelDebug stays 0.
    QTemporaryDir dir;
    gConnections.gIniFile = dir.filePath(QStringLiteral("qOne.ini"));

    LoadFelSettings();
    EXPECT_EQ(server.texts(), expected);
    EXPECT_EQ(gSys.gFelUsuario1, QStringLiteral("v-FelUsuario1"));
    EXPECT_EQ(gSys.gFelUsuario2, QStringLiteral("v-FelUsuario2"));
    EXPECT_EQ(gSys.gFelPassword1, QStringLiteral("v-FelPassword1"));
    EXPECT_EQ(gSys.gFelPassword2, QStringLiteral("v-FelPassword2"));
    EXPECT_EQ(gSys.gFelMail1, QStringLiteral("v-FelMail1"));
    EXPECT_EQ(gSys.gCorpNit, QStringLiteral("v-corpNIT"));
    EXPECT_EQ(gSys.gFelDebug, 0) << "no FEL section";

    struct Case {
        const char *debug;
        int expected; // -99: raises
    };
    // Surrounding spaces are accepted and negative values kept. An empty text, a word, a fraction
    // and 70000 all raise runtime_error.
    const Case cases[] = {{"1", 1},  {" 2 ", 2},  {"-1", -1},   {"0", 0},
                          {"", -99}, {"si", -99}, {"1.5", -99}, {"70000", -99}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.debug);
        WriteIniValue(gConnections.gIniFile, QStringLiteral("FEL"), QStringLiteral("DEBUG"),
                      QString::fromLatin1(c.debug));
        // Set to 123 before each load, so a successful load is seen to have overwritten it.
        gSys.gFelDebug = 123;
        if (c.expected == -99) {
            EXPECT_THROW(LoadFelSettings(), std::runtime_error);
            continue;
        }
        LoadFelSettings();
        EXPECT_EQ(gSys.gFelDebug, c.expected);
    }
}

} // namespace
