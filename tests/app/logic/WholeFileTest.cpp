// The program's files written whole through a temporary file, and the
// temporary files a killed process left removed by their naming.
#include "TempFiles.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QDir>

namespace {

class WholeFileTest : public ::testing::Test {
protected:
  QString file(const QString& name = QStringLiteral("kktserv.log")) const { return tmp.path(name); }
  QStringList entries() const {
    return QDir(tmp.dir().path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // A file last changed seconds ago.
  void putAged(const QString& name, int seconds) {
    TempFiles::put(file(name), "left");
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                              QFileDevice::FileModificationTime));
  }

  TempFiles tmp;
};

TEST_F(WholeFileTest, TheFileIsReplacedWholeAndNoTemporaryStays) {
  TempFiles::put(file(), "old\n");
  QString why;
  EXPECT_TRUE(SaveFileWhole(file(), QByteArray("new\n"), &why)) << why.toStdString();
  EXPECT_EQ(TempFiles::get(file()), "new\n");
  // a writer that fails keeps the old file
  EXPECT_FALSE(SaveFileWhole(file(), [](QIODevice& out) {
    out.write("half");
    return false;
  }));
  EXPECT_EQ(TempFiles::get(file()), "new\n");
  EXPECT_EQ(entries(), QStringList{"kktserv.log"});
  // a folder that is not there: the reason is told
  EXPECT_FALSE(SaveFileWhole(file("none/kktserv.log"), QByteArray("x"), &why));
  EXPECT_FALSE(why.isEmpty());
}

TEST_F(WholeFileTest, ALinkIsFollowed) {
  QDir(tmp.dir().path()).mkdir("real");
  TempFiles::put(file("real/kktserv.ini"), "old\n");
  ASSERT_TRUE(QFile::link(file("real/kktserv.ini"), file("kktserv.ini")));
  ASSERT_TRUE(SaveFileWhole(file("kktserv.ini"), QByteArray("new\n")));
  EXPECT_TRUE(QFileInfo(file("kktserv.ini")).isSymLink());
  EXPECT_EQ(TempFiles::get(file("real/kktserv.ini")), "new\n");
  EXPECT_EQ(QDir(file("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"kktserv.ini"});
}

TEST_F(WholeFileTest, OnlyTheFilesOwnStaleTemporariesAreRemoved) {
  const struct {
    const char* name;
    int age;  // seconds since it was last changed
    bool removed;
  } cases[] = {
      {"kktserv.log.tmp-AbC123", 60, true},  // left by a kill
      {"kktserv.log.tmp-zzzzzz", 6, true},
      {"kktserv.log.tmp-Qw3rty", 0, false},  // another run is writing it
      {"kktserv.log.backup", 60, false},     // the user's
      {"kktserv.log.tmp-AbC12", 60, false},  // not the naming
      {"kktserv.log.tmp-AbC1234", 60, false},
      {"kktserv.log.tmp-AbC-12", 60, false},
      {"kktserv.ini.tmp-AbC123", 60, false},  // another file's
      {"other.log.tmp-AbC123", 60, false},
      {"xkktserv.log.tmp-AbC123", 60, false},
  };
  TempFiles::put(file(), "log\n");
  for (const auto& c : cases) putAged(QString::fromLatin1(c.name), c.age);
  QDir(tmp.dir().path()).mkdir("kktserv.log.tmp-Folder");
  EXPECT_EQ(RemoveStaleTemporaries(file()), 2);
  const QStringList left = entries();
  for (const auto& c : cases) EXPECT_EQ(!left.contains(c.name), c.removed) << c.name;
  EXPECT_TRUE(left.contains("kktserv.log"));
  EXPECT_TRUE(left.contains("kktserv.log.tmp-Folder"));
}

}  // namespace
