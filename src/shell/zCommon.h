#pragma once

#include <QPixmap>
#include <QString>

#include <stdexcept>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace qinv::ui {
class Grid;
}

namespace qinv {

// Pictures addressed by position from 1, or by key, as the windows and report
// layouts have always taken them from the shared list.
class PictureList {
public:
    int count() const { return int(m_items.size()); }
    // The picture at a position from 1. A position outside the list gives no
    // picture (a null pixmap), so a layout without its picture still prints.
    QPixmap picture(int index) const;
    // The picture with that key, or a null pixmap.
    QPixmap picture(const QString &key) const;
    QString key(int index) const;
    // Position from 1 of the picture with that key (keys match without regard
    // to case), 0 when none has it.
    int indexOf(const QString &key) const;

    void add(const QPixmap &picture, const QString &key = {});
    // Inserts at a position from 1 to count() + 1; the pictures from there on
    // move up by one. Raises std::out_of_range for another position and
    // std::invalid_argument for a key already in the list.
    void insert(int index, const QPixmap &picture, const QString &key = {});
    // Raises std::out_of_range outside 1 to count().
    void remove(int index);

private:
    struct Item {
        QPixmap picture;
        QString key;
    };
    std::vector<Item> m_items;
};

// Raised by a file dialog set to report a cancel as an error.
class DialogCancelled : public std::runtime_error {
public:
    static constexpr int Number = 32755;
    DialogCancelled();
};

// The file dialog the windows of every subsystem share: they set the
// properties, call ShowSave or ShowOpen and read fileName. The filter is
// written as the windows always wrote it ("Excel Workbook (*.xls)",
// "Texto Delimitado por Coma (*.csv)|*.csv", "*.xml").
struct CommonDialog {
    bool cancelError = false; // a cancel raises DialogCancelled
    QString dialogTitle;
    QString initDir;
    QString fileName;  // the proposed name; after the dialog, the full path chosen
    QString fileTitle; // after the dialog, the chosen file's name without its folder
    QString filter;
    int flags = 0; // kept for the callers; the desktop's dialog decides its own behaviour

    // True when the user chose a file. A cancel leaves fileName as it was and
    // returns false, or raises when cancelError is set.
    bool ShowSave();
    bool ShowOpen();

private:
    bool finish(const QString &chosen);
};

// The program's hidden shared window: never shown, loaded on first use and
// kept until the program ends. It owns what many windows share: the picture
// list, the file dialog, the version re-check timer and the statement export.
class zCommon final : public ui::Form {
    Q_OBJECT
public:
    // Position of the company logo read from the installation data, and its key.
    static constexpr int LogoIndex = 27;
    static inline const QString LogoKey = QStringLiteral("OX");

    zCommon();
    ~zCommon() override;

    // Picture 1 is the 32 x 32 icon of the custom mouse pointer; pictures 2, 3,
    // 4, 6, 7, 9 and 20 are the copy watermarks of the printed documents.
    PictureList &ListaDeIconos() { return m_listaDeIconos; }
    QLabel *Image1() const { return m_image1; }
    CommonDialog &CD() { return m_cd; }
    QLineEdit *txtSQL() const { return m_txtSQL; }
    ui::Grid *vsData() const { return m_vsData; }
    // Stopped, interval 0, until the version gate connects and starts it.
    QTimer *timerVersion() const { return m_timerVersion; }

    // Exports the rows of the statement in txtSQL, header row of column names
    // first, to a new workbook opened in the spreadsheet application, where the
    // user saves it; the same rows go to the clipboard as tab-separated text.
    // Failures (DbError, sheet::SheetError) reach the caller.
    void ExportarXLS();

    void setVisible(bool visible) override;

private:
    PictureList m_listaDeIconos;
    CommonDialog m_cd;
    QLabel *m_image1 = nullptr;
    QLineEdit *m_txtSQL = nullptr;
    ui::Grid *m_vsData = nullptr;
    QTimer *m_timerVersion = nullptr;
};

// The shared save dialog of the comma-separated exports, `proposedName`
// proposed: the chosen path, or "" when the user cancelled.
QString AskCsvPath(const QString &proposedName);

// The 26 pictures the program ships with, in their positions from 1.
std::vector<QPixmap> DesignPictures();

} // namespace qinv
