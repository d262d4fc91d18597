#include "Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace ui {

namespace {
// Not owned: nothing here deletes it, so whoever installs it must keep it alive until it is
// replaced.
Interaction* g_interaction = nullptr;

// Null when no window of the program is active; the box then has no parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

QString messageTitle(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical: return QStringLiteral("Ошибка");
    case QMessageBox::Warning: return QStringLiteral("Предупреждение");
    case QMessageBox::Question: return QStringLiteral("Подтверждение");
    case QMessageBox::Information: return QStringLiteral("Информация");
    default: return QApplication::applicationName();
  }
}

// The chooser's sizes, file types and dates in Russian, as its other texts,
// whatever the system's locale; the program's own locale (how numbers typed
// are read) stays as it is.
class RussianFileColumns : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    enum { Size = 1, Type = 2, Modified = 3 };
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    const int column = index.column();
    if (role != Qt::DisplayRole || !files ||
        (column != Size && column != Type && column != Modified))
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    switch (column) {
      case Size:
        return info.isDir() ? QString() : russian.formattedDataSize(info.size());
      case Modified:
        return russian.toString(info.lastModified(), QLocale::ShortFormat);
      default:
        // the type of a file in the program's language, or named by its
        // extension when that is not Russian
        if (info.isDir()) return QStringLiteral("Папка");
        if (QLocale().language() == QLocale::Russian) return QIdentityProxyModel::data(index, role);
        return info.suffix().isEmpty() ? QStringLiteral("Файл")
                                       : QStringLiteral("Файл \"%1\"").arg(info.suffix().toUpper());
    }
  }
};

}  // namespace

void setInteraction(Interaction* i) { g_interaction = i; }
Interaction* interaction() { return g_interaction; }

// Lines "label\tvalue" become the rows of a table, so that labels and values
// stand in columns whatever the font; other lines stay lines.
QString messageHtml(const QString& text) {
  QString html;
  bool inTable = false;
  for (const QString& line : text.split(u'\n')) {
    const qsizetype tab = line.indexOf(u'\t');
    // A table is opened at the first line with a tab and closed at the first without.
    // "A\t1\nB\t2\nEnd" gives one table of two rows, then a div.
    if (tab >= 0 && !inTable) html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    if (tab < 0 && inTable) html += QStringLiteral("</table>");
    inTable = tab >= 0;
    if (inTable)
      html += QStringLiteral("<tr><td>%1</td><td style=\"padding-left:12px\">%2</td></tr>")
                  .arg(line.left(tab).toHtmlEscaped(), line.mid(tab + 1).toHtmlEscaped());
    else
      html += QStringLiteral("<div>%1</div>").arg(line.toHtmlEscaped());
  }
  // Closes the table when the last line was a row.
  if (inTable) html += QStringLiteral("</table>");
  return html;
}

std::unique_ptr<QMessageBox> makeMessageBox(const Message& m, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(m.icon, messageTitle(m.icon), m.text, m.buttons, parent);
  if (m.text.contains(u'\t')) {
    box->setTextFormat(Qt::RichText);
    box->setText(messageHtml(m.text));
  } else {
    box->setTextFormat(Qt::PlainText);
  }
  if (m.defaultButton != QMessageBox::NoButton) box->setDefaultButton(m.defaultButton);
  if (m.escapeButton != QMessageBox::NoButton) box->setEscapeButton(m.escapeButton);
  if (QAbstractButton* all = box->button(QMessageBox::YesToAll))
    all->setText(QStringLiteral("&Все"));
  return box;
}

QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
  return message({icon, text, buttons, defaultButton});
}

QMessageBox::StandardButton message(const Message& m) {
  if (g_interaction) return g_interaction->message(m);
  return static_cast<QMessageBox::StandardButton>(makeMessageBox(m, parentWindow())->exec());
}

void setUpFileChooser(QFileDialog& dlg, const QString& filter, int filterIndex) {
  dlg.setFileMode(QFileDialog::AnyFile);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setOption(QFileDialog::DontConfirmOverwrite);
  dlg.setOption(QFileDialog::DontUseNativeDialog);  // its masks ignore letter case
  dlg.setNameFilters(filter.split(";;"));
  // the chooser keeps its filters with their runs of blanks made one
  // ("Файлы  hex-формата"): chosen by what it keeps, not by the text given
  const QStringList filters = dlg.nameFilters();
  // "*.*" means every file, also one without a dot, as on the system the
  // masks come from
  auto everyFileFor = [&dlg](const QString& chosen) {
    if (!chosen.contains(QStringLiteral("(*.*)"))) return;
    if (auto* model = dlg.findChild<QFileSystemModel*>())
      model->setNameFilters({QStringLiteral("*")});
  };
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, everyFileFor);
  if (filterIndex >= 1 && filterIndex <= filters.size()) {
    dlg.selectNameFilter(filters[filterIndex - 1]);
    everyFileFor(filters[filterIndex - 1]);
  }
  dlg.setProxyModel(new RussianFileColumns(&dlg));
  // wide enough for the name and the columns after it, which take what they need
  if (auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < header->count(); ++c)
      header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  const int width = dlg.fontMetrics().averageCharWidth() * 110;
  dlg.resize(qMax(dlg.sizeHint().width(), width), qMax(dlg.sizeHint().height(), width / 2));
}

QString chooseFile(const QString& filter, int filterIndex) {
  if (g_interaction) return g_interaction->chooseFile(filter, filterIndex);
  QFileDialog dlg(parentWindow());
  setUpFileChooser(dlg, filter, filterIndex);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first();
}

void flushWindowSystem(bool waitForServer) {
  // On other platforms, such as Wayland, this does nothing.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  if (waitForServer)
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // a round trip
  else
    xcb_flush(c);
}

int exec(QDialog& dialog) {
  if (g_interaction) return g_interaction->exec(dialog);
  return dialog.exec();
}

}  // namespace ui
