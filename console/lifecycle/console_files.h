// The set-up of the three console files at start and their closer at the end of a run.
#pragma once

namespace Console {

/// Sets up standard input, standard output and standard error, in that order, each bound to
/// the process's stream of that name.
void Set_Up_Console_Files();

/// The closer: closes standard error, standard output and standard input, in that order,
/// skipping those already closed. A writing file whose line is open first gets one line
/// end; standard input gives back what it read ahead. A failure stops the closer and leaves
/// the files after it open.
void Close_Console_Files();

}  // namespace Console
