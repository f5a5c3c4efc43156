#pragma once

#include <QString>

#include <optional>

namespace qinv::sheet {
class Workbook;
}

namespace qinv::ui {

// Shows a workbook the program has just built: it is saved to a new temporary file called `fileName`
// and opened in the desktop's spreadsheet application, where the user saves it wherever they want.
// SheetError when it cannot be written or no application opens it. Returns the temporary path.
QString ShowWorkbook(sheet::Workbook &workbook, const QString &fileName);

// Saves the marks of a load, whose rows have all been sent, over the file they were read from. A legacy .xls
// cannot be written back; it is saved as a new .xlsx beside it and the user is told that file's name.
// A save that fails (a folder the user may not write in, a full disk) is told as what it is: the rows are
// loaded and only the marks are not in the file, with the file and why. The caller then ends the load as
// after a save; a user told only that the workbook could not be saved takes the load for failed and sends
// every row again. Returns the path written, none when the save failed: a caller that would send the user to the
// marks says otherwise when they are not in any file.
[[nodiscard]] std::optional<QString> SaveMarkedWorkbook(sheet::Workbook &workbook);

} // namespace qinv::ui
