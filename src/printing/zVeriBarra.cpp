/*
 * Checks a scanned label code. Enter in the code box runs verificar, which clears every result
 * label and refuses codes that splittable rejects. It then looks up the presentation from the
 * code's first part with vekGetBarras option 04, and the lot from its second part with option 05.
 * A presentation not found leaves all results empty; a lot not found leaves the presentation's
 * four labels filled and the lot's three empty. Every outcome ends with the code selected for the
 * next scan.
 */
#include "printing/zVeriBarra.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include "lookups/PickList.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

const QString kNotFound = QStringLiteral("NO SE ENCONTRO LA PRESENTACION O EL LOTE DEL CODIGO");

// Only codes made of digits before their trailing character can be split.
bool splittable(const QString &code)
{
    // Example: 12345678X passes, its last character unchecked; 1234567 is too short, and 1234a678X
    // fails on the letter. The unicode check refuses digits of other scripts that isDigit accepts.
    if (code.size() < 8)
        return false;
    for (int i = 0; i < code.size() - 1; ++i)
        if (!code[i].isDigit() || code[i].unicode() > '9')
            return false;
    return true;
}

// A date as the system's short date; "N/A" where the lot has none.
QString dateText(const db::Field &field)
{
    return field.isNull() ? QStringLiteral("N/A") : format::VbFormat(field.value(), QStringLiteral("Short Date"));
}

QLabel *addValue(QFormLayout *form, const QString &caption, const char *name)
{
    QLabel *label = ui::addNamedRow<QLabel>(form, caption, name);
    // Filled white with a border so the read-only results look like boxes.
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: white; border: 1px solid gray; }"));
    label->setMinimumWidth(ui::twips(4200));
    return label;
}

} // namespace

zVeriBarra::zVeriBarra()
{
    setObjectName(QStringLiteral("zVeriBarra"));
    setCaption(QStringLiteral("Verificador de Barra"));
    auto *form = new QFormLayout(this);
    m_Barra = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Barra:"), "Barra");
    m_Barra->installEventFilter(this);
    m_Codigo = addValue(form, QStringLiteral("Codigo"), "Codigo");
    m_Articulo = addValue(form, QStringLiteral("Articulo"), "Articulo");
    m_Presentacion = addValue(form, QStringLiteral("Presentacion"), "Presentacion");
    m_Proveedor = addValue(form, QStringLiteral("Proveedor"), "Proveedor");
    m_Lote = addValue(form, QStringLiteral("Lote"), "Lote");
    m_FP = addValue(form, QStringLiteral("Fecha Produccion"), "FP");
    m_FV = addValue(form, QStringLiteral("Fecha Vencimiento"), "FV");
}

bool zVeriBarra::eventFilter(QObject *watched, QEvent *event)
{
    // Enter is consumed so it does not also reach the line edit.
    if (watched == m_Barra && event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
        verificar();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void zVeriBarra::verificar()
{
    const QString code = m_Barra->text();
    // Whatever the outcome, the next scan replaces the whole code.
    const auto selectCode = qScopeGuard([this] {
        m_Barra->setFocus();
        m_Barra->selectAll();
    });
    // A new code replaces the whole result: nothing of the previous scan may
    // stand beside a code that is refused or not found.
    for (QLabel *value : {m_Codigo, m_Articulo, m_Presentacion, m_Proveedor, m_Lote, m_FP, m_FV})
        value->clear();
    if (!splittable(code)) {
        ShowError(QStringLiteral("CODIGO DE BARRAS NO VALIDO"));
        return;
    }
    Guarded([&] {
        // Part 1 of the code is read as the presentation id and part 2 below as the lot id.
        const qint32 presentacion = GetBarcodePart(code, 1);
        const db::Recordset p =
            RunSql(QStringLiteral("Exec vekGetBarras @Opcion='04', @IdPresentacion=") + db::sqlNum(presentacion));
        // A missing presentation ends the check before the lot is asked for.
        if (p.eof()) {
            ShowError(kNotFound);
            return;
        }
        m_Codigo->setText(p.field(QStringLiteral("Codigo")).textOr(QString()));
        m_Articulo->setText(p.field(QStringLiteral("Articulo")).textOr(QString()));
        m_Presentacion->setText(p.field(QStringLiteral("Presentacion")).textOr(QString()));
        m_Proveedor->setText(p.field(QStringLiteral("Proveedor")).textOr(QString()));

        const qint32 lote = GetBarcodePart(code, 2);
        const db::Recordset l = RunSql(QStringLiteral("Exec vekGetBarras @Opcion='05', @IdLote=") + db::sqlNum(lote));
        if (l.eof()) {
            ShowError(kNotFound);
            return;
        }
        m_Lote->setText(l.field(QStringLiteral("NUMERO_LOTE")).textOr(QString()));
        m_FP->setText(dateText(l.field(QStringLiteral("FECHA_PRODUCCION"))));
        m_FV->setText(dateText(l.field(QStringLiteral("FECHA_VENCIMIENTO"))));
    });
}

} // namespace qinv
