// Cost of one command's protocol lines (frame and answer, then one turn of the
// event loop) while the shown protocol list already holds many lines.
#include "Protocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ProtocolView v;
  v.setModel(&ProtocolLines());
  v.resize(640, 400);
  v.show();
  SetProtocolView(&v);

  const int sizes[] = {0, 100000, 1000000 - 4000};
  const QByteArray frame = "\x02KWTB 02\x03" "ABCD";
  for (int lines : sizes) {
    QStringList fill;
    fill.reserve(lines);
    for (int i = 0; i < lines; ++i) fill << QStringLiteral("line %1").arg(i);
    ProtocolLines().setLines(fill);
    app.processEvents();
    constexpr int kCommands = 1000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kCommands; ++i) {
      AddToProtocol(frame, true);
      AddToProtocol(frame, true);
      app.processEvents();
    }
    std::printf("%8d lines: %8.1f us per command\n", lines,
                double(t.nsecsElapsed()) / 1000.0 / kCommands);
  }
  return 0;
}
