#pragma once

// Small FoxPro and dBase tables written byte by byte, for the tests of the
// table reader and of the windows that read such tables.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <bit>
#include <vector>

namespace qinv::test::dbf {

struct FieldDef {
    const char *name;
    char type;
    int length;
    int decimals = 0;
    quint8 flags = 0; // Visual FoxPro: 0x01 system, 0x02 nullable
};

struct TableBytes {
    quint8 version = 0x03;   // dBase III; 0x30 Visual FoxPro
    quint8 codePage = 0x03;  // Windows-1252
    std::vector<FieldDef> fields;
    // Each record: the deleted flag byte, then its fields' bytes in order.
    std::vector<QByteArray> records;
    int headerCount = -1;    // the record count the header claims; -1 the real one
    bool endMark = true;     // the 0x1A after the last record

    int recordLength() const
    {
        int n = 1;
        for (const FieldDef &f : fields)
            n += f.length;
        return n;
    }

    QByteArray bytes() const
    {
        const bool vfp = version == 0x30 || version == 0x31 || version == 0x32;
        const int headerLength = 32 + 32 * int(fields.size()) + 1 + (vfp ? 263 : 0);
        QByteArray out(32, '\0');
        out[0] = char(version);
        out[1] = char(125); // 2025-06-05
        out[2] = char(6);
        out[3] = char(5);
        qToLittleEndian<quint32>(quint32(headerCount < 0 ? int(records.size()) : headerCount), out.data() + 4);
        qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
        qToLittleEndian<quint16>(quint16(recordLength()), out.data() + 10);
        out[29] = char(codePage);
        int offset = 1;
        for (const FieldDef &f : fields) {
            QByteArray d(32, '\0');
            const QByteArray name(f.name);
            d.replace(0, name.size(), name);
            d[11] = f.type;
            qToLittleEndian<quint32>(quint32(offset), d.data() + 12);
            d[16] = char(f.length & 0xFF);
            d[17] = char(f.decimals);
            d[18] = char(f.flags);
            out += d;
            offset += f.length;
        }
        out += char(0x0D);
        if (vfp)
            out += QByteArray(263, '\0');
        for (const QByteArray &r : records)
            out += r;
        if (endMark)
            out += char(0x1A);
        return out;
    }

    bool write(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes()) >= 0;
    }
};

// Field contents as the writers store them.
inline QByteArray text(const QByteArray &value, int length) { return value.leftJustified(length, ' ', true); }
inline QByteArray number(const QByteArray &value, int length) { return value.rightJustified(length, ' ', true); }
inline QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray le64(qint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray real(double v) { return le64(std::bit_cast<qint64>(v)); }

// The accounting system's supplier table: code and name, one deleted row.
inline TableBytes suppliers()
{
    TableBytes t;
    t.version = 0x30;
    t.fields = {{"CODIGO_PRV", 'C', 8}, {"NOMBRE_PRV", 'C', 30}, {"SALDO_PRV", 'Y', 8}};
    const auto row = [](char flag, const QByteArray &code, const QByteArray &name) -> QByteArray {
        return QByteArray(1, flag) + text(code, 8) + text(name, 30) + le64(0);
    };
    t.records = {row(' ', "P003", "Zacarias Pe\xF1"
                                  "a"),
                 row(' ', "P001", "Distribuidora Abc"),
                 row('*', "P009", "Abarrotes Borrados"),
                 row(' ', "P002", "ABASTOS DEL NORTE"),
                 row(' ', "P004", "Cabrera y Cia")};
    return t;
}

} // namespace qinv::test::dbf
