#pragma once

#include <QString>

#include <optional>

#include "movements/MovPosting.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace qinv {

namespace ui {
class ListView;
}

// The documents of one of the user's warehouses whose slip is still to be
// printed. "Consultar" shows the slip of the chosen document as a pre-print;
// "Imprimir" prints it, which marks the document on the server so that it
// leaves the list, and reads the list again. The windows differ in the list
// they ask for and in how they print.
class MovPendingList : public ui::Form {
    Q_OBJECT
public:
    // The warehouse as sent: the first five characters of the combo, trimmed.
    QString warehouseCode() const;

    void GetPendientes();
    void PreviewBoleta();
    void PrintBoleta();

protected:
    MovPendingList(const char *windowName, const QString &caption, const QString &listOption);

    // Prints the marked document; false when the user cancelled before
    // anything was sent.
    virtual bool printMarked(const MovementKey &key) = 0;

    void onLoad() override;
    void onUnload() override;

private:
    std::optional<MovementKey> selectedDocument() const;

    QString m_listOption;
    QComboBox *m_cbBodegas;
    ui::ListView *m_lvData;
    QPushButton *m_cConsultar;
    QPushButton *m_cImprimir;
    QPushButton *m_cSalida;
};

} // namespace qinv
