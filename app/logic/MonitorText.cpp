#include "MonitorText.h"

namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';
constexpr QChar kEsc = QChar(0x1B);

}  // namespace

void ArmMonitorExchange(MonitorState& s, const QString& command, const QString& expected) {
  s.Done = false;
  s.WaitEcho = true;
  s.WaitAnswer = false;
  s.CurrentLine.clear();
  s.MarkerLineOpen = false;
  s.Refusal.clear();
  s.LinkError.clear();
  if (expected.contains(QLatin1String(kCaptureMarker)))
    s.EchoMarker = QStringLiteral("10");
  else if (command.startsWith(u'H'))
    s.EchoMarker = command.left(1);
  else
    s.EchoMarker = command.left(2);
  s.Expected = expected;
}

void PumpMonitorText(MonitorState& s, const QString& received, MonitorSink& sink) {
  for (const QChar c : received) {
    // Tested before CR and LF, so those are dropped too inside an Esc sequence, even one split
    // between two calls.
    if (s.SkipCount > 0) {
      --s.SkipCount;
    } else if (c == kLf) {
      // dropped
    } else if (c == kCr) {
      AddOneStr(s, s.CurrentLine + kCr, sink);
      s.CurrentLine.clear();
      sink.newLine();
    } else if (c == kEsc) {
      s.SkipCount = 3;
      ++s.CursorBack;
    } else if (s.CursorBack > 0 && s.CurrentLine.size() > s.CursorBack) {
      // With "ABC" and CursorBack 2, an X gives "AXC" and leaves CursorBack 1.
      s.CurrentLine[s.CurrentLine.size() - s.CursorBack] = c;
      --s.CursorBack;
    } else {
      s.CurrentLine += c;
      s.CursorBack = 0;
    }
  }
  if (!s.CurrentLine.isEmpty()) AddOneStr(s, s.CurrentLine, sink);
}

void AddOneStr(MonitorState& s, const QString& text, MonitorSink& sink) {
  const bool complete = text.endsWith(kCr);
  if (s.Done) {
    s.WaitEcho = false;
    s.WaitAnswer = false;
    s.Capture = false;
  }
  const bool refusal =
      (s.WaitEcho || s.WaitAnswer) && text.startsWith(QLatin1String(kMonitorRefusal));
  if (refusal) s.Refusal = complete ? text.chopped(1) : text;
  if (s.WaitEcho && (refusal || text.contains(s.EchoMarker))) {
    s.WaitEcho = false;
    s.WaitAnswer = true;
  }
  if (s.WaitAnswer) {
    if (s.Refusal.isEmpty() && text.contains(s.Expected)) {
      s.WaitAnswer = false;
      if (!s.Expected.contains(QLatin1String(kCaptureMarker)))
        s.Done = true;
      else if (!s.Loading) {
        s.Capture = true;
        s.MarkerLineOpen = !complete;
      }
    } else if (text.contains(QLatin1String(kMonitorPrompt))) {
      s.Done = true;
    }
  } else if (s.Capture && complete) {
    if (s.MarkerLineOpen) {
      s.MarkerLineOpen = false;  // the marker's own line, now complete
    } else if (!sink.writeCaptured(text)) {
      s.Capture = false;
      sink.captureFailed();
    } else {
      sink.captured(int(text.size()));
      if (text.contains(QLatin1String(kHexEndRecord))) {
        s.Capture = false;
        sink.captureEnded();
      }
    }
  }
  sink.showLine(complete ? text.chopped(1) : text);
}

QString MonitorAnswerAfterAddress(const QString& answer, int address) {
  const QString key = HexDigits(address, 4) + QStringLiteral("  ");
  const qsizetype at = answer.indexOf(key);
  return at < 0 ? answer.mid(5) : answer.mid(at + key.size());
}

QByteArray HexPairsToBytes(const QString& text, int n) {
  QByteArray out;
  for (int k = 0; k < n; ++k) {
    // A text too short for n pairs also fails to convert here, so the result has n bytes
    // regardless.
    bool ok = false;
    const int v = text.mid(3 * k, 2).toInt(&ok, 16);
    out += char(ok ? v : 0);
  }
  return out;
}

QString HexDigits(qint64 value, int digits) {
  return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}
