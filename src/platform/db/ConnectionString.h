#pragma once

#include <QString>

namespace qinv::db {

// Turns the program's OLE DB connection strings ("Provider=SQLOLEDB.1;Password=…;
// User ID=…;Initial Catalog=…;Data Source=…;Network Library=dbmssocn") into
// ODBC ones for `driver`: SERVER (a "host\instance" or "host,port" Data Source
// is passed on as the driver expects it), DATABASE, UID, PWD, TDS 7.4, UTF-8.
// A string that is already an ODBC one (it names DRIVER or DSN) is used as it stands.
// Every value written is braced on the ODBC side when it holds ';', '{', '}',
// '=' or blanks at either end, so that a server name typed in a window or read
// from a table cannot add or change a key.
QString toOdbcConnectionString(const QString &connectionString, const QString &driver);

// The server a connection string names, as the user knows it: the Data
// Source as written ("host", "host\instance", "host,port"); of an ODBC string
// its SERVER (with its PORT) or its DSN. Empty when it names none.
QString serverOf(const QString &connectionString);

// The server and the database a connection string (OLE DB or ODBC) names, as
// written there; empty where it names none.
struct ConnectionTarget {
    QString server;
    QString database;
};
ConnectionTarget connectionTarget(const QString &connectionString);

} // namespace qinv::db
