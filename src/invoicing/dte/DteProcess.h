#pragma once

#include <QString>

// Carrying a Salvadoran electronic document through the signer, the token
// service and the tax authority's reception service. The server records each
// step and answers, through the document's state, how far it got: the client
// keeps nothing of its own between calls.
namespace qinv {

// Takes the document up at the step its state says. True when the reception
// service has accepted it now or did before; false otherwise, after the
// messages were shown. A document is never signed or received twice: state 3
// resends the stored signed document, state 4 is done, and every answer is
// stored before the next step. Failing statements, a missing row and a failed
// build reach the caller as errors.
bool ProcessDte(const QString &serie, int numero, const QString &tipo);

// Token, envelope and reception of a document whose signed form is stored.
bool SendDte(const QString &serie, int numero, const QString &tipo);

// Stores one step (1 to 5) through vekSetFESalvador. `a` is the step 4 and 5
// text and the step 3 estado, `b` the step 1 text and the step 3 answer, `c`
// the step 2 text and `d` the step 3 seal. False when the server refuses the
// row: its text was shown.
bool SaveDteStep(int step, const QString &serie, int numero, const QString &tipo, const QString &a, const QString &b,
                 const QString &c, const QString &d);

} // namespace qinv
