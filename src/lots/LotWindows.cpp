/*
 * Builds the lot boxes that both lot edit windows share, reads their two dates back as procedure
 * parameters, and hands control back to a waiting window. AddLotFields lays out the item labels
 * and the five boxes in one grid and sets how they behave. LotDateParameters later reads the two
 * date boxes of that grid when a save statement is built. GiveBack runs as a child window closes
 * and re-enables the window that waited for it.
 */
#include "lots/LotWindows.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/db/Sql.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv::lots {

void GiveBack(const QString &windowName)
{
    // When no open window has that name, nothing happens, so a child that closes after its caller
    // does not fail.
    ui::Form *caller = FindOpenWindow(windowName);
    if (!caller)
        return;
    caller->setEnabled(true);
    ui::activate(caller);
}

LotFields AddLotFields(QBoxLayout *layout, const char *produccionName, const char *vencimientoName)
{
    LotFields f{};
    auto *grid = new QGridLayout;
    // Column 2 takes the spare width, so the description label grows with the window while the
    // item key keeps its size.
    grid->setColumnStretch(2, 1);
    auto label = [&](const QString &text, int row) {
        auto *l = new QLabel(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
        return l;
    };
    label(QStringLiteral("Artículo:"), 0);
    f.idArticulo = ui::named<QLabel>("IDARTICULOSRC");
    grid->addWidget(f.idArticulo, 0, 1);
    f.descripcion = ui::named<QLabel>("DescripcionSrc");
    grid->addWidget(f.descripcion, 0, 2);
    auto field = [&](const QString &text, const char *name, int row) {
        label(text, row);
        auto *box = ui::named<QLineEdit>(name);
        box->setMaximumWidth(ui::twips(2400));
        // Each box spans columns 1 and 2 but is left-aligned and capped at 2400 twips, so it never
        // stretches with the window.
        grid->addWidget(box, row, 1, 1, 2, Qt::AlignLeft);
        return box;
    };
    f.idLote = field(QStringLiteral("CORRELATIVO:"), "idLote", 1);
    // The key is the server's or the caller's: the window only shows it.
    f.idLote->setReadOnly(true);
    f.idLote->setFocusPolicy(Qt::NoFocus);
    f.numero = field(QStringLiteral("NUMERO:"), "NUMERO_LOTE", 2);
    f.cantidad = field(QStringLiteral("CANTIDAD:"), "Cantidad", 3);
    // The quantity's label is taken back from row 3, column 0, where field has just placed it, so
    // that callers can hide it together with its box.
    f.lol = qobject_cast<QLabel *>(grid->itemAtPosition(3, 0)->widget());
    f.lol->setObjectName(QStringLiteral("LOL"));
    f.produccion = field(QStringLiteral("F/PRODUCCION:"), produccionName, 4);
    f.vencimiento = field(QStringLiteral("F/VENCIMIENTO:"), vencimientoName, 5);
    layout->addLayout(grid);
    layout->addStretch();

    InstallUpperCase(f.numero);
    for (QLineEdit *box : {f.produccion, f.vencimiento})
        ui::SetupDateBox(box);
    for (QLineEdit *box : {f.numero, f.cantidad, f.produccion, f.vencimiento})
        InstallSelectOnFocus(box);
    // The key box is left out of the tab order because it takes no focus.
    QWidget::setTabOrder(f.numero, f.cantidad);
    QWidget::setTabOrder(f.cantidad, f.produccion);
    QWidget::setTabOrder(f.produccion, f.vencimiento);
    return f;
}

QString LotDateParameters(const QLineEdit *produccion, const QLineEdit *vencimiento, const QString &separator,
                          const QString &after)
{
    QString out;
    // A box without a real date adds nothing. With separator "," and an empty after, a filled
    // production box and an empty expiry box give ",@FECHA_PRODUCCION=" followed by the quoted
    // yyyy-MM-dd text, and nothing for the expiry date.
    for (auto [box, name] : {std::pair{produccion, "@FECHA_PRODUCCION="}, {vencimiento, "@FECHA_VENCIMIENTO="}})
        if (const auto date = ui::EnteredDate(box))
            out += separator + QLatin1String(name) + db::sqlText(date->toString(QStringLiteral("yyyy-MM-dd"))) + after;
    return out;
}

} // namespace qinv::lots
