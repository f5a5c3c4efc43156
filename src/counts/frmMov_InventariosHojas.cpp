/*
 * Gathers an item range and a presentation-factor range and previews the count sheets of the count
 * selected in the count list. Each item box has a read-only description box named after it with a
 * trailing "D"; describe finds it by that name and fills it with the item's description when the
 * focus leaves the box. The factor boxes take amounts and start at 0 and 9999999. imprimir does
 * nothing when no count is selected.
 */
#include "counts/frmMov_InventariosHojas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/CountReports.h"
#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosPrn.h"
#include "lookups/PickList.h"
#include "lookups/frmCon_Art.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

frmMov_InventariosHojas::frmMov_InventariosHojas()
{
    setObjectName(QStringLiteral("frmMov_InventariosHojas"));
    setCaption(QStringLiteral("Seleccione Rangos"));

    auto *layout = new QVBoxLayout(this);
    auto *frame = ui::addNamed<QGroupBox>(layout, "fraArticulos", QStringLiteral("RANGO DE ARTICULOS"));
    auto *boxes = new QGridLayout(frame);
    m_artInicial = ui::named<QLineEdit>("ArtInicial");
    m_artFinal = ui::named<QLineEdit>("ArtFinal");
    // Row 0 holds the initial item, row 1 the final one; the description name must stay the code
    // name plus "D", since describe finds it only that way.
    int row = 0;
    for (auto [box, label, description] :
         {std::tuple{m_artInicial, "INICIAL:", "ArtInicialD"}, std::tuple{m_artFinal, "FINAL:", "ArtFinalD"}}) {
        box->setToolTip(QStringLiteral("Doble click para consultar"));
        box->setMaximumWidth(ui::twips(1500));
        InstallUpperCase(box);
        auto *desc = ui::named<QLineEdit>(description);
        desc->setReadOnly(true);
        desc->setFocusPolicy(Qt::NoFocus);
        boxes->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        boxes->addWidget(box, row, 1);
        boxes->addWidget(desc, row, 2);
        // Double click or F1 opens the item list, which fills both the code and its description.
        onPickRequest(box, PickKeys::DoubleClickOrF1, [this, box, desc] { openPickList<frmCon_Art>(this, box, desc); });
        // Leaving the box for another control of this window names its item;
        // the focus is never held. The list or a preview opened from the box,
        // with its code half typed, names nothing.
        ui::CheckOnLeave(box, [this, box] {
            describe(box);
            return true;
        });
        ++row;
    }
    boxes->setColumnStretch(2, 1);

    auto *factors = new QGridLayout;
    layout->addLayout(factors);
    m_facInicial = ui::named<QLineEdit>("FacInicial", QStringLiteral("0"));
    // The defaults cover every factor from 0 up to 9999999.
    m_facFinal = ui::named<QLineEdit>("FacFinal", QStringLiteral("9999999"));
    factors->addWidget(new QLabel(QStringLiteral("FACTOR DESDE:")), 0, 0);
    factors->addWidget(m_facInicial, 0, 1);
    factors->addWidget(new QLabel(QStringLiteral("HASTA:")), 0, 2, Qt::AlignRight);
    factors->addWidget(m_facFinal, 0, 3);
    factors->setColumnStretch(4, 1);
    for (QLineEdit *box : {m_facInicial, m_facFinal}) {
        box->setMaximumWidth(ui::twips(1200));
        InstallAmountFilter(box);
    }
    layout->addStretch();

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    auto *imprimir = ui::addNamed<QPushButton>(bar, "cImprimir", QStringLiteral("Imprimir"));
    auto *salida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(imprimir, &QPushButton::clicked, this, &frmMov_InventariosHojas::imprimir);
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(6600), ui::twips(3000));
}

void frmMov_InventariosHojas::describe(QLineEdit *code)
{
    // The description box is found by name: "ArtInicial" gives "ArtInicialD".
    auto *description = findChild<QLineEdit *>(code->objectName() + QLatin1Char('D'));
    Guarded([&] {
        // The code is sent as quoted text; an empty code is still looked up, and no row clears the
        // description.
        const db::Recordset rs =
            RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='C2', @IDARTICULO=") + db::sqlText(code->text()));
        description->setText(rs.eof() ? QString() : rs[QStringLiteral("DESCRIPCION")].textOr(QString()));
    });
}

void frmMov_InventariosHojas::imprimir()
{
    const std::optional<CountBand> count = SelectedCount();
    if (!count)
        return;
    Guarded([&] {
        // Both factors are parsed here, inside Guarded, like the statement and the report launch.
        const QString sql = inventario::sheetsSql(count->numero.toLongLong(), m_artInicial->text(), m_artFinal->text(),
                                                  ParseAmount(m_facInicial->text()), ParseAmount(m_facFinal->text()));
        report::Registry::create<drMov_InventarioHojas>().launch(sql, *count);
    });
}

} // namespace qinv
