#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

class QFormLayout;
class QLabel;
class QLineEdit;

namespace qinv::inventario {

// The location of a counted entry: none, or one of the warehouse's
// locations, chosen with the arrow keys or the mouse; typed characters choose
// nothing. Enter and Esc are the window's.
class LocationBox final : public QComboBox {
    Q_OBJECT
public:
    explicit LocationBox(QWidget *parent = nullptr);

    // The `Ubicacion` of every row of the statement, in place of the list,
    // below an empty first row, which comes up chosen.
    void load(const QString &sql);

signals:
    void enterPressed();
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A typed answer that reads as a number, as Basic's IsNumeric sees it:
// blanks around, a sign, thousands commas, a decimal point, an exponent.
bool IsNumericText(const QString &text);

// A shown value of the entry as a labelled row of the entry windows.
QLabel *addEntryValue(QFormLayout *form, const QString &label, const char *name);
// The item of the entry: IdArticulo, Descripcion, Presentacion and Lote.
struct EntryItem {
    QLabel *idArticulo;
    QLabel *descripcion;
    QLabel *presentacion;
    QLabel *lote;
};
EntryItem addEntryItem(QFormLayout *form);

// The two inputs of an entry window, cUbicacion and Cantidad, as labelled
// rows. The quantity takes digits and one decimal point, typed or pasted;
// Enter in it stores and Esc goes to the location; Enter in the location
// goes to the quantity and Esc there leaves.
struct EntryInputs {
    LocationBox *location;
    QLineEdit *quantity;
};
EntryInputs addEntryInputs(QFormLayout *form, std::function<void()> store, std::function<void()> leave);

} // namespace qinv::inventario
