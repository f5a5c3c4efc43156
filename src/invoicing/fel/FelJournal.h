#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The certifications the certifier granted that the server does not hold yet.
// The certifier keeps what it certified; if its answer were lost between the
// answer and the stored row, the next "Autorizar" would certify the document
// a second time. So the answer is written to a file beside the program before
// it is stored, and taken out once the server holds it.
//
// One program folder serves every connection of qOne.ini, and several copies
// of the program at once: an entry names the database it was granted for and
// the FEL identifier it was requested with, and every change of the file is
// made under a lock.
namespace qinv::fel {

// The database a certification belongs to: server and database of the
// session's connection. Compared without regard to case, as SQL Server names.
struct Origin {
    QString servidor;
    QString baseDatos;
};

// The database of the signed-in session.
Origin sessionOrigin();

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
    Origin origen;          // the database it was granted for
};

// "FELPendientes.jsonl" beside the program: one JSON object per line.
QString journalFile();

// Adds the certification, replacing an older one of the same document of the
// same database with the same identifier. False when the file could not be
// locked, read whole or written. It is then as it was, but where the new file
// could not be renamed over it and it was gone or changed by then, or could not
// be looked at (a share's client deletes a file another program holds open to
// rename over it): the new text, this certification with it, is then kept
// beside it under a name of its own (sys::replaceFile), a file the journal
// never reads.
bool journal(const Certification &certification);

// What the journal holds for one document.
struct JournalLookup {
    // False when the file is there but could not be read whole, or is not
    // there while a journal is kept beside it (sys::keptBeside): whether it
    // holds the document's certification is not known.
    bool readable = true;
    std::optional<Certification> certification;
};

// The certification kept for the document of that database that was requested
// with `identificador` (the idFel the server gives the document now), if any.
// An entry of another database, or requested with another identifier, belongs
// to another document: it is not this one's and stays as it is. An entry
// written before entries named their database is this document's when its
// identifier is the same.
JournalLookup journaled(const Origin &origin, const QString &docType, const QString &serie, int numero,
                        const QString &identificador);
// For tests: how long the journal's lock of another program must stay unchanged to count as left
// behind, and the longest wait for it (0 goes back to the program's own).
void setJournalLockTimes(int staleMs, int waitMs);

// Takes the certification out, once the server holds it. False when the file
// could not be locked, read whole or written; it is then as it was, but where
// the new text was kept beside it, as journal() says.
bool forget(const Certification &certification);

} // namespace qinv::fel
