/*
 * Builds the kardex filter window and turns its boxes into one call of vekRepKardex2018, printed
 * in drRep_Kardex_A. The constructor lays out the code, name and date boxes with their notes,
 * opens the pick lists from the code boxes and looks a code up when its box is left. Each lookup
 * empties a code the server does not find, and an empty presentation or lot box goes to the server
 * as id 0. printKardex repeats the lookups, builds the statement, prepares the shared layout and
 * only then sets notes and labels before the preview. Flavor picks the list windows, the item
 * check and the server's simple form.
 */
#include "reports/KardexFilter.h"

#include <utility>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lookups/frmCon_EAN.h"
#include "lookups/frmConsultas.h"
#include "lookups/frmConsultasCortas.h"
#include "lookups/zConsultas2.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/report/Shading.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "reports/FrameLayout.h"
#include "reports/drRep_Kardex.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The installation profile that finds items and presentations by barcode.
constexpr qint16 kBarcodeProfile = 23;

// Boxes the user fills from the lists are light orange.
void paintOrange(QLineEdit *box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, report::vbColor(0x0080C0FF));
    box->setPalette(palette);
}

// Puts a code box, `maxLength` characters long and `widthTwips` wide, on a row under `label`; with
// `beside`, the two share that row, code box first.
QLineEdit *addBox(QFormLayout *form, const QString &label, const char *name, int maxLength, int widthTwips,
                  QLineEdit *beside = nullptr)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setMaxLength(maxLength);
    box->setFixedWidth(ui::twips(widthTwips));
    if (beside) {
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(beside);
        form->addRow(label, row);
    } else {
        form->addRow(label, box);
    }
    return box;
}

// A name box to stand beside a code box, with no length limit and at least 4800 twips wide.
QLineEdit *descriptionBox(const char *name)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setMinimumWidth(ui::twips(4800));
    return box;
}

} // namespace

KardexFilter::KardexFilter(const char *name, const QString &caption, Flavor flavor)
    : ReportFilter(name, caption), m_flavor(flavor)
{
    QFormLayout *form = fields();
    m_Descripcion = descriptionBox("Descripcion");
    m_IDArticulo = addBox(form, QStringLiteral("ARTICULO:"), "IDArticulo", 20, 2400, m_Descripcion);
    m_IdPresentacion = addBox(form, QStringLiteral("PRESENTACION:"), "IdPresentacion", 100, 7260);
    m_Bodega = descriptionBox("Bodega");
    m_IdBodega = addBox(form, QStringLiteral("BODEGA:"), "IdBodega", 5, 2400, m_Bodega);
    m_IdBodega->setToolTip(QStringLiteral("Doble click para seleccionar bodega"));
    m_IdLote = addBox(form, QStringLiteral("LOTE:"), "IdLote", 20, 2400);
    for (QLineEdit *box : {m_IDArticulo, m_IdPresentacion, m_IdBodega, m_IdLote})
        paintOrange(box);
    InstallUpperCase(m_IdLote);

    m_fInicial = ui::named<ui::DateBox>("fInicial");
    m_fFinal = ui::named<ui::DateBox>("fFinal");
    form->addRow(QStringLiteral("DEL:"), m_fInicial);
    form->addRow(QStringLiteral("AL:"), m_fFinal);
    // The notes stand between the boxes and the buttons.
    const std::pair<const char *, const char *> notes[] = {
        {"lNota1", "** DEJAR LA PRESENTACION EN BLANCO EQUIVALE A TODAS LAS PRESENTACIONES"},
        {"lNota2", "** DEJAR LA BODEGA EN BLANCO EQUIVALE A TODAS LAS BODEGAS"},
        {"lNota3", "** DEJAR EL LOTE EN BLANCO EQUIVALE A TODOS LOS LOTES"},
    };
    for (const auto &[noteName, text] : notes)
        body()->insertWidget(body()->count() - 1, ui::named<QLabel>(noteName, QLatin1String(text)));

    // Every list opens on a double-click or when F1 is let go.
    onPickKeys(m_IDArticulo, F1Key::Release, [this] { openItemSearch(); });
    onPickKeys(m_IdPresentacion, F1Key::Release, [this] { openPresentations(); });
    onPickKeys(m_IdBodega, F1Key::Release,
               [this] { openWarehousePick(this, m_IdBodega, m_Bodega, WarehouseList::All); });
    onPickKeys(m_IdLote, F1Key::Release, [this] { openLots(); });
    // Leaving a box for another control of this window looks it up, and the
    // focus goes on whatever the answer; a list or another window opened from
    // the box, with its code half typed, looks nothing up.
    const std::pair<QLineEdit *, void (KardexFilter::*)()> lookups[] = {
        {m_IDArticulo, &KardexFilter::validateItem},
        {m_IdBodega, &KardexFilter::validateWarehouse},
        {m_IdLote, &KardexFilter::validateLot},
    };
    // Each lambda keeps its own copy of the member pointer, so every box calls its own lookup
    // after the loop has ended; an error of the lookup ends inside Guarded rather than in the
    // leave check.
    for (const auto &[box, lookUp] : lookups)
        ui::CheckOnLeave(box, [this, lookUp = lookUp] {
            Guarded([this, lookUp] { (this->*lookUp)(); });
            return true;
        });
    // Lets onKeyPreview see keys before the boxes do, where Enter and Esc move the focus.
    setKeyPreview(true);
}

void KardexFilter::loadDefaults()
{
    // A new window proposes a one-day range, today to today.
    m_fInicial->setDate(today());
    m_fFinal->setDate(today());
}

bool KardexFilter::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

bool KardexFilter::needsItem() const
{
    // True means stop: only the full kardex needs an item first, and it tells the user so; the
    // simple one never stops.
    if (m_flavor == Flavor::Simple || !m_IDArticulo->text().isEmpty())
        return false;
    ShowError(QStringLiteral("Debe ingresar primero un articulo"));
    return true;
}

void KardexFilter::openItemSearch()
{
    // Installations with the barcode profile search items and presentations in the barcode window
    // instead; lots always go through their list.
    if (gSys.gIdCliente == kBarcodeProfile)
        frmCon_EAN::openFrom(*this);
    else
        openItemPick(m_IDArticulo, m_Descripcion);
}

void KardexFilter::openPresentations()
{
    if (gSys.gIdCliente == kBarcodeProfile)
        frmCon_EAN::openFrom(*this);
    else
        openItemList(m_IdPresentacion, 32, 1, QStringLiteral("Presentaciones del articulo: "));
}

void KardexFilter::openLots()
{
    openItemList(m_IdLote, 34, 2, QStringLiteral("Lotes del articulo: "));
}

// The simple kardex passes only the kind and the item to frmConsultas; the full one hands
// zConsultas2 the box to fill, in TAG mode, with the item as parameter, so for item A100 the lot
// list is captioned "Lotes del articulo: A100".
void KardexFilter::openItemList(QLineEdit *box, qint16 simpleKind, qint16 fullKind, const QString &captionPrefix)
{
    if (needsItem())
        return;
    const QString item = m_IDArticulo->text();
    if (m_flavor == Flavor::Simple) {
        openConsultasCompra(this, simpleKind, item);
        return;
    }
    Consultas2Request request;
    request.kind = fullKind;
    request.mode = QStringLiteral("TAG");
    request.codeBox = box;
    request.param1 = item;
    request.caption = captionPrefix + item;
    openConsultas2(this, request);
}

void KardexFilter::validateItem()
{
    // Option C2 of vekGetArticulos finds the item by its code, and its DESCRIPCION goes beside it.
    lookUpName(m_IDArticulo, m_Descripcion,
               QStringLiteral("Exec vekGetArticulos @OPCION = 'C2', @IDARTICULO = ") +
                   db::sqlText(m_IDArticulo->text()),
               QStringLiteral("DESCRIPCION"));
}

void KardexFilter::validateWarehouse()
{
    lookUpName(m_IdBodega, m_Bodega,
               QStringLiteral("Exec vekGetBodegas @OPCION='C', @IDBODEGA = ") + db::sqlText(m_IdBodega->text()),
               QStringLiteral("NOMBRE"));
}

void KardexFilter::lookUpName(QLineEdit *code, QLineEdit *name, const QString &sql, const QString &column)
{
    // A code the server does not know is emptied, with its name.
    const db::Recordset answer = RunSql(sql);
    if (answer.recordCount() == 0) {
        name->clear();
        code->clear();
    } else {
        // A code that is found stays as typed; only its name is replaced.
        name->setText(answer[column].toText());
    }
}

void KardexFilter::validateLot()
{
    // The full kardex trusts a lot chosen from its list; the simple one finds
    // it again by its number, so a number typed over it takes its place.
    if (m_flavor == Flavor::Simple || ParseAmount(ControlTag(m_IdLote)) == 0) {
        // A lot Tag of 0 means no lot was taken from the list. In the full kardex a Tag of 57 asks
        // nothing; with Tag 0 and "L9" typed, the server's IDLOTE for that item and number becomes
        // the Tag, or the box is emptied with Tag 0.
        const db::Recordset answer = RunSql(QStringLiteral("Exec vekGetLotes @OPCION = 'L', @IDARTICULO = ") +
                                            db::sqlText(m_IDArticulo->text()) + QStringLiteral(", @NUMERO_LOTE=") +
                                            db::sqlText(m_IdLote->text()));
        if (answer.recordCount() == 0) {
            m_IdLote->clear();
            SetControlTag(m_IdLote, QStringLiteral("0"));
        } else {
            SetControlTag(m_IdLote, answer[QStringLiteral("IDLOTE")].toText());
        }
    }
    // An empty box always ends with Tag 0, even over an id from the list, so erasing the lot means
    // every lot.
    if (m_IdLote->text().isEmpty())
        SetControlTag(m_IdLote, QStringLiteral("0"));
}

QString KardexFilter::sentDate(const ui::DateBox *box) const
{
    // The date in the SentDate pattern, quoted as SQL text.
    return db::sqlText(format::VbFormat(box->date(), format::patterns::SentDate));
}

QString KardexFilter::kardexStatement() const
{
    // An erased presentation counts as all of them, whatever its Tag still holds.
    const double presentation = m_IdPresentacion->text().isEmpty() ? 0 : ParseAmount(ControlTag(m_IdPresentacion));
    // The warehouse goes as typed, empty for all of them; the lot id comes straight from the Tag,
    // which validateLot keeps at 0 for an empty box.
    QString sql = QStringLiteral("Exec vekRepKardex2018 @IDARTICULO=") + db::sqlText(m_IDArticulo->text()) +
                  QStringLiteral(", @IDBODEGA=") + db::sqlText(m_IdBodega->text()) +
                  QStringLiteral(", @FECHA_INICIAL=") + sentDate(m_fInicial) + QStringLiteral(", @FECHA_FINAL=") +
                  sentDate(m_fFinal) + QStringLiteral(", @IDPRESENTACION=") + db::sqlNum(presentation) +
                  QStringLiteral(", @IDLOTE=") + db::sqlNum(ParseAmount(ControlTag(m_IdLote)));
    // Only the simple kardex asks the server for its simple form.
    if (m_flavor == Flavor::Simple)
        sql += QStringLiteral(",@Tipo='S'");
    return sql;
}

void KardexFilter::setLabels(FrameLayout &layout) const
{
    // Trailing spaces are cut, so "A100  " reads "A100  -  " followed by the description.
    QString item = m_IDArticulo->text();
    while (item.endsWith(QLatin1Char(' ')))
        item.chop(1);
    layout.control(QStringLiteral("lDel"))
        .setCaption(format::VbFormat(m_fInicial->date(), QStringLiteral("Short Date")));
    layout.control(QStringLiteral("lAl")).setCaption(format::VbFormat(m_fFinal->date(), QStringLiteral("Short Date")));
    layout.control(QStringLiteral("lArticulo")).setCaption(item + QStringLiteral("  -  ") + m_Descripcion->text());
    // The closing balance label gives the final date with its month abbreviated and the whole text
    // in capitals.
    layout.control(QStringLiteral("lFinal"))
        .setCaption(QStringLiteral("SALDO AL ") +
                    format::VbFormat(m_fFinal->date(), QStringLiteral("dd MMM yyyy")).toUpper());
}

void KardexFilter::printKardex()
{
    Guarded([this] {
        validateLot();
        validateWarehouse();
        validateItem();
        auto &layout = report::instance<drRep_Kardex_A>();
        // The statement is kept in the shared gDb.gSqlText, and the full kardex also shows it for
        // debugging before printing.
        gDb.gSqlText = kardexStatement();
        if (m_flavor == Flavor::Full)
            ShowSqlForDebug(gDb.gSqlText);
        // The layout is one shared instance, so prepare() first undoes an earlier print; the notes
        // and labels must be set after it.
        layout.prepare(gDb.gSqlText);
        // The simple kardex has no notes; the full one shows them whatever printed before.
        const bool notes = m_flavor == Flavor::Full;
        layout.control(QStringLiteral("tNotas")).setVisible(notes);
        layout.control(QStringLiteral("fNotas")).setVisible(notes);
        setLabels(layout);
        layout.preview();
    });
}

} // namespace qinv
