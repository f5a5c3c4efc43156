#pragma once

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

// Reading the tables of FoxPro, Visual FoxPro and dBase III/IV (.dbf) without
// any driver, for the lookups into other programs' data. Read-only: a table is
// opened with read access alone and never written, locked or indexed.
namespace qinv::dbf {

// A table that cannot be read: missing, not a table, damaged or cut short.
// The text, in the words the user is shown, names the file.
class DbfError : public std::runtime_error {
public:
    explicit DbfError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};

// One column of a table, as its header describes it.
struct FieldInfo {
    QString name;        // as stored; FoxPro stores names in upper case
    char type = 'C';     // the type letter: C, V, N, F, D, L, I, Y, B, T, M, ...
    int offset = 0;      // from the start of the record (byte 0 is the deleted flag)
    int length = 0;
    int decimals = 0;
    bool nullable = false;
    int nullBit = -1;    // Visual FoxPro: bits of the hidden _NullFlags column
    int varLengthBit = -1;
};

// One record: its deleted mark and a value per visible field.
struct Record {
    bool deleted = false;
    QVariantList values;
};

// An open table. Values come as the types of QVariant:
//   C character, V varchar   QString, trailing blanks of C dropped
//   N numeric, F float       qlonglong without decimals, else double; blank is Null
//   D date                   QDate; blank is Null
//   L logical                bool; "?" or blank is Null
//   I integer                int
//   Y currency               double (stored in ten-thousandths)
//   B double                 double
//   T datetime               QDateTime; zero is Null
//   Q varbinary              QByteArray
//   M, G, P, W (memo files)  Null: memo files are not read
// Visual FoxPro's hidden _NullFlags column is not listed; it gives Null to the
// fields it marks.
class Table {
public:
    // Opens the file read-only and reads its header; DbfError when it cannot.
    explicit Table(const QString &path);
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // The file of table `name` in `folder`: the name, or the name with ".dbf"
    // when it has no extension, matched without regard to case, as the
    // Windows programs that write these tables see their folder. Empty when
    // there is none.
    static QString locate(const QString &folder, const QString &name);
    // locate() and open, with a DbfError naming table and folder when the file is not there.
    static std::unique_ptr<Table> open(const QString &folder, const QString &name);

    const QString &path() const { return m_path; }
    quint8 version() const { return m_version; }
    QDate lastUpdate() const { return m_lastUpdate; }
    // The code page mark of the header and the character set it names;
    // tables with no mark are read as Windows-1252.
    quint8 codePageMark() const { return m_codePageMark; }
    QString codePage() const;
    // As the header stood when the table was opened.
    int recordCount() const { return m_recordCount; }
    int recordLength() const { return m_recordLength; }
    // The visible fields, in their order.
    const std::vector<FieldInfo> &fields() const { return m_fields; }
    // The visible field named `name`, without regard to case, or -1.
    int fieldIndex(const QString &name) const;

    // Every record in file order, deleted ones included. The file is read
    // again on every call, so rows the owning program has added since the
    // table was opened are seen too.
    std::vector<Record> records() const;
    // The records not marked deleted, each the values of `columns` (names
    // without regard to case) in that order; DbfError for a column the table
    // lacks.
    std::vector<QVariantList> rows(const QStringList &columns) const;

    bool isOpen() const { return m_file.isOpen(); }
    // Lets the file go; reading after it raises DbfError.
    void close();

private:
    void readHeader();
    QVariant value(const FieldInfo &field, const char *record, const QByteArray &nullFlags) const;
    QString decode(const char *bytes, qsizetype size) const;
    [[noreturn]] void fail(const QString &what) const;

    QString m_path;
    mutable QFile m_file;
    quint8 m_version = 0;
    QDate m_lastUpdate;
    quint8 m_codePageMark = 0;
    int m_recordCount = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    std::vector<FieldInfo> m_fields;
    FieldInfo m_nullFlags; // offset 0 when the table has none
    mutable QStringDecoder m_decoder;
    bool m_windows1252 = true;
};

} // namespace qinv::dbf
