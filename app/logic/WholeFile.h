// The program's own files (settings, exchange log, terminal list) written
// whole: into a temporary file beside the file, named after it with
// ".tmp-" and six letters or digits, then renamed over it (its mode kept, a
// link followed), so that the file is always whole. A process killed
// meanwhile may leave the temporary file; RemoveStaleTemporaries removes
// those of a file, by that naming alone.
#pragma once

#include <QString>
#include <functional>

class QIODevice;

// write fills the temporary file; false from it keeps the old file. On a
// failure error (when given) says why.
bool SaveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
                   QString* error = nullptr);
bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Removes the temporary files of path left by a process that was killed
// while writing it (not changed for a few seconds, so that one another
// process writes now stays). Returns how many were removed.
int RemoveStaleTemporaries(const QString& path);
