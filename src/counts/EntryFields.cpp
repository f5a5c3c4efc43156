/*
 * Builds the widgets of a count entry form: four framed labels showing the item, and a location
 * box with a quantity box wired for keyboard use. In the location box, Enter moves focus to the
 * quantity and selects its text, and Escape calls leave. In the quantity box, Enter calls store
 * and Escape goes back to the location. IsNumericText accepts the plain number texts a count may
 * hold.
 */
#include "counts/EntryFields.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Teclas.h"

namespace qinv::inventario {

namespace {

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Parented to the line edit, so it is deleted with it; nothing else keeps a pointer to it.
class QuantityKeys final : public QObject {
public:
    QuantityKeys(QLineEdit *box, std::function<void()> onEnter, std::function<void()> onEscape)
        : QObject(box), m_onEnter(std::move(onEnter)), m_onEscape(std::move(onEscape))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            m_onEnter();
            // Returning true consumes Enter and Escape, so the line edit does not also handle
            // them.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            m_onEscape();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_onEnter;
    std::function<void()> m_onEscape;
};

} // namespace

LocationBox::LocationBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
}

void LocationBox::load(const QString &sql)
{
    // Only the Ubicacion column is read, one combo entry per row, in the order the statement
    // returns them.
    const std::vector<QStringList> rows = ColumnTexts(RunSql(sql), {QStringLiteral("Ubicacion")});
    clear();
    // The first row is no location: an entry may be counted without one, and
    // a location chosen by mistake can be taken back.
    addItem(QString());
    for (const QStringList &row : rows)
        addItem(row[0]);
    setCurrentIndex(0);
}

void LocationBox::keyPressEvent(QKeyEvent *event)
{
    // Only Up and Down reach the combo, so typing never changes the chosen location.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (isEnter(event))
        emit enterPressed();
    else if (event->key() == Qt::Key_Escape)
        emit escapePressed();
    // The key is accepted, so Enter and Escape stop here instead of reaching the parent form.
    event->accept();
}

bool IsNumericText(const QString &text)
{
    // The pattern alone accepts texts with no digit, such as ",," or "-", so the second test
    // requires at least one digit; "1,234.5" and " -2e3 " pass both.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?[\d,]*\.?\d*([eE][+-]?\d+)?\s*$)"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    return number.match(text).hasMatch() && digit.match(text).hasMatch();
}

QLabel *addEntryValue(QFormLayout *form, const QString &label, const char *name)
{
    auto *value = ui::addNamedRow<QLabel>(form, label, name);
    value->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    value->setMinimumWidth(ui::twips(4200));
    return value;
}

EntryItem addEntryItem(QFormLayout *form)
{
    return {addEntryValue(form, QStringLiteral("CODIGO:"), "IdArticulo"),
            addEntryValue(form, QStringLiteral("ARTICULO:"), "Descripcion"),
            addEntryValue(form, QStringLiteral("PRESENTACION:"), "Presentacion"),
            addEntryValue(form, QStringLiteral("LOTE:"), "Lote")};
}

EntryInputs addEntryInputs(QFormLayout *form, std::function<void()> store, std::function<void()> leave)
{
    EntryInputs inputs;
    inputs.location = ui::addNamedRow<LocationBox>(form, QStringLiteral("UBICACION:"), "cUbicacion");
    inputs.quantity = ui::addNamedRow<QLineEdit>(form, QStringLiteral("CANTIDAD:"), "Cantidad");
    inputs.quantity->setAlignment(Qt::AlignRight);
    inputs.quantity->setMaximumWidth(ui::twips(2400));
    InstallAmountFilter(inputs.quantity);
    // The escape handler only moves focus back to the location and does not clear the quantity.
    new QuantityKeys(inputs.quantity, std::move(store), [location = inputs.location] { location->setFocus(); });
    QObject::connect(inputs.location, &LocationBox::enterPressed, inputs.quantity, [quantity = inputs.quantity] {
        quantity->setFocus();
        quantity->selectAll();
    });
    // The location is the context object, so leave is disconnected when the location box is
    // destroyed.
    QObject::connect(inputs.location, &LocationBox::escapePressed, inputs.location, std::move(leave));
    return inputs;
}

} // namespace qinv::inventario
