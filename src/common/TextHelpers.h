#pragma once
// Text and number helpers shared by the whole program: grouped numbers, link-text
// escaping, JavaScript string escaping, hashes, version comparison and the like.
#include <QString>

// Escapes a text for a JavaScript string literal (single- or double-quoted). Control
// characters and the line separators U+2028/U+2029 are escaped too, so names from files
// or the service can never end a literal or a script line early.
QString escapeJsString(const QString &text);
