// libFuzzer target: a settings file of any bytes through the INI layer.
// Every value reads as at most 2047 characters; written to a new file, the
// values read back the same, blanks at their ends too (a line break in one as
// a blank); a key written in place changes that key alone
// and every other key of the file reads as before; a file that is not text
// is left as it was.
#include "FuzzCheck.h"
#include "IniFile.h"

#include <QFile>
#include <QMap>
#include <QPair>

#include <cstddef>
#include <cstdint>
#include <iterator>

using fuzzcheck::check;

namespace {

QString put(const char* name, const QByteArray& bytes) {
  const QString path = QString::fromStdString(fuzzcheck::folder()) + u'/' + QLatin1String(name);
  QFile f(path);
  check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file can be written");
  f.write(bytes);
  return path;
}

using Values = QMap<QPair<QString, QString>, QString>;  // (section, key) in lower case

// The sections the file names (its "[name]" lines), read through the layer.
Values readAll(const IniFile& ini, const QByteArray& bytes, QStringList& sections) {
  Values out;
  sections.clear();
  for (const QByteArray& raw : bytes.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (!line.startsWith(u'[') || !line.contains(u']')) continue;
    const QString name = line.mid(1, line.indexOf(u']') - 1).trimmed();
    if (!ini.sectionExists(name) || sections.contains(name, Qt::CaseInsensitive)) continue;
    sections << name;
    for (const QString& key : ini.keys(name)) {
      const QString value = ini.readString(name, key, QStringLiteral("\x01none"));
      check(value.size() <= IniFile::kMaxValueLength, "a value is at most 2047 characters");
      ini.readInteger(name, key, 0);
      ini.readBool(name, key, false);
      out.insert({name.toLower(), key.toLower()}, value);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = put("in.ini", bytes);
  QStringList sections;
  const Values before = readAll(IniFile(path), bytes, sections);
  {
    // a file that is not text reads as empty and is never written over
    IniFile ini(path);
    if (!ini.notReadReason().isEmpty()) {
      check(before.isEmpty(), "nothing is read from a file that is not text");
      check(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")),
            "a write to it is kept");
      QFile f(path);
      check(f.open(QIODevice::ReadOnly) && f.readAll() == bytes, "the file is left as it was");
      return 0;
    }
  }

  // every value into a new file, in one batch, read back
  {
    IniFile out(put("out.ini", QByteArray()));
    {
      IniFile::Batch batch(out);
      for (auto it = before.begin(); it != before.end(); ++it)
        if (!it.key().first.isEmpty() && !it.key().second.isEmpty())
          out.writeString(it.key().first, it.key().second, it.value());
    }
    check(!out.writeFailed(), "the new file is written");
    const IniFile back(out.path());
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (it.key().first.isEmpty() || it.key().second.isEmpty()) continue;
      // a line break in a value is written as a blank; blanks at its ends
      // are kept
      QString sent = it.value();
      sent.replace(u'\r', u' ').replace(u'\n', u' ');
      const QString got = back.readString(it.key().first, it.key().second, QString());
      check(got == sent, "a value written reads back exactly");
    }
  }

  // a section written whole, its keys in reverse: they stand first in it in
  // that order, and every value reads as written
  if (!sections.isEmpty() && !sections[0].isEmpty()) {
    IniFile whole(put("whole.ini", bytes));
    QStringList order;
    for (const QString& key : whole.keys(sections[0]))
      if (!key.isEmpty() && !order.contains(key, Qt::CaseInsensitive)) order.prepend(key);
    {
      IniFile::Batch batch(whole, sections[0]);
      for (const QString& key : order) whole.writeString(sections[0], key, key + u'!');
    }
    const IniFile back(whole.path());
    const QStringList keys = back.keys(sections[0]);
    check(keys.size() >= order.size(), "no key of the section is lost");
    for (qsizetype i = 0; i < order.size(); ++i) {
      check(keys[i].compare(order[i], Qt::CaseInsensitive) == 0,
            "the keys stand in the order written");
      // a key may hold a lone CR; in the value it becomes a blank
      QString sent = order[i] + u'!';
      sent.replace(u'\r', u' ');
      check(back.readString(sections[0], order[i], QString()) == sent, "a key reads as written");
    }
  }

  // one key changed in place: that key reads the new value, the rest as before
  if (before.isEmpty()) return 0;
  auto changed = std::next(before.begin(), qsizetype(data[0] % before.size()));
  if (changed.key().first.isEmpty() || changed.key().second.isEmpty()) return 0;
  IniFile ini(path);
  check(ini.writeString(changed.key().first, changed.key().second, QStringLiteral("fuzz value")),
        "a key is written in place");
  QFile f(path);
  check(f.open(QIODevice::ReadOnly), "the file is there");
  QStringList after;
  const Values now = readAll(IniFile(path), f.readAll(), after);
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (it.key() == changed.key()) check(now.value(it.key()) == QStringLiteral("fuzz value"), "the key changed");
    else check(now.value(it.key(), QStringLiteral("\x01gone")) == it.value(), "the other keys stay");
  }
  return 0;
}
