/*
 * Table-driven checks of qinv::db::toOdbcConnectionString, which turns an OLE DB connection string
 * into an ODBC one for a given driver name, and of serverOf, which reports the server a connection
 * string names. Each kCases row pairs a scenario, used as the failure trace, with its input,
 * driver and exact expected output. The rows fix how keys match in any case and spacing, how
 * host,port splits into SERVER and PORT for FreeTDS, how values holding ';', '=' or a leading
 * brace are braced with '}' doubled, and that strings already naming DRIVER or DSN pass through
 * unchanged.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/db/ConnectionString.h"

using qinv::db::serverOf;
using qinv::db::toOdbcConnectionString;

namespace {

// Plain char pointers keep the table constexpr; the texts are read as UTF-8 where they are used,
// which the "Ñu" row needs.
struct Case {
    const char *scenario;
    const char *oleDb;
    const char *driver;
    const char *odbc;
};

// Only the FreeTDS rows get a separate PORT and the trailing TDS_Version=7.4;ClientCharset=UTF-8;
// the row for Microsoft's driver keeps "SRV01,1433" in SERVER and adds neither key.
constexpr Case kCases[] = {
    {"login string with a plain host",
     "Provider=SQLOLEDB.1;Password=xyz;Persist Security Info=True;User ID=vek;Initial Catalog=QuorvantelaOne;"
     "Data Source=SRV01;Network Library=dbmssocn",
     "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01;DATABASE=QuorvantelaOne;UID=vek;PWD=xyz;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"host,port gives the port apart",
     "Provider=SQLOLEDB.1;Password=xyz;User ID=vek;Initial Catalog=Q;Data Source=10.1.2.3,1533", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=10.1.2.3;PORT=1533;DATABASE=Q;UID=vek;PWD=xyz;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"tcp: prefix and blanks around the port",
     "Provider=SQLOLEDB.1;User ID=vek;Password=xyz;Data Source=tcp:srv01 , 1433", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=srv01;PORT=1433;UID=vek;PWD=xyz;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"named instance stays in SERVER",
     "Provider=SQLOLEDB.1;Password=xyz;User ID=vek;Initial Catalog=Q;Data Source=SRV01\\SQLEXPRESS", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01\\SQLEXPRESS;DATABASE=Q;UID=vek;PWD=xyz;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"instance with a port: the port names it",
     "Provider=SQLOLEDB.1;Password=xyz;User ID=vek;Data Source=SRV01\\SQLEXPRESS,1500", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01;PORT=1500;UID=vek;PWD=xyz;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"(local) is this machine", "Provider=SQLOLEDB.1;User ID=sa;Password=;Data Source=(local)", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=localhost;UID=sa;PWD=;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"empty password is kept empty", "Provider=SQLOLEDB.1;Password=;User ID=vek;Initial Catalog=Q;Data Source=SRV01",
     "FreeTDS", "DRIVER={FreeTDS};SERVER=SRV01;DATABASE=Q;UID=vek;PWD=;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"quoted password holding ';' and '}' is braced with '}' doubled",
     "Provider=SQLOLEDB.1;Password=\"a;b}c\";User ID=vek;Data Source=SRV01", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01;UID=vek;PWD={a;b}}c};TDS_Version=7.4;ClientCharset=UTF-8"},
    {"single-quoted password with a doubled quote and a leading blank",
     "Provider=SQLOLEDB.1;Password=' it''s';User ID=vek;Data Source=SRV01", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01;UID=vek;PWD={ it's};TDS_Version=7.4;ClientCharset=UTF-8"},
    {"quoted server names trying to set another key stay the server",
     "Provider=SQLOLEDB.1;User ID=vek;Initial Catalog=Q;Data Source=\"srv;Driver={SQLite3};Initial Catalog=master\"",
     "FreeTDS",
     "DRIVER={FreeTDS};SERVER={srv;Driver={SQLite3}};Initial Catalog=master};DATABASE=Q;UID=vek;TDS_Version=7.4;"
     "ClientCharset=UTF-8"},
    {"server holding only '=' is braced", "Provider=SQLOLEDB.1;User ID=vek;Data Source=\"srv=x\"", "FreeTDS",
     "DRIVER={FreeTDS};SERVER={srv=x};UID=vek;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"password holding '=' is braced", "Provider=SQLOLEDB.1;Password=\"a=b\";User ID=vek;Data Source=SRV01", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01;UID=vek;PWD={a=b};TDS_Version=7.4;ClientCharset=UTF-8"},
    {"password opening with a brace", "Provider=SQLOLEDB.1;Password={x;User ID=vek;Data Source=SRV01", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=SRV01;UID=vek;PWD={{x};TDS_Version=7.4;ClientCharset=UTF-8"},
    {"keys in any case and spacing",
     "PROVIDER=sqloledb; user id = vek ;PASSWORD=Ñu;initial catalog=Q;DATA SOURCE=srv01;", "FreeTDS",
     "DRIVER={FreeTDS};SERVER=srv01;DATABASE=Q;UID=vek;PWD=Ñu;TDS_Version=7.4;ClientCharset=UTF-8"},
    {"Microsoft's driver takes host,port in SERVER and no FreeTDS keys",
     "Provider=SQLOLEDB.1;Password=xyz;User ID=vek;Initial Catalog=Q;Data Source=SRV01,1433",
     "ODBC Driver 18 for SQL Server",
     "DRIVER={ODBC Driver 18 for SQL Server};SERVER=SRV01,1433;DATABASE=Q;UID=vek;PWD=xyz"},
    {"an ODBC string with DRIVER is used as it stands", "DRIVER={SQLite3};Database=/tmp/x.db", "FreeTDS",
     "DRIVER={SQLite3};Database=/tmp/x.db"},
    {"an ODBC string with DSN is used as it stands", "dsn=Inventario;UID=vek;PWD=x", "FreeTDS",
     "dsn=Inventario;UID=vek;PWD=x"},
};

} // namespace

TEST(ConnectionString, OleDbStringsBecomeOdbcStrings)
{
    // The scenario trace names the failing row, since every row runs inside the one test.
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.scenario);
        // Comparing as std::string lets gtest print both strings on a mismatch.
        EXPECT_EQ(toOdbcConnectionString(QString::fromUtf8(c.oleDb), QString::fromUtf8(c.driver)).toStdString(),
                  c.odbc);
    }
}

TEST(ConnectionString, TheServerIsNamedAsTheConnectionStringWritesIt)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Provider=SQLOLEDB.1;User ID=vek;Initial Catalog=Q;Data Source= SRV01\\VEK ;Network Library=dbmssocn",
         "SRV01\\VEK"},
        {"Provider=SQLOLEDB.1;Data Source=127.0.0.1,14330;Initial Catalog=Q", "127.0.0.1,14330"},
        {"Provider=SQLOLEDB.1;Data Source=\"srv;1\";Initial Catalog=Q", "srv;1"},
        {"DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=Q", "10.0.0.5,1433"},
        {"dsn=Inventario;UID=vek", "Inventario"},
        {"DRIVER={SQLite3};Database=/tmp/x.db", ""},
    };
    // Each pair unpacks into the input and the expected server; the input is streamed after a
    // failure so it shows which pair failed.
    for (const auto &[connectionString, server] : cases)
        EXPECT_EQ(serverOf(QString::fromUtf8(connectionString)).toStdString(), server) << connectionString;
}
