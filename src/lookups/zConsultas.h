#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "lookups/PickList.h"

class QLabel;

namespace qinv {

namespace ui {
class Grid;
}

// What a caller of zConsultas provides for the return modes that reload part
// of it once the choice is recorded on the server. A caller window that serves
// those modes derives from it as well as from its window class.
class ConsultasCaller {
public:
    virtual ~ConsultasCaller() = default;
    // Mode "ESP10": the supplier's expense list, read again.
    virtual void getGastosProv() {}
    // Mode "ESP12": the customers of the sales group, read again.
    virtual void getDataDVCte() {}
    // Mode "ESP4": the regulated items' exceptions, read again.
    virtual void CargarExcepciones() {}
};

// The generic single-choice lookup: a search box `Consulta` above the list
// `lvData`. The caller names a lookup kind (gLookupKind), a return mode
// (gLookupMode) and the controls that receive the choice; the window lays
// itself out for the kind, lists the kind's rows that match the typed text,
// and hands the chosen row back by the mode: written into the caller's
// controls, or recorded on the server first. It disables its caller when it
// loads and enables it and gives it the focus when it closes.
//
// Keys: Enter in the search box searches and Esc closes; Down moves into a
// list that holds rows. Enter or a double-click in the list returns the
// selected row; Esc in the list goes back to the search box. A header click
// does nothing. A failing search shows the error and keeps the list; a mode
// that refuses the choice shows why and keeps the window open.
class zConsultas final : public PickList {
    Q_OBJECT
public:
    zConsultas();

    // The hidden label a caller may write before showing the window; mode
    // "ESP15" reads it as the customer.
    QLabel *param1() const { return m_param1; }

protected:
    void onLoad() override;
    void onUnload() override;
    void beforeLoad() override;
    QString statement() override;
    std::vector<QStringList> shownRows(const db::Recordset &answer) const override;
    bool handBack(int row) override;

private:
    void layOut();

    QLabel *m_param1;
};

// The caller's side of an opening: the values it sets, then the window is
// loaded and shown.
struct ConsultasRequest : LookupRequest {
    QLabel *extraLabel = nullptr;   // gPickExtraLabel
    QWidget *extra1 = nullptr;      // gPickExtra1 (a date picker)
    QWidget *extra2 = nullptr;      // gPickExtra2 (a date picker)
    QString windowTag;              // the row of the caller's grid, or the record's key
};
zConsultas &openConsultas(QWidget *caller, const ConsultasRequest &request);

// The parts of the window, one concern per source file.
namespace consultas {

// The texts c1 to c5 of the chosen row; a column the kind lacks reads "".
using Row = std::array<QString, 5>;

// ---- Lookup kinds (zConsultasKinds.cpp) ----

enum class LoadNow { Keep, Set, Clear };
// How an answer value becomes the text of its column.
enum class Shown { Text, Date, TextOrError };

struct Column {
    QString title;
    int widthTwips = 0;
    QString field;   // the answer column
    Shown shown = Shown::Text;
};

// The statement of a search, as data: `head`, then the search text quoted
// when the kind takes it, then `tail`, then the trailing value.
struct Statement {
    enum class Source { Fixed, Search, ReadySql };
    enum class Trailer { None, User, CallerTag };
    Source source = Source::Fixed;
    QString head;
    QString tail;
    Trailer trailer = Trailer::None;
    bool wildcards = false;   // "%" before and after the search text
};

struct Kind {
    int number = 0;
    QString caption;          // empty: the design caption stays
    std::vector<Column> columns;
    bool font8 = false;
    LoadNow loadNow = LoadNow::Keep;
    Statement statement;
    // The search box itself gets "%" on both sides unless one part is "%".
    bool wildcardBox = false;
};

// Every kind, in number order; kind 23 is not one of them.
const std::vector<Kind> &kinds();
const Kind *findKind(int number);
// The statement of one search of `kind` for `search`. Raises when the kind
// sends a caller's value bare and that value is not a whole number, and when
// there is no statement to run.
QString buildStatement(const Kind &kind, const QString &search);

// ---- Values that go into statements (zConsultasRecording.cpp) ----

// A value sent bare: a whole number, written as its digits; anything else
// raises, so that no statement is sent.
QString bareInteger(const QString &value);
// A key typed with thousands commas, empty meaning 0; else as bareInteger.
QString wholeNumber(const QString &value);
// The Tag of a caller: a window's own Tag, or the Tag of a control.
QString callerTag(const QWidget *caller);
// Asks the user for a number; nothing, once the refusal has been shown, when
// the answer is not a plain decimal number.
std::optional<QString> askDecimal(const QString &prompt, const QString &title);
// Runs a statement whose one-row answer carries the server's verdict in
// Error; a refusal is shown and gives false.
bool serverAccepts(const QString &sql);
// A number typed by the user, as the server reads it ("." as the decimal
// point); empty when it is not a plain decimal number.
QString plainDecimal(const QString &typed);

// ---- Return modes ----

enum class Outcome { Close, StayOpen, NoSuchMode };

// The modes that only write into the caller's controls (zConsultasModes.cpp).
Outcome fillCaller(const QString &mode, const Row &row);
// The modes that record the choice on the server (zConsultasRecording.cpp).
Outcome recordChoice(const QString &mode, const Row &row, const zConsultas &window);

} // namespace consultas

} // namespace qinv
