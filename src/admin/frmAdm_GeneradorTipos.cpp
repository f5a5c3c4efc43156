/*
 * Sets the presentation text of the generator's selected rows by one of four rules. The rules are
 * the server's extractor (qOneRefine option '01'), the item code itself, the code from a given
 * character position, or the description minus the selection's common prefix. save picks the rule
 * and checks the position. applyRule runs the rule under Guarded, storing each text with
 * qOneGetArt option '09' and writing it into the presentation column. The generator's columns are
 * resized only when a rule actually wrote.
 */
#include "admin/frmAdm_GeneradorTipos.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/frmAdm_Generador.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

QString storeStatement(const QString &text, const QString &product)
{
    return db::Exec(QStringLiteral("Exec qOneGetArt"), QStringLiteral(","))
        .text(QStringLiteral("Opcion"), QStringLiteral("09"))
        .text(QStringLiteral("Tipo"), text)
        .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
        .text(QStringLiteral("CodProd"), product);
}

} // namespace

frmAdm_GeneradorTipos::frmAdm_GeneradorTipos() : m_generator(ui::FormRegistry::find<frmAdm_Generador>())
{
    setObjectName(QStringLiteral("frmAdm_GeneradorTipos"));
    setCaption(QStringLiteral("Generar Presentacion"));
    auto *layout = new QVBoxLayout(this);
    auto *rules = new QGridLayout;
    const QString captions[] = {QStringLiteral("Utilizando el Extractor de Medida, Presion y Temperatura"),
                                QStringLiteral("Utilizando el Codigo como Presentacion"),
                                QStringLiteral("Utilizando parte del codigo, iniciando del caracter #:"),
                                QStringLiteral("Utilizando la Diferencia entre descripciones")};
    // Each button is named opTipos_0 to opTipos_3, and its index is the rule number that save
    // passes on.
    for (int i = 0; i < 4; ++i) {
        m_opTipos[i] = ui::named<QRadioButton>(QByteArray("opTipos_" + QByteArray::number(i)).constData(), captions[i]);
        rules->addWidget(m_opTipos[i], i, 0);
    }
    m_chrIni = ui::named<QLineEdit>("chrIni");
    m_chrIni->setMaximumWidth(60);
    InstallDigitFilter(m_chrIni);
    rules->addWidget(m_chrIni, 2, 1);
    rules->setColumnStretch(2, 1);
    layout->addLayout(rules);
    layout->addStretch(1);
    connect(admin::AddSaveExitButtons(layout, this), &QPushButton::clicked, this, &frmAdm_GeneradorTipos::save);
}

void frmAdm_GeneradorTipos::save()
{
    int rule = -1;
    // No button starts checked, so with none chosen the rule stays -1 and save does nothing.
    for (int i = 0; i < 4; ++i)
        if (m_opTipos[i]->isChecked())
            rule = i;
    if (rule < 0 || !m_generator)
        return;
    // An empty position converts to 0 and is refused here, like any value below 1.
    if (rule == 2 && m_chrIni->text().toInt() < 1) {
        ShowError(QStringLiteral("INGRESE UNA POSICION INICIAL MAYOR A CERO"));
        return;
    }
    if (!applyRule(rule))
        return;
    close();
}

bool frmAdm_GeneradorTipos::applyRule(int rule)
{
    ui::Grid *grid = m_generator->grid();
    const QList<int> rows = m_generator->selectedRows();
    bool wrote = false;
    const bool done = Guarded([&] {
        if (rule == 0) {
            // The extractor rule keeps one connection for all rows and makes two server calls per
            // row. When the answer lacks Tipo, an empty text is still stored.
            DbScope connection;
            for (int r : rows) {
                db::Recordset rs = Execute(QStringLiteral("Exec qOneRefine @Opcion='01', @DesProd=") +
                                           db::sqlText(grid->text(r, admin::gcDescripcionKdx)));
                const QString tipo = rs[QStringLiteral("Tipo")].textOr(QString());
                Execute(storeStatement(tipo, grid->text(r, admin::gcCodigo)));
                grid->setText(r, admin::gcPresentacion, tipo);
            }
            wrote = true;
        } else if (rule == 3) {
            // A lone row has no other description to differ from.
            const QString prefix = rows.size() < 2 ? QString() : m_generator->selectedPrefix();
            if (prefix.isEmpty())
                return;
            for (int r : rows)
                store(grid->text(r, admin::gcDescripcionKdx).remove(prefix), r);
            wrote = true;
        } else {
            const int from = m_chrIni->text().toInt();
            for (int r : rows) {
                const QString code = grid->text(r, admin::gcCodigo);
                // Worked example: with a position of 3, the code "AB12345" gives "12345" (mid from
                // index 2, at most 25 characters). A position beyond the code's end gives an empty
                // text, which is still stored.
                store(rule == 1 ? code : code.mid(from - 1, 25), r);
            }
            wrote = true;
        }
    });
    if (wrote) {
        grid->autoSizeCols(1);
        m_generator->GridSize();
    }
    return done;
}

void frmAdm_GeneradorTipos::store(const QString &text, int row)
{
    ui::Grid *grid = m_generator->grid();
    RunSql(storeStatement(text, grid->text(row, admin::gcCodigo)));
    grid->setText(row, admin::gcPresentacion, text);
}

} // namespace qinv
