// The reference of the start-up benchmark: an empty Qt main window.
#include "FirstPaint.h"

#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  FirstPaint::watchMainWindow(app);
  QMainWindow w;
  w.show();
  return app.exec();
}
