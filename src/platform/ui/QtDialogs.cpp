/*
 * Implements the desktop dialogs over Qt. Each modal method opens its Qt box or dialog as a child
 * of the active window, holds an OperationScope for as long as the box is open, and turns Qt's
 * result into the program's own types. The anonymous helpers translate icon and button choices
 * into QMessageBox values, translate the clicked button back into an Answer, and build the start
 * path of the file dialogs. A cancelled dialog gives std::nullopt, false or an empty path,
 * depending on the method; openWithApplication, openUrl, the printer lists and endProgram open no
 * box.
 */
#include "platform/ui/QtDialogs.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace qinv::ui {

namespace {

// Icon::None, and any value outside the listed cases, gives a box without an icon.
QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Each choice becomes a set of standard buttons; a value outside the cases falls back to a lone
// Ok.
QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Maps the button QMessageBox::exec returned; Ok and any button not listed come back as
// Answer::Ok.
Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return Answer::Ok;
    }
}

// Folder "C:/data" with "a.txt" gives "C:/data/a.txt"; with no name the dialog opens at the
// folder, and with no folder it opens at the bare name.
QString startPath(const FileRequest &r)
{
    if (r.fileName.isEmpty())
        return r.folder;
    return r.folder.isEmpty() ? r.fileName : QDir(r.folder).filePath(r.fileName);
}

} // namespace

Answer QtDialogs::message(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    const OperationScope operation;
    // An empty title takes the application title.
    QMessageBox box(toQt(icon), title.isEmpty() ? applicationTitle() : title, text, toQt(buttons),
                    QApplication::activeWindow());
    return fromQt(box.exec());
}

std::optional<QString> QtDialogs::input(const QString &prompt, const QString &title, const QString &value)
{
    const OperationScope operation;
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? applicationTitle() : title,
                                                 prompt, QLineEdit::Normal, value, &ok);
    // A cancelled box gives nullopt, so an accepted empty text stays apart from no answer.
    if (!ok)
        return std::nullopt;
    return answer;
}

// QFileDialog returns an empty string when the user cancels.
QString QtDialogs::openFile(const FileRequest &r)
{
    const OperationScope operation;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, startPath(r), r.filter);
}

QString QtDialogs::saveFile(const FileRequest &r)
{
    const OperationScope operation;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, startPath(r), r.filter);
}

bool QtDialogs::print(QPrinter &printer)
{
    const OperationScope operation;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::pageSetup(QPrinter &printer)
{
    const OperationScope operation;
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QColor> QtDialogs::color(const QColor &initial)
{
    const OperationScope operation;
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> QtDialogs::font(const QFont &initial)
{
    const OperationScope operation;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok)
        return std::nullopt;
    return f;
}

bool QtDialogs::openWithApplication(const QString &path)
{
    // The local path becomes a file URL, so the desktop opens it with its associated application;
    // false when that fails.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QtDialogs::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

QStringList QtDialogs::printerNames() { return QPrinterInfo::availablePrinterNames(); }

QString QtDialogs::defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

void QtDialogs::endProgram()
{
    // Ending is immediate and asks no window, wherever it is called from (a
    // timer, a modal box): leave without unwinding the event loops.
    std::fflush(nullptr);
    std::exit(0);
}

} // namespace qinv::ui
