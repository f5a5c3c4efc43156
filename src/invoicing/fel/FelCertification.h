#pragma once

#include <QString>

// Certification of Guatemalan electronic documents (FEL) with the certifier's
// signing and certification services.
namespace qinv {

// The FEL identifier of the document of the last certification call, from the
// server's status answer; kept until the next call.
inline QString gIdFel;

// Certifies an invoice "FAC" (series and number), the credit note of a return
// "NCDA" (empty series, the return's id) or a special invoice "FESP". True
// when the document is certified now or needs no new certification; false
// after a preview (the viewer shows the document and the signing request) and
// after a refusal, which is stored and was shown to the user.
//
// A document is never certified twice: every request is sent once, and a
// granted certification is written to the journal beside the program (see
// FelJournal.h) before it is stored on the server and true is returned. A
// document the server does not know as certified but the journal holds is
// stored from the journal, without asking the certifier. A certification
// request that goes out and gets no answer is told to the user: whether the
// document was certified is not known, and the next call sends the same
// identifier. A failing statement, a missing or Null status, a failed document
// build and a failure to store a certification reach the caller as errors;
// nothing is sent after such a failure before the document.
bool CertifyFelDocument(const QString &docType, const QString &serie, int numero, bool preview);

// Stores one certifier answer through vekSetFEL. The kind "CER" stores under
// the document's own option; another kind stores under option '02', and
// nothing for a credit note. False when the server refuses the row: its text
// was shown.
bool SaveFelResult(const QString &kind, const QString &docType, const QString &serie, int numero,
                   const QString &resultado, const QString &descripcion, const QString &idSat,
                   const QString &idSerieSat, const QString &cae, const QString &respuestaB64);

} // namespace qinv
