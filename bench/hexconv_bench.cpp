// The Intel-HEX conversions against srec_cat (package srecord) run as a
// process on the same files: HEX to BIN of a 2 MiB image, BIN to HEX of a
// 1 MiB image, file to file as the program's commands do them. The outputs
// are compared byte for byte first (srec_cat reads our HEX back to the
// image, and both HEX to BIN give it). Without srec_cat no ratio is printed.
#include "IntelHex.h"
#include "Measure.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray Image(int size) {
  QByteArray b(size, Qt::Uninitialized);
  quint32 x = 12345;
  for (char& c : b) {
    x = x * 1103515245u + 12345u;
    c = char(x >> 23);
  }
  return b;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// HEX to BIN as the program's command does it: false when it is refused.
bool HexToBin(const QString& hex, const QString& bin) {
  QFile in(hex), out(bin);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  return ReadHexFirstLine(in) && ConvertHexRecords(in, out).outcome == HexToBinResult::Done;
}

bool BinToHex(const QString& bin, const QString& hex) {
  QFile in(bin), out(hex);
  return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         ConvertBinToHex(in, out);
}

bool Srec(const QString& program, const QStringList& args) {
  return QProcess::execute(program, args) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Options o = bench::parseOptions(argc, argv, nullptr);
  const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
  if (srec.isEmpty()) {
    std::printf("srec_cat (package srecord) is not installed: no ratios\n");
    return 0;
  }
  QTemporaryDir dir;
  const auto file = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  const QByteArray big = Image(0x200000), small = Image(0x100000);
  if (!WriteAll(file("big.bin"), big) || !WriteAll(file("small.bin"), small) ||
      !BinToHex(file("big.bin"), file("big.hex"))) {
    std::printf("cannot write the files\n");
    return 1;
  }
  const QStringList srecToBin = {file("big.hex"), QStringLiteral("-intel"), QStringLiteral("-o"),
                                 file("srec.bin"), QStringLiteral("-binary")};
  const QStringList srecToHex = {file("small.bin"),        QStringLiteral("-binary"),
                                 QStringLiteral("-o"),     file("srec.hex"),
                                 QStringLiteral("-intel"), QStringLiteral("-obs=16")};
  // the outputs first: every way back gives the image
  const QStringList srecBack = {file("small.hex"), QStringLiteral("-intel"), QStringLiteral("-o"),
                                file("small.back"), QStringLiteral("-binary")};
  const bool same = HexToBin(file("big.hex"), file("ours.bin")) && Srec(srec, srecToBin) &&
                    ReadAll(file("ours.bin")) == big && ReadAll(file("srec.bin")) == big &&
                    BinToHex(file("small.bin"), file("small.hex")) && Srec(srec, srecBack) &&
                    ReadAll(file("small.back")) == small && Srec(srec, srecToHex) &&
                    HexToBin(file("srec.hex"), file("srec.back")) &&
                    ReadAll(file("srec.back")) == small;
  std::printf("outputs %s\n", same ? "identical byte for byte" : "DIFFER");
  if (!same) return 1;

  const auto measure = [&o](const char* name, const char* what, const std::function<void()>& ours,
                            const std::function<void()>& theirs) {
    if (!o.wants(name)) return;
    std::printf("%s: %s, against srec_cat\n", name, what);
    const bench::Pair p = bench::alternate(ours, theirs, o);
    bench::printSide("ours", p.a);
    bench::printSide("srec_cat", p.b);
    bench::printRatio(name, p.ratio(), 1);
  };
  measure(
      "hex_to_bin_2mib", "HEX to BIN of a 2 MiB image",
      [&] { HexToBin(file("big.hex"), file("ours.bin")); }, [&] { Srec(srec, srecToBin); });
  measure(
      "bin_to_hex_1mib", "BIN to HEX of a 1 MiB image",
      [&] { BinToHex(file("small.bin"), file("small.hex")); }, [&] { Srec(srec, srecToHex); });
  return 0;
}
