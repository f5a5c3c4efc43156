#pragma once

#include <QString>

namespace qinv::sheet {
class Workbook;
}

namespace qinv::ui {

// Shows a workbook the program has just built: it is saved to a new temporary file called `fileName`
// and opened in the desktop's spreadsheet application, where the user saves it wherever they want.
// SheetError when it cannot be written or no application opens it. Returns the temporary path.
QString ShowWorkbook(sheet::Workbook &workbook, const QString &fileName);

// Saves a workbook the program has marked over the file it came from. A legacy .xls cannot be written
// back; it is saved as a new .xlsx beside it and the user is told that file's name. Returns the path
// written.
QString SaveMarkedWorkbook(sheet::Workbook &workbook);

} // namespace qinv::ui
