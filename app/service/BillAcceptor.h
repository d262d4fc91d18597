// The bill acceptor's commands: the window's buttons, the acceptance loop.
#pragma once

#include <QStringList>
#include <QtGlobal>

// True while the acceptance loop runs; "Стоп" clears it.
extern bool AcceptRunning;

// Captions of the command radio buttons, in the order of their codes.
QStringList BillCommandCaptions();
// RunBillAcceptor(code) until it returns 0 (given up after a while: a
// missing acceptor never does); then answer field 5 as a word for the poll
// (code 3), else 0.
quint16 RunBillAcceptorWait(quint8 code);

// Main window: "Купюроприемник" of "&Техник" opens TForm51 modally.
void N26Click();

// The window's buttons.
void SetAcceptorModeClick();
void SetBillTypesClick();
void ForbidBillsClick();
void SendAcceptorCommandClick();
void StartAcceptingClick();
void StopAcceptingClick();
