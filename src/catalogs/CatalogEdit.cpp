/*
 * A base edit window for the catalogs. It builds a label-and-field grid above a Grabar/Salir bar,
 * keeps the tab order ending at those two buttons, and handles Escape and Enter through key
 * preview. Its Design chooses the answer form, a read of the record on first activation, the
 * Escape and Enter behaviour, saving from the central agency only, the quick-add columns and the
 * messages. grabar trims the description and calls prepareSave, then the description check, then
 * checkSave. It then runs the insert or modify statement and chooses among staying, closing, or
 * clearing the window for another record.
 */
#include "catalogs/CatalogEdit.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Both widths are twips and are turned into pixels by ui::twips.
constexpr int codeBoxTwips = 1100;
constexpr int maxBoxTwips = 5400;

} // namespace

CatalogEdit::CatalogEdit(const Design &design) : m_design(design)
{
    setObjectName(QLatin1String(design.name));
    setCaption(design.caption);
    setKeyPreview(true);

    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(12, 12, 12, 10);
    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(8);
    // Column 2 takes the spare width, so the fixed-width fields stay packed on the left.
    m_fields->setColumnStretch(2, 1);
    m_body->addLayout(m_fields);
    m_body->addStretch();

    auto *buttons = ui::addButtonBar(m_body, "Botones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    // Enter on a focused button presses it, as it always did.
    m_btActualizar->setAutoDefault(true);
    m_btRegresar->setAutoDefault(true);
    setTabOrder(m_btActualizar, m_btRegresar);
    resize(ui::twips(design.widthTwips), ui::twips(design.heightTwips));

    connect(m_btActualizar, &QPushButton::clicked, this, &CatalogEdit::grabar);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);
    // The window's focus goes back to the control that last had it whenever
    // the window is activated again (after a pick list, another window).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A widget cannot be its own focus proxy, so the window itself is skipped and only its
        // child widgets become the proxy.
        if (now && now != this && isAncestorOf(now))
            setFocusProxy(now);
    });
}

void CatalogEdit::addRow(const QString &label, QWidget *field, QWidget *beside)
{
    const int row = m_fields->rowCount();
    auto *caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->addWidget(caption, row, 0);
    // Without a widget beside it, the field spans columns 1 and 2.
    m_fields->addWidget(field, row, 1, 1, beside ? 1 : 2, Qt::AlignLeft);
    if (beside)
        m_fields->addWidget(beside, row, 2);
    // Only fields that can take the focus join the tab chain; a label or a display field stays out
    // of it.
    if (field->focusPolicy() != Qt::NoFocus)
        chainFocus(field);
}

QLineEdit *CatalogEdit::addBox(const QString &label, const char *name, int maxLength, int widthTwips)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setMaxLength(maxLength);
    // Wide enough for its longest text, within reason, unless the catalog says otherwise.
    const int fitting = std::min(box->fontMetrics().averageCharWidth() * (maxLength + 2), ui::twips(maxBoxTwips));
    box->setFixedWidth(widthTwips > 0 ? ui::twips(widthTwips) : fitting);
    addRow(label, box);
    return box;
}

QLineEdit *CatalogEdit::addCodeBox(const QString &label, const char *name)
{
    QLineEdit *box = addBox(label, name, 5, codeBoxTwips);
    // Never typed: the opener or the server fills it, and its placeholders
    // ("Auto...") are longer than a code.
    box->setMaxLength(32767);
    // The box is disabled, so the user can neither type in it nor tab into it.
    box->setEnabled(false);
    return box;
}

void CatalogEdit::setDescriptionBox(QLineEdit *box)
{
    m_descripcion = box;
    // Making the box the focus proxy means that focusing the window puts the cursor in the
    // description.
    setFocusProxy(box);
}

void CatalogEdit::setFirstField(QWidget *field)
{
    setFocusProxy(field);
}

QWidget *CatalogEdit::focusForAnother()
{
    return m_descripcion;
}

void CatalogEdit::closeOnEsc(QWidget *box)
{
    if (box)
        m_escCloses.append(box);
    else
        m_escAnywhere = true;
}

void CatalogEdit::chainFocus(QWidget *field)
{
    // Each new field follows the previous one, and both buttons are moved behind it: fields A and
    // B give A, B, Grabar, Salir.
    if (m_lastField)
        setTabOrder(m_lastField, field);
    setTabOrder(field, m_btActualizar);
    setTabOrder(m_btActualizar, m_btRegresar);
    m_lastField = field;
}

void CatalogEdit::onLoad()
{
    // The new-record flag is kept at load, so onActivate decides by what the opener set and not by
    // a later change.
    m_newAtLoad = gHand.gNewRecord;
    m_read = false;
    // A central-only catalog cannot be saved while the agency is not the central one; Grabar stays
    // disabled.
    if (m_design.centralOnly && gSys.gIdAgencia != gSys.gIdCentral)
        m_btActualizar->setEnabled(false);
}

void CatalogEdit::onActivate()
{
    // The record is read only for an existing record, and only on the first activation; later
    // activations read nothing.
    if (!m_design.readOnce || m_newAtLoad || m_read)
        return;
    m_read = true;
    // A failed read (missing row or error, already shown) closes the window.
    if (!readRecord())
        unload();
}

void CatalogEdit::onUnload()
{
    // The caller of now: one set of hand-over values serves one caller at a time.
    if (QWidget *caller = gHand.gCallerForm.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

bool CatalogEdit::onKeyPreview(QKeyEvent *event)
{
    // Only presses are handled; key releases pass through untouched.
    if (event->type() != QEvent::KeyPress)
        return false;
    QWidget *focused = focusWidget();
    // escMovesBack takes precedence, so in those catalogs Escape never closes the window.
    if (event->key() == Qt::Key_Escape && m_design.escMovesBack) {
        focusPreviousChild();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape closes only from a box registered by closeOnEsc, or from anywhere after
        // closeOnEsc(nullptr); otherwise the key is left alone.
        if (!m_escAnywhere && !m_escCloses.contains(focused))
            return false;
        unload();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a button is not consumed, so the button's auto-default press still fires.
    if (!enter || !m_design.enterMovesOn || qobject_cast<QPushButton *>(focused))
        return false;
    focusNextChild();
    return true;
}

void CatalogEdit::savedSilently()
{
    unload();
}

void CatalogEdit::grabar()
{
    // The trimmed text is written back into the box before prepareSave, so it also reads the
    // trimmed text.
    if (m_descripcion && m_design.trimDescription)
        m_descripcion->setText(TrimBlanks(m_descripcion->text()));
    prepareSave();
    // The test trims again, so a description of blanks only is refused even without
    // trimDescription.
    if (m_descripcion && TrimBlanks(m_descripcion->text()).isEmpty()) {
        ShowCatalogError(QStringLiteral("DEBE INGRESAR UNA DESCRIPCION VALIDA"));
        return;
    }
    if (!checkSave())
        return;

    enum class Next { Stay, Close, Another };
    Next next = Next::Stay;
    // isNew is read before the statement runs, and it chooses both the statement and the path
    // taken after the answer.
    const bool isNew = gHand.gNewRecord;
    bool silent = false;
    Guarded([&] {
        gDb.gSqlText = isNew ? insertStatement() : modifyStatement();
        const db::Recordset answer = RunSql(gDb.gSqlText);
        // An "Error"-form answer has no questions: acceptance closes the window quietly, and a
        // refusal leaves it open.
        if (m_design.answer == Design::Answer::Error) {
            silent = AcceptedError(answer);
            return;
        }
        if (!AcceptedErrNum(answer))
            return;
        if (!isNew) {
            ui::dialogs().message(m_design.modifiedInfo, QStringLiteral("INFO"), ui::Icon::Information,
                                  ui::Buttons::Ok);
            next = Next::Close;
            return;
        }
        const QuickAdd &quick = m_design.quickAdd;
        if (!quick.keyColumn.isEmpty() &&
            WriteBackToPresentation(answer, quick.keyColumn, quick.codeBox, quick.textBox)) {
            next = Next::Close;
            return;
        }
        // Yes clears the window for another record; No closes it.
        next = ui::AskYesNo(m_design.insertedQuestion, QStringLiteral("INGRESAR?")) ? Next::Another : Next::Close;
    });
    // A failing statement or a refusal leaves next at Stay and silent false, so the window stays
    // as it was.
    if (silent) {
        savedSilently();
    } else if (next == Next::Close) {
        closingAfterSave();
        unload();
    } else if (next == Next::Another) {
        clearForAnother();
        if (QWidget *first = focusForAnother())
            first->setFocus();
    }
}

} // namespace qinv
