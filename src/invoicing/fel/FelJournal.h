#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The certifications the certifier granted that the server does not hold yet.
// The certifier keeps what it certified; if its answer were lost between the
// answer and the stored row, the next "Autorizar" would certify the document
// a second time. So the answer is written to a file beside the program before
// it is stored, and taken out once the server holds it.
namespace qinv::fel {

// One granted certification, with what vekSetFEL stores of it.
struct Certification {
    QString docType; // "FAC", "NCDA" or "FESP"
    QString serie;
    int numero = 0;
    QString identificador;  // the FEL identifier it was requested with
    QString descripcion;    // the answer's "descripcion"
    QString numeroSat;      // "numero"
    QString serieSat;       // "serie"
    QString uuid;           // "uuid"
    QString xmlCertificado; // "xml_certificado"
    QDateTime recibida;     // when the answer came
};

// "FELPendientes.jsonl" beside the program: one JSON object per line.
QString journalFile();

// Adds the certification, replacing an older one of the same document. False
// when the file could not be written; it is then as it was.
bool journal(const Certification &certification);
// The certification kept for a document, if any.
std::optional<Certification> journaled(const QString &docType, const QString &serie, int numero);
// Takes the document's certification out, once the server holds it.
void forget(const QString &docType, const QString &serie, int numero);

} // namespace qinv::fel
