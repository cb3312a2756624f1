// The remedies that name what the user does on this system: converting a
// file to UTF-8, renaming a file, quoting a name for a command. The Linux
// build names its commands, the Windows build the Editor and the Explorer;
// each system has a source of its own (system_remedies_posix.cc,
// system_remedies_windows.cc).
#ifndef QUIRALEN_BASE_SYSTEM_REMEDIES_H_
#define QUIRALEN_BASE_SYSTEM_REMEDIES_H_

#include <string>
#include <string_view>

/// How a whole file saved in the encoding `from` (as iconv names it:
/// "WINDOWS-1252", "UTF-16LE") becomes UTF-8, as the rest of a sentence
/// that begins "die Datei ": "mit „iconv -f WINDOWS-1252 -t UTF-8“ nach
/// UTF-8 umwandeln".
std::string ToUtf8Remedy(std::string_view from);

/// How the file `from` gets the name `to`, as the rest of a sentence that
/// begins "die Datei ": "mit „mv herbst.dat herbst.DAT“ umbenennen".
std::string RenameRemedy(const std::string& from, const std::string& to);

/// How the hidden second extension of `file` goes, so that it is named
/// `wanted`: a sentence of its own.
std::string HiddenExtensionRemedy(const std::string& file, const std::string& wanted);

/// A name as the system's command line takes it as one word: as it is when
/// it holds only letters, digits and "._-/+,:@%", otherwise quoted (on a
/// POSIX shell in single quotes, a single quote written as '\'').
std::string ShellWord(std::string_view name);

#endif  // QUIRALEN_BASE_SYSTEM_REMEDIES_H_
