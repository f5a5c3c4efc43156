/*
 * Looks up warehouse names and wires the warehouse code boxes of transfer windows. BodegaBoxes is
 * a child of its window and keeps pairs of code and name boxes, filtering the events of the code
 * boxes. A double-click or an F1 release opens the warehouse lookup to fill both boxes. A focus
 * move within the window runs the window's check and gives focus back to the box on refusal.
 */
#include "transfers/TrasladoBodegas.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv::traslados {

namespace {

constexpr qint16 bodegasLookup = 4;

} // namespace

QString BodegaName(const QString &code)
{
    const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetBodegas @Opcion='28', @IdBodega=") + db::sqlText(code));
    // No row gives an empty name, and so does a Null Nombre.
    return rs.eof() ? QString() : rs[QStringLiteral("Nombre")].textOr(QString());
}

BodegaBoxes::BodegaBoxes(ui::Form &window, Check check) : QObject(&window), m_window(window), m_check(std::move(check))
{
}

std::pair<QLineEdit *, QLineEdit *> BodegaBoxes::addRow(QGridLayout *grid, int row, const char *label,
                                                        const char *codeName, const char *nameName)
{
    auto *code = ui::named<QLineEdit>(codeName);
    auto *name = ui::named<QLineEdit>(nameName);
    code->setFixedWidth(ui::twips(1000));
    name->setMinimumWidth(ui::twips(4000));
    grid->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
    grid->addWidget(code, row, 1);
    grid->addWidget(name, row, 2);
    add(code, name);
    return {code, name};
}

void BodegaBoxes::add(QLineEdit *code, QLineEdit *name)
{
    m_boxes.emplace_back(code, name);
    InstallSelectOnFocus(code);
    code->installEventFilter(this);
    // The names come from the check and the lookup.
    name->setReadOnly(true);
}

QLineEdit *BodegaBoxes::nameOf(const QLineEdit *code) const
{
    // A linear search over the pairs. A box that was never added gives nullptr, which eventFilter
    // uses to ignore it.
    for (const auto &[c, n] : m_boxes)
        if (c == code)
            return n;
    return nullptr;
}

void BodegaBoxes::openLookup(QLineEdit *code)
{
    ConsultasRequest request;
    request.kind = bodegasLookup;
    request.mode = QStringLiteral("TXT");
    request.codeBox = code;
    request.textBox = nameOf(code);
    // The request points at both boxes, so the lookup can write both the code and the name.
    Guarded([&] { openConsultas(&m_window, request); });
}

bool BodegaBoxes::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || !nameOf(box))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        openLookup(box);
        return true;
    case QEvent::KeyRelease:
        // Only the F1 release is taken; its press and every other key go on to the box.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            openLookup(box);
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // The box is checked when the focus moves to another control of this
        // window, not when the window itself loses the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (m_window.isEnabled() && !m_window.isUnloading() &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason))
            Guarded([this, box] {
                if (!m_check(box))
                    QMetaObject::invokeMethod(
                        box, [box] { box->setFocus(); }, Qt::QueuedConnection);
            });
        break;
    }
    default:
        break;
    }
    // Focus-out and all other events still reach the box; only the two lookup triggers are
    // consumed.
    return false;
}

} // namespace qinv::traslados
