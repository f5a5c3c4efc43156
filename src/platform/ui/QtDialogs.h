/*
 * Declares the Qt implementation of the Dialogs interface, whose overrides use Qt's message,
 * input, file, print, page, colour and font dialogs, the desktop launcher and the printer lists.
 * endProgram is marked noreturn because it ends the process at once.
 */
#pragma once

#include "platform/ui/Dialogs.h"

namespace qinv::ui {

// Dialogs on the desktop, with Qt's boxes and the platform's file dialogs.
class QtDialogs final : public Dialogs {
public:
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    std::optional<QString> input(const QString &prompt, const QString &title, const QString &value) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    bool print(QPrinter &printer) override;
    bool pageSetup(QPrinter &printer) override;
    std::optional<QColor> color(const QColor &initial) override;
    std::optional<QFont> font(const QFont &initial) override;
    bool openWithApplication(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    QStringList printerNames() override;
    QString defaultPrinterName() override;
    [[noreturn]] void endProgram() override;
};

} // namespace qinv::ui
