// Start-up and shut-down of the program, and the registry of its forms,
// created once in their fixed order with the main window first.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QApplication;
class QObject;
class QWidget;

using FormFactory = std::function<QWidget*()>;

// Joins a form (a name of the creation order, such as "TForm26"); a form
// nobody joined is not created. A name outside the order is created last.
void RegisterForm(const QString& name, FormFactory factory);
// The same for a form class made with its default constructor, under the
// class's own name: RegisterForm<TForm26>().
template <class Form>
void RegisterForm() {
  // without its own Q_OBJECT the class would go by its base's name
  static_assert(QtPrivate::HasQ_OBJECT_Macro<Form>::Value, "a form class needs Q_OBJECT");
  RegisterForm(QString::fromLatin1(Form::staticMetaObject.className()), [] { return new Form; });
}
// The names of the joined forms in their creation order.
QStringList JoinedFormNames();
// The source file that builds a form (a form class's file, or the file of
// the table an answer window comes from), kept for the map of the house;
// FormSource reads it back ("" when not marked).
void MarkFormSource(QObject* form, const char* file = __builtin_FILE());
QString FormSource(const QObject* form);
// Creates the joined forms in their order; the first becomes the main window.
// A form that makes its controls when used (KktDialog::buildWhenUsed) makes
// them later.
void CreateForms();
// Destroys them, the last created first.
void DestroyForms();
// The form with its controls made.
QWidget* FormByName(const QString& name);
QWidget* MainForm();

// Qt's Russian texts of the standard buttons.
void LoadRussianTranslation(QApplication& app);
// Dates, times and numbers follow the user's locale; without one (C or
// POSIX) the Russian locale, the register's market.
void SetProgramLocale();
// Before any form: globals, stale temporary files of the program's files
// removed, the warning for a missing settings file (or the
// question for one that is not read), the section readers, the first
// connection.
void StartUp();
// After the loop: forms destroyed (the log saved), connection closed,
// WorkFile closed, the section writers; a settings file not written is
// reported.
void ShutDown();
// A termination signal (SIGTERM, SIGHUP, SIGINT) or a logout of the session
// ends the loop, so that the normal shut-down runs.
void WatchTerminationRequests(QApplication& app);
// StartUp, the forms, the main window shown, the loop, ShutDown.
int RunProgram(QApplication& app);
