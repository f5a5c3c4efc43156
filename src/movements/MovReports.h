#pragma once

#include <QString>

namespace qinv {

namespace report {
class Report;
}

struct MovementKey;

// The copy stamps of printed documents, pictures of the shared list.
enum class CopyStamp { None = 0, PreImpresion = 2, ReImpresion = 3, Original = 4 };

// What every layout of these documents takes from the session before a run:
// the company logo and name, the data source (the session's connection and
// `statement`, run when the layout runs), the user, and the copy stamp in
// WMark where the layout has one.
void PrepareLayout(report::Report &layout, const QString &statement, CopyStamp stamp = CopyStamp::None);

// The printout of a movement document. A preview carries the stamp of its
// state (a pending document is a pre-print, any other a reprint); the list
// names the quantities of the amount types "Monto". The print right after
// posting goes to the user's own printer without a dialog, as the ORIGINAL.
void PreviewMovement(const MovementKey &key, const QString &estado, bool amountCaptions);
void PrintMovement(const MovementKey &key);

// The delivery or receipt slip of a pending document (option 'L'). Reading
// it with `mark` set records on the server that the slip was printed, so the
// document leaves the pending lists: only a print sends it.
QString SlipStatement(const MovementKey &key, bool mark);
// The slip as a pre-print, only shown: the document stays pending.
void PreviewSlip(const MovementKey &key);
// The slip, marked, as the valid copy on the user's own printer, without a
// dialog.
void PrintSlip(const MovementKey &key);
// The printout of the document, marked as its slip, as the valid copy on the
// printer and copies the user chooses first; false, with nothing sent, when
// the user cancels the dialog.
bool PrintMarkedMovement(const MovementKey &key);

} // namespace qinv
