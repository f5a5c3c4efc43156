#pragma once

#include <QString>

#include <vector>

#include "platform/ini/Ini.h"

// The named connections of qOne.ini: section GENERAL key CONEXIONES holds the
// count n, sections CONEXION1..CONEXIONn one connection each, in the order the
// login lists them. The login reads them, the connection editor rewrites them.
namespace qinv {

// One named connection. Kept as a record, never as cells joined by ";", so a
// value holding ";" cannot shift the fields after it.
struct Conexion {
    QString nombre;
    QString server;
    QString database;
    QString ws1;
    QString ws2;
    QString webservice; // "1" = sign in through a web service, "0" or "" = directly
};

// program folder + qOne.ini, found without regard to case.
QString ConexionesIniFile();

// The count n of GENERAL/CONEXIONES (default "0") of the file read once. A value
// that is not a whole number reads as 0; the count is kept within 0..32767.
int ReadConexionesCount(const IniText &ini);
// Section CONEXION + number (from 1); a missing key reads as "", WEBSERVICE as
// `webserviceDefault`.
Conexion ReadConexion(const IniText &ini, int number, const QString &webserviceDefault = {});

// What rewrites every row under its position (from 1) and then the count, for
// WriteIniValues, which writes them all at once: the file holds the new list or
// the old one, never rows of both. DATABASE is always the main catalog;
// WEBSERVICE "1" when the row says so, else "0". Sections beyond the count are
// left in the file as they were.
std::vector<IniValue> ConexionesValues(const std::vector<Conexion> &rows);

} // namespace qinv
