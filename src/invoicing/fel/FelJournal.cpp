#include "invoicing/fel/FelJournal.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>

#include "platform/net/Json.h"
#include "platform/sys/Sys.h"

namespace qinv::fel {

namespace {

namespace jsonFelJournal = net::json;
using jsonFelJournal::Json;

QList<QByteArray> readLines()
{
    QFile file(journalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

// A line of another document, or one that cannot be read, is kept as it is:
// nothing in the file is ever dropped but the entries taken out.
bool isOf(const Json &entry, const QString &docType, const QString &serie, int numero)
{
    return jsonFelJournal::text(entry, "tipo") == docType && jsonFelJournal::text(entry, "serie") == serie &&
           jsonFelJournal::text(entry, "numero") == QString::number(numero);
}

bool writeLines(const QList<QByteArray> &lines)
{
    QSaveFile file(journalFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &line : lines)
        file.write(line + '\n');
    return file.commit();
}

QList<QByteArray> withoutDocument(const QString &docType, const QString &serie, int numero, bool *found = nullptr)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : readLines()) {
        if (isOf(jsonFelJournal::parse(line), docType, serie, numero)) {
            if (found)
                *found = true;
            continue;
        }
        kept << line;
    }
    return kept;
}

} // namespace

QString journalFile()
{
    return sys::programFile(QStringLiteral("FELPendientes.jsonl"));
}

bool journal(const Certification &c)
{
    Json entry = Json::object();
    entry["tipo"] = c.docType;
    entry["serie"] = c.serie;
    entry["numero"] = c.numero;
    entry["identificador"] = c.identificador;
    entry["descripcion"] = c.descripcion;
    entry["numero_sat"] = c.numeroSat;
    entry["serie_sat"] = c.serieSat;
    entry["uuid"] = c.uuid;
    entry["xml_certificado"] = c.xmlCertificado;
    entry["recibida"] = c.recibida.toString(Qt::ISODateWithMs);
    QList<QByteArray> lines = withoutDocument(c.docType, c.serie, c.numero);
    lines << jsonFelJournal::toUtf8(entry);
    return writeLines(lines);
}

std::optional<Certification> journaled(const QString &docType, const QString &serie, int numero)
{
    std::optional<Certification> found;
    for (const QByteArray &line : readLines()) {
        const Json entry = jsonFelJournal::parse(line);
        if (!isOf(entry, docType, serie, numero))
            continue;
        found = Certification{docType,
                              serie,
                              numero,
                              jsonFelJournal::text(entry, "identificador"),
                              jsonFelJournal::text(entry, "descripcion"),
                              jsonFelJournal::text(entry, "numero_sat"),
                              jsonFelJournal::text(entry, "serie_sat"),
                              jsonFelJournal::text(entry, "uuid"),
                              jsonFelJournal::text(entry, "xml_certificado"),
                              QDateTime::fromString(jsonFelJournal::text(entry, "recibida"), Qt::ISODateWithMs)};
    }
    return found;
}

void forget(const QString &docType, const QString &serie, int numero)
{
    bool found = false;
    const QList<QByteArray> kept = withoutDocument(docType, serie, numero, &found);
    if (found)
        writeLines(kept);
}

} // namespace qinv::fel
