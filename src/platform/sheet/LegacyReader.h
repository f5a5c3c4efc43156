#pragma once

namespace qinv::sheet {

// Legacy .xls workbooks are read by a second copy of the running program, started with a reader
// switch and held to limits of memory and time, because the library that reads the old format crashes,
// reads out of bounds or takes hundreds of megabytes on some damaged files: such a file ends that copy,
// never the program. Every main() of ours calls this first, before any application object exists: when
// the command line asks for a reader, it reads the workbook, writes its cells to the standard output and
// ends the process; otherwise it returns at once.
void RunLegacyReaderIfAsked(int argc, char **argv);

} // namespace qinv::sheet
