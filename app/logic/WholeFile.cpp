#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kTemporaryMark[] = ".tmp-";
constexpr int kRandomChars = 6;
constexpr int kStaleSeconds = 5;

// The file a link points to (a dangling one too); the path itself otherwise.
QString writtenPath(const QString& path) {
  const QFileInfo fi(path);
  return fi.isSymLink() ? fi.symLinkTarget() : path;
}

QString randomChars() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString s;
  for (int i = 0; i < kRandomChars; ++i)
    s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
  return s;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

bool SaveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
                   QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString target = writtenPath(path);
  const QByteArray targetName = QFile::encodeName(target);
  QByteArray tmpName;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmpName = QFile::encodeName(target + QLatin1String(kTemporaryMark) + randomChars());
    // mode 0666 less the umask, as a new file gets
    fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(systemError());
  }
  if (fd < 0) return fail(systemError());
  struct stat old {};
  if (::stat(targetName.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  QString why;
  {
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) || !write(file) ||
        !file.flush())
      why = file.errorString();
  }
  // the bytes on the disk before the name points to them
  if (why.isEmpty() && ::fsync(fd) != 0) why = systemError();
  if (::close(fd) != 0 && why.isEmpty()) why = systemError();
  if (why.isEmpty() && ::rename(tmpName.constData(), targetName.constData()) != 0)
    why = systemError();
  if (why.isEmpty()) return true;
  ::unlink(tmpName.constData());
  return fail(why);
}

bool SaveFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
  return SaveFileWhole(
      path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, error);
}

int RemoveStaleTemporaries(const QString& path) {
  const QFileInfo target(writtenPath(path));
  const QString prefix = target.fileName() + QLatin1String(kTemporaryMark);
  const QRegularExpression own(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(prefix) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomChars)));
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds);
  QDir dir = target.dir();
  int removed = 0;
  for (const QFileInfo& f :
       dir.entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
    if (!own.match(f.fileName()).hasMatch() || f.lastModified().toUTC() > before) continue;
    if (QFile::remove(f.filePath())) ++removed;
  }
  return removed;
}
