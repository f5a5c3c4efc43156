/*
 * Edits one unit of measure and its factor to the base unit. onLoad writes the base-unit label
 * and, for a change, reads the unit selected in frmCat_MedidasCon, closing the window if that
 * fails. The factor box holds the formatted form while it is shown: after a read and on focus out.
 * prepareSave puts back the plain number, and checkSave refuses a factor of zero or less.
 * insertStatement and modifyStatement both send the parsed factor; clearForAnother empties the
 * boxes for the next new unit.
 */
#include "catalogs/frmCat_MedidasData.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "catalogs/CatalogAnswers.h"
#include "catalogs/frmCat_MedidasCon.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Typed digits of the factor; its shown form adds separators and decimals.
constexpr int factorTypedLength = 12;
// A factor of up to 12 typed characters must still fit once its separators and decimals are added.
constexpr int factorShownLength = 24;

CatalogEdit::Design designMedidasData()
{
    CatalogEdit::Design d;
    d.name = "frmCat_MedidasData";
    d.caption = QStringLiteral("Medidas - Informacion General");
    // The agreed text of this question: no wording of its own was ever
    // recorded, so it follows the packages' question.
    d.insertedQuestion = QStringLiteral("MEDIDA INGRESADA EXITOSAMENTE, DESEA INGRESAR OTRA MEDIDA?");
    d.modifiedInfo = QStringLiteral("MEDIDA MODIFICADA EXITOSAMENTE");
    d.quickAdd = {QStringLiteral("IDMEDIDA"), QStringLiteral("IdMedida"), QStringLiteral("MedidaDescripcion")};
    return d;
}

// The same pattern formats the factor after a read and when the box loses focus.
QString shownFactor(double value)
{
    return format::VbFormat(value, format::patterns::Rate);
}

} // namespace

frmCat_MedidasData::frmCat_MedidasData() : CatalogEdit(designMedidasData())
{
    m_IdMedida = addCodeBox(QStringLiteral("CODIGO:"), "IdMedida");
    m_Descripcion = addBox(QStringLiteral("DESCRIPCION:"), "Descripcion", 20);
    m_Factor = ui::named<QLineEdit>("Factor");
    m_Factor->setMaxLength(factorShownLength);
    // The box is two average characters wider than the longest shown form.
    m_Factor->setFixedWidth(m_Factor->fontMetrics().averageCharWidth() * (factorShownLength + 2));
    m_Factor->setAlignment(Qt::AlignRight);
    m_lMed = ui::named<QLabel>("lMed");
    addRow(QStringLiteral("FACTOR:"), m_Factor, m_lMed);

    InstallUpperCase(m_Descripcion);
    InstallAmountFilter(m_Factor);
    // The box is wide enough for the shown form; typing stops at 12 characters.
    InstallKeyFilter(m_Factor, [box = m_Factor](const QString &text, int key) {
        // A key is dropped (0) once the text, less any selected part that would be replaced,
        // reaches 12 characters. For example, with 12 characters of which 3 are selected, 12 - 3 =
        // 9 lets the key through.
        return text.size() - box->selectedText().size() >= factorTypedLength ? 0 : key;
    });
    // Watching the box lets eventFilter reformat the factor when focus leaves it.
    m_Factor->installEventFilter(this);
    setDescriptionBox(m_Descripcion);
    closeOnEsc();
}

void frmCat_MedidasData::onLoad()
{
    CatalogEdit::onLoad();
    // With a base unit of "KG", the label reads "EN RELACION A 1 KG / UNIDAD".
    m_lMed->setText(QStringLiteral("EN RELACION A 1 ") + gSys.gMedidaBase + QStringLiteral(" / UNIDAD"));
    // A failed read unloads during loading; frmCat_MedidasCon checks isUnloading before showing
    // the window.
    if (!gHand.gNewRecord && !readRecord())
        unload();
}

bool frmCat_MedidasData::readRecord()
{
    // The key comes from the list's selection, not from the code box: with no list or no selected
    // row, the error is shown and the read fails.
    const auto *list = ui::FormRegistry::find<frmCat_MedidasCon>();
    const QString key = list ? list->selectedKey() : QString();
    if (key.isEmpty()) {
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        return false;
    }
    return ReadRecord(
        [&]() -> QString {
            // The statement is also kept in gDb.gSqlText while it is returned to ReadRecord.
            return gDb.gSqlText = db::Exec(QStringLiteral("EXEC vekGetMedidas"))
                                      .num(QStringLiteral("IDMEDIDA"), CatalogKey(key))
                                      .text(QStringLiteral("OPCION"), QStringLiteral("G"));
        },
        [this](const db::Recordset &rs) {
            // The code is read with toText, with no fallback, unlike the description.
            const QString id = rs[QStringLiteral("IDMEDIDA")].toText();
            const QString description = rs[QStringLiteral("DESCRIPCION")].textOr(QString());
            // The factor is parsed and then reformatted, so the box shows it in the same form as
            // after typing.
            const double value = ParseAmount(rs[QStringLiteral("FACTOR")]);
            m_IdMedida->setText(id);
            m_Descripcion->setText(description);
            m_Factor->setText(shownFactor(value));
        });
}

double frmCat_MedidasData::factor() const
{
    return ParseAmount(m_Factor->text());
}

bool frmCat_MedidasData::eventFilter(QObject *watched, QEvent *event)
{
    // An empty box stays empty instead of turning into a formatted zero.
    if (watched == m_Factor && event->type() == QEvent::FocusOut && !m_Factor->text().isEmpty())
        m_Factor->setText(shownFactor(factor()));
    // The event always goes on to the base filter, so focus still leaves normally.
    return CatalogEdit::eventFilter(watched, event);
}

void frmCat_MedidasData::prepareSave()
{
    // The box shows the plain number that is sent, also when a check refuses it.
    m_Factor->setText(db::sqlNum(factor()));
}

bool frmCat_MedidasData::checkSave()
{
    // Both zero and negative factors, e.g. 0 or -1.5, are refused.
    if (factor() > 0)
        return true;
    ShowCatalogError(QStringLiteral("DEBE INGRESAR UN FACTOR MAYOR QUE CERO"));
    return false;
}

QString frmCat_MedidasData::insertStatement()
{
    // Option "A" inserts without a code; the factor goes out as a number.
    return db::Exec(QStringLiteral("EXEC vekSetMedidas"), QStringLiteral(","))
        .text(QStringLiteral("DESCRIPCION"), m_Descripcion->text())
        .num(QStringLiteral("FACTOR"), factor())
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
        .text(QStringLiteral("OPCION"), QStringLiteral("A"));
}

QString frmCat_MedidasData::modifyStatement()
{
    // The key goes first with blanks around its "=", as the server has always
    // received it; unlike the packages, the change carries the user.
    return QStringLiteral("EXEC vekSetMedidas @IDMEDIDA = ") + db::sqlNum(CatalogKey(m_IdMedida->text())) +
           QStringLiteral(",@DESCRIPCION=") + db::sqlText(m_Descripcion->text()) + QStringLiteral(",@FACTOR=") +
           db::sqlNum(factor()) + QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
           QStringLiteral(",@OPCION='M'");
}

void frmCat_MedidasData::clearForAnother()
{
    // Clearing the boxes readies the window for another new unit, with a placeholder in place of
    // the code.
    m_IdMedida->setText(QStringLiteral("Auto..."));
    m_Descripcion->clear();
    m_Factor->clear();
}

} // namespace qinv
