// What the whole run shares and several layers read: the base name and the
// encoding of the results file's text. Each has one owner that sets it (the
// base name its prompt, the encoding the reader); start-up resets both.
#ifndef QUIRALEN_BASE_RUN_SETTINGS_H_
#define QUIRALEN_BASE_RUN_SETTINGS_H_

#include <string>

/// The line typed at the prompt; names all four files. Set by the prompt
/// for the base name.
extern std::string baseName;

/// What the bytes of names and titles are.
enum class TextEncoding {
  kAsRead,  // the results file's own bytes, one character each
  kUtf8,    // a UTF-8 file's text in NFC, a character of one to four bytes
};

/// The encoding of this run's results text; kAsRead until the reader has
/// seen a UTF-8 file. Set by the reader.
extern TextEncoding resultsEncoding;

#endif  // QUIRALEN_BASE_RUN_SETTINGS_H_
