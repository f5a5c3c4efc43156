#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/sheet/SheetError.h"

namespace qinv::sheet {

// The number as the comma-separated exports write it: the shortest plain decimal form, "." as the
// point, no thousands separators, no exponent, up to 15 significant digits (1234.5, 0, -0.25).
QString plainNumber(double value);

// A comma-separated file as the exports write it: fields joined by ",", lines ended by CR LF,
// Windows-1252 text without a byte-order mark. Each line is written out as it is ended, so a failure
// half-way leaves the lines before it in the file.
//
//     CsvWriter csv(path);
//     csv.line({"IdPresentacion", "Articulo", "Existencia"});
//     csv.plain(id).quoted(description).number(stock).endLine();
class CsvWriter {
public:
    // Creates the file anew, replacing one that is there; SheetError when it cannot be created.
    explicit CsvWriter(const QString &path);
    ~CsvWriter();
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;

    // A field as it is, for codes and numbers. One that holds a comma, a double quote or a line break
    // is written quoted, so that it cannot split the line into more fields.
    CsvWriter &plain(const QString &text);
    // A field between double quotes, for texts; a double quote inside is doubled, so the field ends
    // where it should.
    CsvWriter &quoted(const QString &text);
    CsvWriter &number(double value);
    // An empty field, for a null value.
    CsvWriter &empty() { return plain(QString()); }
    void endLine();
    // A whole line of plain fields, such as the header line.
    void line(const QStringList &fields);
    // Writes out what is pending and closes the file; SheetError when the disk refused any of it.
    void close();

private:
    void field(const QString &text, bool quote);
    void flushLine();

    QFile m_file;
    QString m_line;
    bool m_first = true;
};

} // namespace qinv::sheet
