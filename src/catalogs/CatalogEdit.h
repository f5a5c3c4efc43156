#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qinv {

// The edit window of a master catalog (a window whose name ends in "Data"):
// labelled boxes above the buttons "Grabar" (`btActualizar`) and "Salir"
// (`btRegresar`). It creates a record or changes one, as its opener says
// through the hand-over values: gNewRecord (true = new) and gCallerForm (the
// window that opened it, enabled and given the focus again when this window
// closes, for whatever reason).
//
// A catalog whose edit window reads the record itself (readOnce) reads it
// when the window first becomes active, and only then, so that what the user
// types survives a visit to another window; a record that cannot be read
// closes the window.
//
// The save ("Grabar") as the catalogs share it:
//   1. The description box loses its leading and trailing blanks (unless the
//      catalog sends them), then the catalog's own preparation runs
//      (prepareSave), before any check.
//   2. A description empty without its blanks: "DEBE INGRESAR UNA
//      DESCRIPCION VALIDA" (title "ERROR"); then the catalog's own checks
//      (checkSave). Nothing is sent.
//   3. The insert or modify statement and its answer. ERRNUM: a refusal
//      shows ERRDESC and leaves every field as it was; then steps 4 and 5.
//      Error: a refusal is shown with ShowError; success runs savedSilently
//      (by default the window closes without a word).
//   4. After an insert: the quick-add write-back into the presentation edit
//      window and a silent close, or, for any other caller, the question
//      `insertedQuestion` titled "INGRESAR?": Yes clears the window for
//      another record (clearForAnother) and puts the focus in the
//      description, No closes.
//   5. After a change: `modifiedInfo` titled "INFO", then the window closes.
//
// Keys (the window sees them first): Enter moves to the next control and is
// discarded (a focused button is pressed instead); Esc closes the window from
// the boxes given to closeOnEsc, or, where the catalog says so, moves back to
// the previous control. Coming back to the window puts the focus where the
// user left it, as the desktop does. Where gIdAgencia differs from gIdCentral
// (compared as texts), "Grabar" is disabled, without a message, for catalogs
// kept at the central agency only.
class CatalogEdit : public ui::Form {
    Q_OBJECT
public:
    struct QuickAdd {
        QString keyColumn; // the insert answer's key column; none when empty
        QString codeBox;   // the presentation window's boxes that receive it
        QString textBox;
    };
    struct Design {
        const char *name = nullptr;
        QString caption;
        QString insertedQuestion;
        QString modifiedInfo;
        QuickAdd quickAdd;
        bool centralOnly = true;
        bool enterMovesOn = true;
        bool escMovesBack = false; // Esc is Shift+Tab and never closes
        enum class Answer { ErrNum, Error } answer = Answer::ErrNum;
        bool trimDescription = true;
        bool readOnce = false;
        int widthTwips = 6600;
        int heightTwips = 2400;
    };

    QPushButton *btActualizar() const { return m_btActualizar; }

protected:
    explicit CatalogEdit(const Design &design);

    virtual QString insertStatement() = 0;
    virtual QString modifyStatement() = 0;
    // After Yes to the question that follows an insert.
    virtual void clearForAnother() = 0;
    // Where the focus goes after clearForAnother; the description by default.
    virtual QWidget *focusForAnother();
    virtual void prepareSave() {}
    // Further checks after the description's; each shows its own message.
    virtual bool checkSave() { return true; }
    // The whole save; a catalog whose save differs replaces it.
    virtual void grabar();
    // After a save answered by an empty Error.
    virtual void savedSilently();
    // After a save answered by ERRNUM 0 that closes the window, just before it closes.
    virtual void closingAfterSave() {}
    // Reads the record into the fields (readOnce); false when it could not.
    virtual bool readRecord() { return true; }

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

    // A labelled row of the fields: the control and, when given, another
    // control beside it. The focus visits the rows that take it in the order
    // they are added.
    void addRow(const QString &label, QWidget *field, QWidget *beside = nullptr);
    // A labelled text box of at most `maxLength` characters.
    QLineEdit *addBox(const QString &label, const char *name, int maxLength, int widthTwips = 0);
    // The record's code: never typed, it shows the key or the placeholder.
    QLineEdit *addCodeBox(const QString &label, const char *name);
    // The box trimmed and required by the save; the focus starts in it.
    void setDescriptionBox(QLineEdit *box);
    QLineEdit *descriptionBox() const { return m_descripcion; }
    // The control that has the focus when the window first shows; the
    // description unless the catalog names another.
    void setFirstField(QWidget *field);
    // Esc in `box` closes the window without saving; with no box, Esc closes
    // it from anywhere.
    void closeOnEsc(QWidget *box = nullptr);
    // Where a catalog puts further content under the fields.
    QVBoxLayout *bodyLayout() const { return m_body; }
    // Puts a control placed by the catalog itself next in the focus order,
    // before the buttons.
    void chainFocus(QWidget *field);

private:
    Design m_design;
    QVBoxLayout *m_body;
    QGridLayout *m_fields;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    QLineEdit *m_descripcion = nullptr;
    QWidget *m_lastField = nullptr;
    QList<QPointer<QWidget>> m_escCloses;
    bool m_escAnywhere = false;
    bool m_newAtLoad = false;
    bool m_read = false;
};

} // namespace qinv
